#include "engine/render/DrawOpacity.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <span>
#include <variant>

namespace engine {

namespace {

const MaterialPropertyBlock::Value* ValueOf(const ShaderProperty& prop, const Material& material,
                                            const MaterialPropertyBlock* block) {
    const MaterialPropertyBlock::Value* value = block ? block->Find(prop.id) : nullptr;
    return value ? value : material.Values().Find(prop.id);
}

// The colour properties the shader's alpha is multiplied by all have alpha 1 for this draw.
bool AlphaColorsOpaque(const Shader& shader, const Material& material, const MaterialPropertyBlock* block) {
    for (size_t index : shader.Alpha().colorProperties) {
        const ShaderProperty& prop = shader.Properties()[index];
        const MaterialPropertyBlock::Value* value = ValueOf(prop, material, block);
        const Color c = value && std::holds_alternative<Color>(*value) ? std::get<Color>(*value) : prop.defaultValue;
        if (c.a != 1.f) return false;
    }
    return true;
}

struct ViewRect {
    float x0, y0, x1, y1;
};
constexpr size_t MaxCoverQuads = 16;

// Two triangles that make one upright rectangle: the four corners of their bounds, split
// along one diagonal (each triangle misses the corner opposite the other's).
std::optional<ViewRect> UprightQuad(const Vec2 (&p)[6]) {
    ViewRect r{p[0].x, p[0].y, p[0].x, p[0].y};
    for (const Vec2& q : p) {
        r.x0 = std::min(r.x0, q.x), r.x1 = std::max(r.x1, q.x);
        r.y0 = std::min(r.y0, q.y), r.y1 = std::max(r.y1, q.y);
    }
    if (!(r.x0 < r.x1 && r.y0 < r.y1)) return std::nullopt;
    int missing[2];
    for (int t = 0; t < 2; ++t) {
        int corners = 0;  // bit (right ? 1 : 0) | (top ? 2 : 0) for each corner met
        for (int k = 0; k < 3; ++k) {
            const Vec2 q = p[t * 3 + k];
            if ((q.x != r.x0 && q.x != r.x1) || (q.y != r.y0 && q.y != r.y1)) return std::nullopt;
            corners |= 1 << ((q.x == r.x1 ? 1 : 0) | (q.y == r.y1 ? 2 : 0));
        }
        missing[t] = -1;
        for (int c = 0; c < 4; ++c)
            if (corners == (0b1111 & ~(1 << c))) missing[t] = c;
        if (missing[t] < 0) return std::nullopt;
    }
    if ((missing[0] ^ missing[1]) != 3) return std::nullopt;
    return r;
}

// The rectangles together cover the view, -1..1 on both axes: every cell of the grid their
// edges cut the view into lies inside one of them.
bool CoverView(std::span<const ViewRect> rects) {
    std::array<float, 2 * MaxCoverQuads + 2> xs, ys;
    size_t nx = 0, ny = 0;
    xs[nx++] = ys[ny++] = -1.f;
    xs[nx++] = ys[ny++] = 1.f;
    for (const ViewRect& r : rects) {
        for (float x : {r.x0, r.x1})
            if (x > -1.f && x < 1.f) xs[nx++] = x;
        for (float y : {r.y0, r.y1})
            if (y > -1.f && y < 1.f) ys[ny++] = y;
    }
    std::sort(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(nx));
    std::sort(ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(ny));
    for (size_t a = 0; a + 1 < nx; ++a)
        for (size_t b = 0; b + 1 < ny; ++b) {
            if (xs[a] == xs[a + 1] || ys[b] == ys[b + 1]) continue;
            const bool inside = std::any_of(rects.begin(), rects.end(), [&](const ViewRect& r) {
                return r.x0 <= xs[a] && r.x1 >= xs[a + 1] && r.y0 <= ys[b] && r.y1 >= ys[b + 1];
            });
            if (!inside) return false;
        }
    return true;
}

}  // namespace

// A shader that cannot run draws as the default sprite shader, whose alpha line names fewer
// factors and excepts nothing: what holds for the named shader holds for it too.
bool AlphaRuleHolds(const Material& material, const MaterialPropertyBlock* block) {
    const Shader& shader = *material.shader();
    const Shader::AlphaRule& rule = shader.Alpha();
    if (!rule.declared) return false;
    if (!material.Keywords().empty())
        for (const std::string& keyword : rule.exceptKeywords)
            if (material.IsKeywordEnabled(keyword)) return false;
    for (uint32_t bits = rule.exceptPropertyKeywords; bits != 0; bits &= bits - 1) {
        const auto index = static_cast<size_t>(std::countr_zero(bits));
        const ShaderProperty& prop = shader.Properties()[shader.PropertyKeywords()[index].propertyIndex];
        const MaterialPropertyBlock::Value* value = ValueOf(prop, material, block);
        const float f = value && std::holds_alternative<float>(*value) ? std::get<float>(*value) : prop.defaultValue.r;
        if (f != 0.f) return false;  // that variant is on
    }
    return true;
}

bool ClearWhereTextureIsClear(const Material& material, const MaterialPropertyBlock* block) {
    return (material.blendMode == BlendMode::Alpha || material.blendMode == BlendMode::Additive) &&
           AlphaRuleHolds(material, block);
}

bool DrawsOpaque(const DrawList& list, const DrawBatch& batch) {
    const Material& material = *batch.material;
    if (material.blendMode != BlendMode::Alpha && material.blendMode != BlendMode::Premultiplied) return false;
    if (batch.texture == nullptr || !batch.texture->IsOpaque()) return false;
    if (!AlphaRuleHolds(material, batch.block) || !AlphaColorsOpaque(*material.shader(), material, batch.block))
        return false;
    const auto vertices = list.Vertices();
    for (uint32_t i : list.SortedIndices().subspan(batch.firstIndex, batch.indexCount))
        if (vertices[i].a != 1.f) return false;
    return true;
}

bool CoversViewOpaquely(const DrawList& list, const Mat4& viewProjection) {
    if (list.Batches().empty()) return false;
    const DrawBatch& first = list.Batches().front();
    if (first.clip.width > 0 || !DrawsOpaque(list, first)) return false;
    // Every pixel of an opaque batch ends as the last of its triangles over it, whatever was
    // under: the view is hidden when the upright rectangles among the batch's first quads
    // cover it together.
    std::array<ViewRect, MaxCoverQuads> rects;
    size_t count = 0;
    const auto vertices = list.Vertices();
    const auto indices = list.SortedIndices().subspan(first.firstIndex, first.indexCount);
    for (size_t i = 0; i + 6 <= indices.size() && count < MaxCoverQuads; i += 6) {
        Vec2 p[6];
        for (size_t k = 0; k < 6; ++k)
            p[k] = viewProjection.Apply({vertices[indices[i + k]].x, vertices[indices[i + k]].y});
        if (const auto rect = UprightQuad(p)) rects[count++] = *rect;
    }
    return CoverView({rects.data(), count});
}

}  // namespace engine
