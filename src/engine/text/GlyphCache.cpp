/*
 * Keeps one entry per face, size, outline and character, filled in two steps: Measure stores the
 * pen advance, and Get later draws the bitmap into the shared atlas. Measuring text needs the
 * first step only, drawing needs both. Entries refer to faces and atlas pages by raw address, so a
 * face must outlive its entries, and the atlas must not be cleared without them.
 */
#include "engine/text/GlyphCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <functional>

namespace engine {

size_t GlyphCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.face);
    // The character takes the low 32 bits, with the outline from bit 32 and the size from bit 40,
    // so usual values do not overlap before hashing. Keys that still collide are told apart by
    // operator==.
    h ^= std::hash<uint64_t>()((static_cast<uint64_t>(k.size) << 40) ^ (static_cast<uint64_t>(k.outline) << 32) ^
                               k.codePoint) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

GlyphCache& GlyphCache::Shared() {
    static GlyphCache cache;
    return cache;
}

void GlyphCache::Clear() {
    _glyphs.clear();
    _rasterised = 0;
    TextureAtlas::Shared().Clear();
}

GlyphCache::Entry& GlyphCache::Measure(FontFace& face, int pixelSize, int outline, char32_t codePoint) {
    const Key key{&face, pixelSize, outline, codePoint};
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    Entry entry;
    // The advance is read from the font without outline, so it is the same for every outline
    // width. If the font or its metrics are unavailable it stays 0.
    if (TTF_Font* plain = face.At(pixelSize)) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(plain, static_cast<Uint32>(codePoint), &minx, &maxx, &miny, &maxy, &advance) == 0)
            entry.glyph.advance = static_cast<float>(advance);
    }
    // Inserting into an unordered_map does not move its elements, so references handed out earlier
    // stay valid until Clear.
    return _glyphs.emplace(key, entry).first->second;
}

float GlyphCache::Advance(FontFace& face, int pixelSize, char32_t codePoint) {
    return Measure(face, pixelSize, 0, codePoint).glyph.advance;
}

const Glyph& GlyphCache::Get(FontFace& face, int pixelSize, int outline, char32_t codePoint) {
    Entry& entry = Measure(face, pixelSize, outline, codePoint);
    if (entry.rasterised) return entry.glyph;
    // Set before drawing, so a glyph that fails to render or finds no room in the atlas is not
    // tried again until Clear. Its page stays null while its advance remains usable.
    entry.rasterised = true;
    Glyph& glyph = entry.glyph;
    TTF_Font* plain = face.At(pixelSize);
    TTF_Font* font = face.At(pixelSize, outline);
    if (plain != nullptr && font != nullptr) {
        SDL_Surface* rendered = codePoint > 0x20 ? TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codePoint),
                                                                             SDL_Color{255, 255, 255, 255})
                                                 : nullptr;
        SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        if (rendered) SDL_FreeSurface(rendered);
        int x = 0, y = 0;
        Texture* page = nullptr;
        if (rgba && rgba->w > 0 && rgba->h > 0 && TextureAtlas::Shared().AllocateGlyph(rgba->w, rgba->h, 1, page, x, y)) {
            const int w = rgba->w, h = rgba->h;
            std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
            SDL_LockSurface(rgba);
            const auto* src = static_cast<const uint8_t*>(rgba->pixels);
            for (int row = 0; row < h; ++row) {
                // Rows are stepped by pitch, not by w * 4, because SDL may pad them.
                const uint8_t* s = src + static_cast<size_t>(row) * rgba->pitch;
                uint8_t* d = pixels.data() + static_cast<size_t>(h - 1 - row) * w * 4;  // bottom row first
                for (int col = 0; col < w; ++col) {
                    d[col * 4 + 0] = 255;
                    d[col * 4 + 1] = 255;
                    d[col * 4 + 2] = 255;
                    // On a little-endian machine this format lies in memory as R, G, B, A, so byte
                    // 3 is the coverage.
                    d[col * 4 + 3] = s[col * 4 + 3];
                }
            }
            SDL_UnlockSurface(rgba);
            page->WriteRegion(x, y, w, h, pixels);
            glyph.page = page;
            glyph.uv = {static_cast<float>(x) / PageSize, static_cast<float>(y) / PageSize,
                        static_cast<float>(w) / PageSize, static_cast<float>(h) / PageSize};
            glyph.width = static_cast<float>(w);
            glyph.height = static_cast<float>(h);
            // The bitmap's top row is the font's ascent line, pushed out by the outline.
            glyph.offsetX = static_cast<float>(-outline);
            // With ascent 20, outline 2 and a bitmap 28 high this gives -6: the top edge is 22
            // above the baseline and the bottom edge 6 below it.
            glyph.offsetY = static_cast<float>(TTF_FontAscent(plain) + outline - h);
            ++_rasterised;
        }
        if (rgba) SDL_FreeSurface(rgba);
    }
    return glyph;
}

float GlyphCache::Kerning(FontFace& face, int pixelSize, char32_t left, char32_t right) {
    TTF_Font* font = face.At(pixelSize);
    if (font == nullptr) return 0.f;
    return static_cast<float>(
        TTF_GetFontKerningSizeGlyphs32(font, static_cast<Uint32>(left), static_cast<Uint32>(right)));
}

}  // namespace engine
