#pragma once
// Rasterised glyphs packed into the shared atlas pages, kept for the life of the
// process (or until Clear). White coverage in alpha: vertex colour tints them.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/TextureAtlas.h"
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
    static constexpr int PageSize = TextureAtlas::PageSize;
    static GlyphCache& Shared();

    // The glyph as drawn: rasterised into the atlas on first use.
    const Glyph& Get(FontFace& face, int pixelSize, int outline, char32_t codePoint);
    // Only the pen advance, from the font's metrics: laying out and measuring text rasterises
    // nothing, so text that is measured but never drawn (sizes tried while fitting a label)
    // takes no room in the atlas.
    float Advance(FontFace& face, int pixelSize, char32_t codePoint);
    float Kerning(FontFace& face, int pixelSize, char32_t left, char32_t right);
    size_t PageCount() const { return TextureAtlas::Shared().PageCount(); }
    // Glyphs rasterised into the atlas.
    size_t GlyphCount() const { return _rasterised; }
    // Also clears the shared atlas: the glyphs point into its pages.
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
    struct Entry {
        Glyph glyph;
        bool rasterised = false;  // false: only the advance is known yet
    };
    Entry& Measure(FontFace& face, int pixelSize, int outline, char32_t codePoint);

    std::unordered_map<Key, Entry, KeyHash> _glyphs;
    size_t _rasterised = 0;
};

}  // namespace engine
