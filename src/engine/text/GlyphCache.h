#pragma once
// Rasterised glyphs packed into atlas textures, kept for the life of the process
// (or until Clear). White coverage in alpha: vertex colour tints them.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/text/FontFace.h"

namespace engine {

struct Glyph {
    Texture* page = nullptr;  // null: nothing to draw (space, unrenderable)
    Rect uv;
    float width = 0.f, height = 0.f;      // bitmap size in pixels
    float offsetX = 0.f, offsetY = 0.f;   // bitmap lower-left relative to pen on the baseline
    float advance = 0.f;
};

class GlyphCache {
public:
    static constexpr int PageSize = 1024;
    static GlyphCache& Shared();

    const Glyph& Get(FontFace& face, int pixelSize, int outline, char32_t codePoint);
    float Kerning(FontFace& face, int pixelSize, char32_t left, char32_t right);
    size_t PageCount() const { return _pages.size(); }
    size_t GlyphCount() const { return _glyphs.size(); }
    void Clear();

private:
    struct Key {
        const FontFace* face;
        int size;
        int outline;
        char32_t codePoint;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    bool Pack(int width, int height, int& x, int& y);

    std::unordered_map<Key, Glyph, KeyHash> _glyphs;
    std::vector<std::shared_ptr<Texture>> _pages;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
};

}  // namespace engine
