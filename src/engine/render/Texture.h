#pragma once
// An RGBA8 texture. Pixels stay readable on the CPU and are uploaded to GL
// lazily on first use, so textures can be made (and tested) without a context.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"

struct SDL_Surface;

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

class Texture {
public:
    // Rows run bottom to top (row 0 is texture coordinate v = 0).
    Texture(int width, int height, std::string name = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> FromPixels(int width, int height, std::span<const uint8_t> rgba,
                                               std::string name = {});
    // PNG (or any format SDL2_image reads); null and a warning when it fails.
    static std::shared_ptr<Texture> LoadFile(const std::string& path);
    // An SVG file rasterised to fit width x height pixels, keeping its
    // proportions (its own size when both are 0, a 0 dimension following the
    // other); null and a warning when it cannot be read.
    static std::shared_ptr<Texture> LoadSvgFile(const std::string& path, int width, int height);
    // LoadFile, or the magenta "missing" texture when the file cannot be read.
    static std::shared_ptr<Texture> LoadFileOrFallback(const std::string& path);

    static const std::shared_ptr<Texture>& White();
    static const std::shared_ptr<Texture>& Missing();

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y) const;
    void SetPixels(std::span<const uint8_t> rgba);
    // Writes a block of RGBA8 pixels at (x, y); used by the glyph atlas. Only the blocks
    // written since the last upload go up to GL again.
    void WriteRegion(int x, int y, int width, int height, std::span<const uint8_t> rgba);
    std::span<const uint8_t> Pixels() const { return {_pixels.get(), _pixelBytes}; }
    // Unique for the life of the process (addresses are reused; ids are not).
    uint64_t Id() const { return _id; }
    // Counts pixel changes, so copies of the pixels know when they are stale.
    uint64_t Revision() const { return _revision; }
    // Every pixel's alpha is 255 (worked out once per revision of the pixels).
    bool IsOpaque() const;
    // Set by the shared atlas once it holds a copy; the destructor then tells it.
    void MarkPlacedInAtlas() { _placedInAtlas = true; }

    // The GL name, uploading pending changes; 0 without a context.
    unsigned Handle();

private:
    // Takes the surface (freed here); null for a bad one.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* loaded, const std::string& name);
    // Every pixel may have changed: the next upload sends them all.
    void MarkAllWritten();
    // Sends what changed since the last upload; `fresh` storage holds nothing yet.
    void Upload(bool fresh);

    struct Region {
        int x, y, width, height;
    };
    struct FreeBytes {
        void operator()(uint8_t* bytes) const;
    };

    int _width;
    int _height;
    std::string _name;
    // Zeroed by the allocator: pages of a large texture that nothing writes are never touched.
    std::unique_ptr<uint8_t[], FreeBytes> _pixels;
    size_t _pixelBytes = 0;
    // What the next upload sends: everything, or the blocks written since the last one. While
    // every pixel outside those blocks is still zero, new GL storage is cleared instead of
    // filled from here.
    bool _allDirty = false;
    bool _zeroBesideRegions = true;
    std::vector<Region> _dirtyRegions;
    bool _placedInAtlas = false;
    uint64_t _id = 0;
    uint64_t _revision = 0;
    mutable uint64_t _opaqueRevision = ~uint64_t{0};  // the revision _opaque was found for
    mutable bool _opaque = false;
    unsigned _glName = 0;
    uint64_t _glGeneration = 0;
    FilterMode _uploadedFilter = FilterMode::Bilinear;
    TextureWrapMode _uploadedWrap = TextureWrapMode::Clamp;
};

}  // namespace engine
