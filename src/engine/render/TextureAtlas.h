#pragma once
// Shared atlas pages for what the UI draws most: glyphs, a block of white for solid
// fills, and small textures (procedural UI sprites, small art). Text, panels and fills
// on one page draw in one batch instead of alternating textures.
//
// Glyphs fill a page from the bottom up, white and small textures from the top down,
// so glyphs sit where they would on a page of their own. A small texture is copied
// in with a one-pixel border repeating its edge, so bilinear sampling up to its edge
// reads what its own clamped texture would.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureAtlas {
public:
    static constexpr int PageSize = 1024;
    // Textures up to this size in both directions are copied in.
    static constexpr int MaxPackedSize = 128;
    // A texture whose pixels changed more often than this after it was copied in is
    // drawn from its own texture from then on (copying it again would upload a whole page).
    static constexpr int MaxRecopies = 4;

    static TextureAtlas& Shared();

    // Room for a glyph bitmap (with `pad` empty pixels to its right and above), from the
    // bottom of the newest page; false when it can never fit a page.
    bool AllocateGlyph(int width, int height, int pad, Texture*& page, int& x, int& y);

    // The first page and a point in the middle of its white block: a fill sampling there
    // gets exactly white, as from the white texture.
    Texture* WhitePage();
    Vec2 WhiteUV();

    struct Placement {
        Texture* page = nullptr;
        Rect uv;  // the texture's pixels on the page, in page coordinates 0..1
    };
    // Where the texture's pixels are on a page, copying them in on first use and again
    // after they change; null for a texture that does not qualify.
    const Placement* Place(Texture& texture);
    // Whether a texture of this kind is copied in: small, bilinear and clamped.
    static bool Qualifies(const Texture& texture);

    // Forgets a destroyed texture; its room is reused by one of the same size or smaller.
    void Release(uint64_t textureId);
    // From a texture's destructor, on any thread; nothing when no atlas was made.
    static void ReleaseTexture(uint64_t textureId);

    size_t PageCount() const { return _pages.size(); }
    void Clear();

private:
    struct Page {
        std::shared_ptr<Texture> texture;
        int glyphX = 0, glyphY = 0, glyphShelf = 0;  // bottom-up shelves
        int topX = 0, topY = PageSize, topShelf = 0;  // top-down shelves: topY is the shelf's top
    };
    struct Slot {
        int page = 0, x = 0, y = 0, width = 0, height = 0;
    };
    struct Entry {
        Slot slot;
        Placement placement;
        uint64_t revision = 0;
        int recopies = 0;
        bool volatileTexture = false;  // changes too often: not packed any more
    };

    Page& NewPage();
    bool AllocateTop(int width, int height, Slot& slot);
    void Copy(const Texture& texture, const Slot& slot);

    std::vector<Page> _pages;
    std::unordered_map<uint64_t, Entry> _entries;  // by texture id
    std::vector<Slot> _free;
    std::vector<uint8_t> _scratch;
    int _glyphPage = 0;
    Vec2 _whiteUV;
};

}  // namespace engine
