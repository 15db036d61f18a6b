#pragma once
// Turns catalog images into drawable sprites: the file is read through the
// engine's texture cache at the image's pixel size (so every frame of a sheet
// shares one texture), and each image's sprite is made once and kept.
// A missing file gives no sprite, and the caller hides the image.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "data/SpriteImage.h"
#include "engine/render/Sprite.h"

namespace gv {

class SpriteRegistrySO;

class SpriteImageResolver {
public:
    static std::shared_ptr<engine::Sprite> Resolve(const SpriteImageRef& image);
    // A new sprite of the image on its cached texture, for callers that keep their own.
    static std::shared_ptr<engine::Sprite> Create(const SpriteImage& image);
    // The image's whole texture (tiles, shader inputs); null when missing.
    static std::shared_ptr<engine::Texture> ResolveTexture(const SpriteImage& image);
    // The pixel rect of the image on a texture of the given size (y up).
    static engine::Rect PixelRect(const SpriteImage& image, int textureWidth, int textureHeight);

    static void Clear();
    static std::size_t Count();
};

// Rasterises the files of a sprite catalog a little at a time, so a loading
// screen can spread the work over its frames; Step may also run on a loading
// thread (the texture cache is thread-safe).
class SpriteWarmUp {
public:
    // Every distinct file and size the catalog names, in catalog order.
    explicit SpriteWarmUp(const SpriteRegistrySO& registry);

    // Reads files until the budget is spent (at least one per call); true when done.
    bool Step(double budgetSeconds);
    // Reads every file that is left on `threads` threads (at least one) and
    // returns when all are cached; the seconds it took.
    double RunParallel(int threads);
    bool IsDone() const { return _next >= _files.size(); }
    float Progress() const;
    std::size_t FileCount() const { return _files.size(); }

private:
    struct File {
        std::string path;
        int width;
        int height;
    };
    std::vector<File> _files;
    std::size_t _next = 0;
};

}  // namespace gv
