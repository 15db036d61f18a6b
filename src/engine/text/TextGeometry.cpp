/*
 * Walks the laid-out glyphs, fetches each bitmap from the shared cache (which may draw it at that
 * moment), and appends a quad scaled from text pixels to local units.
 */
#include "engine/text/TextGeometry.h"

#include "engine/render/SpriteGeometry.h"
#include "engine/text/GlyphCache.h"

namespace engine {

void AppendText(DrawList& list, const DrawState& state, const TextLayout& layout, const TextDraw& draw) {
    const float s = draw.scale;
    float top = draw.box.YMax();
    // In a box from y 0 to 100, text 40 high leaves 60 spare: half of it comes off the top, so the
    // text runs from 70 down to 30.
    if (draw.alignV == TextAlignV::Middle) top -= (draw.box.height - layout.height * s) * 0.5f;
    else if (draw.alignV == TextAlignV::Bottom) top = draw.box.y + layout.height * s;
    const float left = draw.box.x;
    auto& cache = GlyphCache::Shared();
    // Outlines of the whole text are appended before any fill, so a glyph's outline does not come
    // after its neighbour's fill. Without an outline the loop starts at the fill pass.
    for (int pass = layout.outline > 0 ? 0 : 1; pass < 2; ++pass) {
        const int outline = pass == 0 ? layout.outline : 0;
        const Color color = pass == 0 ? draw.outlineColor : draw.color;
        for (const PlacedGlyph& placed : layout.glyphs) {
            const Glyph& g = cache.Get(*placed.face, layout.pixelSize, outline, placed.codePoint);
            if (g.page == nullptr) continue;
            // The state is copied for each glyph because neighbouring glyphs can lie on different
            // atlas pages.
            DrawState st = state;
            st.texture = g.page;
            const Rect rect(left + (placed.x + g.offsetX) * s, top + (placed.baseline + g.offsetY) * s, g.width * s,
                            g.height * s);
            if (pass == 1 && draw.fillCorners != nullptr)
                AppendRect(list, st, draw.transform, rect, g.uv, *draw.fillCorners);
            else
                AppendRect(list, st, draw.transform, rect, g.uv, color);
        }
    }
}

}  // namespace engine
