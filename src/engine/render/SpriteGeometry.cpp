#include "engine/render/SpriteGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/render/DrawOpacity.h"

namespace engine {

namespace {

Vertex MakeVertex(const Affine2D& t, float x, float y, float u, float v, Color c) {
    const Vec3 p = t.Apply(Vec3{x, y, 0.f});
    Vertex vert;
    vert.x = p.x;
    vert.y = p.y;
    vert.u = u;
    vert.v = v;
    vert.SetColor(c);
    return vert;
}

// The draw samples the sprite's own texture and leaves the pixels where that is clear as
// they were: the sprite's clear margins need not be drawn.
bool MayTrimClearMargins(const DrawState& state, const Sprite& sprite) {
    const Material& material = state.material ? *state.material : *Material::DefaultSprite();
    return ResolveMainTexture(state) == sprite.texture().get() && ClearWhereTextureIsClear(material, state.block);
}

// Flips mirror the geometry about the object's origin, as the texture stays put.
Affine2D WithFlips(const Affine2D& t, bool flipX, bool flipY) {
    Affine2D flip;
    flip.a = flipX ? -1.f : 1.f;
    flip.d = flipY ? -1.f : 1.f;
    return t * flip;
}

void AppendSliced(DrawList& list, const DrawState& state, const SpriteQuad& q, const Affine2D& t) {
    const Sprite& s = *q.sprite;
    const float ppu = s.pixelsPerUnit();
    const Rect uv = s.UVRect();
    const Vec2 size = q.size;
    float bl = s.border().left / ppu, br = s.border().right / ppu;
    float bb = s.border().bottom / ppu, bt = s.border().top / ppu;
    if (bl + br > std::abs(size.x) && bl + br > 0.f) {
        const float k = std::abs(size.x) / (bl + br);
        bl *= k;
        br *= k;
    }
    if (bb + bt > std::abs(size.y) && bb + bt > 0.f) {
        const float k = std::abs(size.y) / (bb + bt);
        bb *= k;
        bt *= k;
    }
    const float x0 = -s.pivot().x * size.x, y0 = -s.pivot().y * size.y;
    const std::array<float, 4> xs = {x0, x0 + bl, x0 + size.x - br, x0 + size.x};
    const std::array<float, 4> ys = {y0, y0 + bb, y0 + size.y - bt, y0 + size.y};
    const float tw = static_cast<float>(s.texture()->Width()), th = static_cast<float>(s.texture()->Height());
    const std::array<float, 4> us = {uv.x, uv.x + s.border().left / tw, uv.XMax() - s.border().right / tw, uv.XMax()};
    const std::array<float, 4> vs = {uv.y, uv.y + s.border().bottom / th, uv.YMax() - s.border().top / th, uv.YMax()};
    std::array<Vertex, 16> verts;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) verts[static_cast<size_t>(j * 4 + i)] = MakeVertex(t, xs[i], ys[j], us[i], vs[j], q.color);
    std::array<uint32_t, 54> idx;
    size_t n = 0;
    for (uint32_t j = 0; j < 3; ++j)
        for (uint32_t i = 0; i < 3; ++i) {
            const uint32_t a = j * 4 + i, b = a + 1, c = a + 4, d = a + 5;
            for (uint32_t k : {a, c, b, c, d, b}) idx[n++] = k;
        }
    list.Add(state, verts, idx);
}

void AppendTiled(DrawList& list, const DrawState& state, const SpriteQuad& q, const Affine2D& t) {
    const Sprite& s = *q.sprite;
    const Vec2 tile = s.Size();
    const Rect uv = s.UVRect();
    const Vec2 size{std::abs(q.size.x), std::abs(q.size.y)};
    const float x0 = -s.pivot().x * size.x, y0 = -s.pivot().y * size.y;
    const int nx = std::min(1024, static_cast<int>(std::ceil(size.x / tile.x - 1e-4f)));
    const int ny = std::min(1024, static_cast<int>(std::ceil(size.y / tile.y - 1e-4f)));
    if (nx <= 0 || ny <= 0) return;
    std::vector<Vertex> verts;
    std::vector<uint32_t> idx;
    verts.reserve(static_cast<size_t>(nx) * ny * 4);
    idx.reserve(static_cast<size_t>(nx) * ny * 6);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            // The last tile in a row or column is cut, not squeezed.
            const float w = std::min(tile.x, size.x - i * tile.x), h = std::min(tile.y, size.y - j * tile.y);
            const float x = x0 + i * tile.x, y = y0 + j * tile.y;
            const float u1 = uv.x + uv.width * (w / tile.x), v1 = uv.y + uv.height * (h / tile.y);
            const auto base = static_cast<uint32_t>(verts.size());
            verts.push_back(MakeVertex(t, x, y, uv.x, uv.y, q.color));
            verts.push_back(MakeVertex(t, x + w, y, u1, uv.y, q.color));
            verts.push_back(MakeVertex(t, x, y + h, uv.x, v1, q.color));
            verts.push_back(MakeVertex(t, x + w, y + h, u1, v1, q.color));
            for (uint32_t k : {0u, 2u, 1u, 2u, 3u, 1u}) idx.push_back(base + k);
        }
    list.Add(state, verts, idx);
}

}  // namespace

