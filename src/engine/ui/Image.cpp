/*
 * Turns a sprite, or a plain colour when there is none, into quads or a triangle fan on the
 * canvas's draw list. Populate picks the path by type; slicing and tiling need a sprite, so
 * without one they become a single quad. The paths work in the rect's local units and share the
 * tint and draw state from Graphic and the object's world matrix. Border and tile sizes in sprite
 * pixels are divided by multipliedPixelsPerUnit to become canvas units.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/render/SpriteGeometry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr int kMaxTiles = 4096;  // a tiny sprite over a huge rect draws no more than this

float Mod360(float a) {
    // fmod keeps the sign of its input, so -90 stays -90 and is lifted to 270 on the next line.
    float m = std::fmod(a, 360.f);
    return m < 0.f ? m + 360.f : m;
}
}  // namespace

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.f, 1.f); }

float Image::multipliedPixelsPerUnit() const {
    const float spritePpu = sprite ? sprite->pixelsPerUnit() : 100.f;
    const Canvas* c = canvas();
    const float refPpu = c ? c->referencePixelsPerUnit() : 1.f;
    // A multiplier of zero or less counts as 1, which keeps the result usable as a divisor.
    const float m = pixelsPerUnitMultiplier > 0.f ? pixelsPerUnitMultiplier : 1.f;
    return spritePpu / refPpu * m;
}

Vec2 Image::NativeSize() const {
    if (!sprite) return {};
    // Divides the multiplier back out: it scales borders and tiles, not the native size.
    const float ppu = multipliedPixelsPerUnit() / (pixelsPerUnitMultiplier > 0.f ? pixelsPerUnitMultiplier : 1.f);
    return {sprite->rect().width / ppu, sprite->rect().height / ppu};
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || rt == nullptr) return;
    const Vec2 s = NativeSize();
    // Collapsing the anchors to one point makes sizeDelta the whole size, whatever the parent
    // measures.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(s);
}

void Image::Populate(const UiDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    const Rect r = rt->rect();
    // The aspect test and the radial UVs divide by these sizes, so an empty rect has to stop here.
    if (r.width == 0.f || r.height == 0.f) return;
    if (!sprite) {
        // A plain colour still fills only its share: a bar without art must not show full.
        if (type == Type::Filled) PopulateFilled(ctx, r);
        else PopulateSimple(ctx, r);
        return;
    }
    switch (type) {
        case Type::Simple: PopulateSimple(ctx, preserveAspect ? AspectFitted(r) : r); break;
        case Type::Sliced:
            if (sprite->border().IsZero()) PopulateSimple(ctx, r);
            else PopulateSliced(ctx, r);
            break;
        case Type::Tiled: PopulateTiled(ctx, r); break;
        case Type::Filled: PopulateFilled(ctx, preserveAspect ? AspectFitted(r) : r); break;
    }
}

// Shrinks one side of the rect to the sprite's aspect and shares the cut around the pivot, which
// stays in place. A square sprite in a 200 x 100 rect with a centred pivot gets width 100, and x
// moves from -100 to -50.
Rect Image::AspectFitted(Rect r) const {
    const Rect sr = sprite->rect();
    if (sr.width <= 0.f || sr.height <= 0.f) return r;
    const float aspect = sr.width / sr.height;
    const Vec2 pivot = rectTransform()->pivot();
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        const float h = r.width / aspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

void Image::PopulateSimple(const UiDrawContext& ctx, Rect r) const {
    Texture* tex = sprite ? sprite->texture().get() : nullptr;
    const Rect uv = sprite ? sprite->UVRect() : Rect{0.f, 0.f, 1.f, 1.f};
    AppendRect(*ctx.list, StateFor(ctx, tex), GetTransform()->LocalToWorld(), r, uv, DrawColor(ctx));
}

void Image::PopulateSliced(const UiDrawContext& ctx, Rect r) const {
    const Sprite& s = *sprite;
    const float ppu = multipliedPixelsPerUnit();
    const SpriteBorder& b = s.border();
    float bl = b.left / ppu, br = b.right / ppu, bb = b.bottom / ppu, bt = b.top / ppu;
    // Too small for both borders: shrink them in proportion so they meet.
    if (bl + br > r.width && bl + br > 0.f) {
        // Borders of 30 and 30 in a width of 40 give k = 2/3, so each becomes 20 and the middle
        // column vanishes.
        const float k = r.width / (bl + br);
        bl *= k, br *= k;
    }
    if (bb + bt > r.height && bb + bt > 0.f) {
        const float k = r.height / (bb + bt);
        bb *= k, bt *= k;
    }
    const Rect uv = s.UVRect();
    const float tw = static_cast<float>(s.texture()->Width()), th = static_cast<float>(s.texture()->Height());
    const std::array<float, 4> xs{r.x, r.x + bl, r.XMax() - br, r.XMax()};
    const std::array<float, 4> ys{r.y, r.y + bb, r.YMax() - bt, r.YMax()};
    // UVs use the unshrunk borders in texels, so a corner that had to shrink still shows all of
    // its art, only smaller.
    const std::array<float, 4> us{uv.x, uv.x + b.left / tw, uv.XMax() - b.right / tw, uv.XMax()};
    const std::array<float, 4> vs{uv.y, uv.y + b.bottom / th, uv.YMax() - b.top / th, uv.YMax()};
    const Affine2D m = GetTransform()->LocalToWorld();
    const DrawState st = StateFor(ctx, s.texture().get());
    const Color c = DrawColor(ctx);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            const float w = xs[i + 1] - xs[i], h = ys[j + 1] - ys[j];
            // Skips the strips that have no extent, such as a missing border or a middle closed by
            // shrunken ones.
            if (w <= 0.f || h <= 0.f) continue;
            AppendRect(*ctx.list, st, m, {xs[i], ys[j], w, h}, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, c);
        }
    }
}

// Repeats the sprite from the lower-left corner, cutting the last column and row at the rect's
// edge. A 250 x 100 rect with 100 x 100 tiles takes 3 x 1 quads, the last 50 wide.
void Image::PopulateTiled(const UiDrawContext& ctx, Rect r) const {
    const Sprite& s = *sprite;
    const float ppu = multipliedPixelsPerUnit();
    const float tileW = s.rect().width / ppu, tileH = s.rect().height / ppu;
    if (tileW <= 0.f || tileH <= 0.f) return;
    // The cap comes before the cast, since a huge ratio might not fit an int; it also keeps nx *
    // ny at 4096 * 4096 or less.
    const int nx = static_cast<int>(std::ceil(std::min(r.width / tileW, static_cast<float>(kMaxTiles))));
    const int ny = static_cast<int>(std::ceil(std::min(r.height / tileH, static_cast<float>(kMaxTiles))));
    if (static_cast<long>(nx) * ny > kMaxTiles) {
        // Above the limit one stretched sprite covers the whole rect instead of a partial grid.
        PopulateSimple(ctx, r);
        return;
    }
    const Rect uv = s.UVRect();
    const Affine2D m = GetTransform()->LocalToWorld();
    const DrawState st = StateFor(ctx, s.texture().get());
    const Color c = DrawColor(ctx);
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            const float x = r.x + i * tileW, y = r.y + j * tileH;
            const float w = std::min(tileW, r.XMax() - x), h = std::min(tileH, r.YMax() - y);
            if (w <= 0.f || h <= 0.f) continue;
            // The UV size shrinks with the quad, so an edge tile is cropped rather than squashed.
            AppendRect(*ctx.list, st, m, {x, y, w, h}, {uv.x, uv.y, uv.width * w / tileW, uv.height * h / tileH}, c);
        }
    }
}

void Image::PopulateFilled(const UiDrawContext& ctx, Rect r) const {
    // fillAmount is a public field and may be set without SetFillAmount, so it is clamped again.
    const float amount = std::clamp(fillAmount, 0.f, 1.f);
    if (amount <= 0.f) return;
    const Rect uv = sprite ? sprite->UVRect() : Rect{0.f, 0.f, 1.f, 1.f};
    const Affine2D m = GetTransform()->LocalToWorld();
    const DrawState st = StateFor(ctx, sprite ? sprite->texture().get() : nullptr);
    const Color c = DrawColor(ctx);
    if (fillMethod == FillMethod::Horizontal) {
        Rect part = r, partUv = uv;
        // Rect and UVs are cut by the same share, so the art is revealed, not squeezed. At 0.25 a
        // width of 200 draws 50, and a right origin moves its start to 150 from the left edge.
        part.width = r.width * amount;
        partUv.width = uv.width * amount;
        if (fillOrigin == static_cast<int>(OriginHorizontal::Right)) {
            part.x = r.XMax() - part.width;
            partUv.x = uv.XMax() - partUv.width;
        }
        AppendRect(*ctx.list, st, m, part, partUv, c);
        return;
    }
    // Radial: a fan from the centre through the rect's edge, from the origin's direction.
    const Vec2 centre = r.Center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    static constexpr std::array<float, 4> kOriginAngle{270.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
    const float start = kOriginAngle[static_cast<size_t>(std::clamp(fillOrigin, 0, 3))];
    const float sweep = 360.f * amount;
    // Angles grow counter-clockwise, so a clockwise sweep subtracts its steps from the start.
    const float dir = fillClockwise ? -1.f : 1.f;
    // Kept across frames: a fill that moves every frame allocates nothing.
    static std::vector<float> steps;
    // One set of buffers serves every Image, so two fills must not run at the same time.
    static std::vector<Vertex> verts;
    static std::vector<uint32_t> idx;
    steps.reserve(6);  // the start, four corners and the end: a fan of at most 7 vertices
    verts.reserve(7);
    idx.reserve(15);
    steps.assign(1, 0.f);
    const float cornerAngle = std::atan2(hh, hw) * 180.f / 3.14159265f;
    for (float corner : {cornerAngle, 180.f - cornerAngle, 180.f + cornerAngle, 360.f - cornerAngle}) {
        // Turns a corner into degrees travelled from the start. In a square filled clockwise from
        // the top by half, the corners lie at 45, 315, 225 and 135; only 45 and 135 are inside the
        // sweep of 180. A corner exactly at either end is left out, as that point is already in
        // the list.
        const float s = Mod360((corner - start) * dir);
        if (s > 0.f && s < sweep) steps.push_back(s);
    }
    steps.push_back(sweep);
    // Corners are collected in counter-clockwise order, which a clockwise sweep or another start
    // disturbs; the fan needs them by distance travelled.
    std::sort(steps.begin(), steps.end());
    auto edgePoint = [&](float step) {
        const float a = (start + dir * step) * 3.14159265f / 180.f;
        const float cx = std::cos(a), cy = std::sin(a);
        const float tx = std::abs(cx) > 1e-6f ? hw / std::abs(cx) : 1e30f;
        const float ty = std::abs(cy) > 1e-6f ? hh / std::abs(cy) : 1e30f;
        // The ray leaves the rect at the nearer of the two edge distances. With half sizes 100 and
        // 50, angle 0 gives 100 against 1e30, a point on the right edge.
        const float t = std::min(tx, ty);
        return Vec2{centre.x + cx * t, centre.y + cy * t};
    };
    auto vertexAt = [&](Vec2 p) {
        const Vec3 w = m.Apply(Vec3(p));
        Vertex v;
        v.x = w.x, v.y = w.y;
        // UVs come from the position in the untransformed rect, so the sweep uncovers the sprite
        // without turning it.
        v.u = uv.x + (p.x - r.x) / r.width * uv.width;
        v.v = uv.y + (p.y - r.y) / r.height * uv.height;
        v.SetColor(c);
        return v;
    };
    verts.assign(1, vertexAt(centre));
    idx.clear();
    for (float s : steps) verts.push_back(vertexAt(edgePoint(s)));
    // Vertex 0 is the centre and each triangle joins it to two neighbouring edge points: six steps
    // make five triangles.
    for (uint32_t i = 1; i + 1 < verts.size(); ++i) idx.insert(idx.end(), {0u, i, i + 1});
    ctx.list->Add(st, verts, idx);
}

}  // namespace engine