void AppendRect(DrawList& list, const DrawState& state, const Affine2D& t, Rect r, Rect uv, Color color) {
    Vertex* v = list.AddQuad(state);
    v[0] = MakeVertex(t, r.x, r.y, uv.x, uv.y, color);
    v[1] = MakeVertex(t, r.XMax(), r.y, uv.XMax(), uv.y, color);
    v[2] = MakeVertex(t, r.x, r.YMax(), uv.x, uv.YMax(), color);
    v[3] = MakeVertex(t, r.XMax(), r.YMax(), uv.XMax(), uv.YMax(), color);
}

void AppendRect(DrawList& list, const DrawState& state, const Affine2D& t, Rect r, Rect uv, const Color (&c)[4]) {
    Vertex* v = list.AddQuad(state);
    v[0] = MakeVertex(t, r.x, r.y, uv.x, uv.y, c[0]);
    v[1] = MakeVertex(t, r.XMax(), r.y, uv.XMax(), uv.y, c[1]);
    v[2] = MakeVertex(t, r.x, r.YMax(), uv.x, uv.YMax(), c[2]);
    v[3] = MakeVertex(t, r.XMax(), r.YMax(), uv.XMax(), uv.YMax(), c[3]);
}

void AppendSprite(DrawList& list, const DrawState& state, const SpriteQuad& q) {
    if (q.sprite == nullptr) return;
    DrawState s = state;
    if (s.texture == nullptr) s.texture = q.sprite->texture().get();
    const Affine2D t = WithFlips(q.transform, q.flipX, q.flipY);
    if (q.drawMode == SpriteDrawMode::Sliced && !q.sprite->border().IsZero()) {
        AppendSliced(list, s, q, t);
        return;
    }
    if (q.drawMode == SpriteDrawMode::Tiled) {
        AppendTiled(list, s, q, t);
        return;
    }
    const Vec2 size = q.drawMode == SpriteDrawMode::Simple ? q.sprite->Size() : q.size;
    const Rect rect(-q.sprite->pivot().x * size.x, -q.sprite->pivot().y * size.y, size.x, size.y);
    if (!MayTrimClearMargins(s, *q.sprite)) {
        AppendRect(list, s, t, rect, q.sprite->UVRect(), q.color);
        return;
    }
    // Only the part that can show: the clear margins would cost their pixels for nothing.
    const Sprite::VisiblePart& visible = q.sprite->Visible();
    if (visible.texels.width <= 0.f || visible.texels.height <= 0.f) return;
    const Rect& f = visible.fraction;
    const Rect part(rect.x + f.x * rect.width, rect.y + f.y * rect.height, f.width * rect.width, f.height * rect.height);
    AppendRect(list, s, t, part, visible.uv, q.color);
}

}  // namespace engine
