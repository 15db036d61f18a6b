/*
 * Rebuild cleans each polygon, triangulates it into fog lists shared by all polygons, adds a skirt
 * strip when the feather is wide enough, and then copies the lists into the meshes. The undrifted
 * texture coordinates are kept beside each mesh, and Update writes base plus offset every frame,
 * so the drift never accumulates error. The triangulation and star tests expect the
 * counter-clockwise order that the cleaning step establishes. Dispersion rings are separate child
 * objects that Update ages and destroys. Renderer, mesh and material are created on demand, so the
 * public calls do not depend on Awake having run.
 */
#include "ui/WorldMapFogMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Shader.h"
#include "ui/UiVisualGuard.h"
#include "ui/WorldMapPolygonUtility.h"

namespace gv {
namespace {

// Compared with a squared distance, so points within 0.01 map pixels of each other count as one.
constexpr float DuplicateSqr = 1e-4f;
// Compared with twice the area, as TwiceSignedArea returns it.
constexpr float DegenerateArea = 1e-4f;
constexpr float StarMargin = 0.01f;
constexpr float EarArea = 1e-4f;
// Slightly negative, so a point on an edge, or a hair outside it, still counts as inside the
// triangle.
constexpr float InsideTolerance = -1e-4f;
constexpr const char* SkirtChildName = "StarMistFeatherSkirt";
constexpr const char* RingChildName = "FogUnlockDispersion";

float TwiceSignedArea(const std::vector<engine::Vec2>& p) {
    // Shoelace sum: positive for counter-clockwise order with y up, negative for clockwise. A unit
    // square gives 2, not 1.
    float s = 0.f;
    for (size_t i = 0; i < p.size(); ++i) {
        const engine::Vec2 a = p[i], b = p[(i + 1) % p.size()];
        s += a.x * b.y - a.y * b.x;
    }
    return s;
}

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
float Frac(float v) { return v - std::floor(v); }

void AddVertex(WorldMapFogMesh::MeshLists& l, engine::Vec2 p, engine::Color c, float tileW, float tileH) {
    l.vertices.push_back({p.x, p.y, 0.f});
    // Coordinates come from the map position, not from the polygon, so the pattern runs on
    // unbroken between neighbours. With a 256-pixel tile, x = 640 gives u = 2.5, which needs the
    // texture's Repeat wrapping.
    l.uvs.push_back({p.x / tileW, p.y / tileH});
    l.colors.push_back(c);
}

void AddTriangle(WorldMapFogMesh::MeshLists& l, int a, int b, int c) {
    l.triangles.push_back(a);
    l.triangles.push_back(b);
    l.triangles.push_back(c);
}

}  // namespace

// ---- polygon routines -------------------------------------------------------

void WorldMapFogMesh::BuildCleanCcwPolygon(const Polygon& points, Polygon& polygon) {
    // The output is cleared before the input is read, so the two must be different vectors.
    // Near-duplicates are measured against the last point kept, and a closing point that repeats
    // the first is removed.
    polygon.clear();
    for (const engine::Vec2& p : points)
        if (polygon.empty() || (p - polygon.back()).SqrLength() > DuplicateSqr) polygon.push_back(p);
    while (polygon.size() >= 2 && (polygon.back() - polygon.front()).SqrLength() <= DuplicateSqr) polygon.pop_back();
    // One or two points may remain here, so callers test for fewer than three rather than for
    // empty.
    if (polygon.size() < 3) return;
    const float s = TwiceSignedArea(polygon);
    if (std::fabs(s) <= DegenerateArea) {
        polygon.clear();
    } else if (s < 0.f) {
        std::reverse(polygon.begin(), polygon.end());
    }
}

bool WorldMapFogMesh::IsStrictStarCenter(const Polygon& polygon, engine::Vec2 p) {
    if (polygon.size() < 3) return false;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const engine::Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        // The point must lie to the left of every edge. The cross product grows with edge length,
        // so the margin is an area: for an edge 10 pixels long it means a distance of 0.001. The
        // negated form also rejects NaN.
        if (!(Cross2D(b - a, p - a) > StarMargin)) return false;
    }
    return true;
}

bool WorldMapFogMesh::TryComputeStarKernelCenter(const Polygon& polygon, engine::Vec2& k) {
    k = {};
    if (polygon.size() < 3) return false;
    const engine::Rect box = WorldMapPolygonUtility::ComputeBounds(polygon);
    // Starts from the bounding box and cuts it with the left half-plane of each edge in turn. What
    // survives is the kernel, the set of points that see the whole outline; a convex polygon keeps
    // its full area.
    Polygon region{{box.XMin(), box.YMin()}, {box.XMax(), box.YMin()}, {box.XMax(), box.YMax()}, {box.XMin(), box.YMax()}};
    Polygon next;
    for (size_t e = 0; e < polygon.size(); ++e) {
        const engine::Vec2 a = polygon[e], b = polygon[(e + 1) % polygon.size()];
        next.clear();
        for (size_t i = 0; i < region.size(); ++i) {
            const engine::Vec2 v = region[i], w = region[(i + 1) % region.size()];
            const float h = Cross2D(b - a, v - a), l = Cross2D(b - a, w - a);
            if (h >= 0.f) next.push_back(v);
            // The edge from v to w crosses the cutting line, so the crossing point is added. With
            // h = 3 and l = -1 it lies 3 / 4 of the way from v to w.
            if (((h >= 0.f && l < 0.f) || (h < 0.f && l >= 0.f)) && std::fabs(h - l) > 1e-6f)
                next.push_back(v + (w - v) * (h / (h - l)));
        }
        region.swap(next);
        // Fewer than three corners means the cuts left no area, so no single point sees every
        // edge.
        if (region.size() <= 2) return false;
    }
    if (TwiceSignedArea(region) <= StarMargin) return false;
    k = WorldMapPolygonUtility::ComputeCentroid(region);
    return true;
}

bool WorldMapFogMesh::PointInTriangleCcw(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b, engine::Vec2 c) {
    // Expects a, b, c counter-clockwise; points on the boundary count as inside, so a vertex
    // touching a candidate ear blocks it.
    return Cross2D(b - a, p - a) >= InsideTolerance && Cross2D(c - b, p - b) >= InsideTolerance &&
           Cross2D(a - c, p - c) >= InsideTolerance;
}

void WorldMapFogMesh::EarClipTriangulateCcw(const Polygon& polygon, std::vector<int>& indices) {
    indices.clear();
    const int n = static_cast<int>(polygon.size());
    // The output holds index triples into the polygon. A complete run gives n - 2 triangles; fewer
    // than three points give none.
    if (n < 3) return;
    std::vector<int> remaining(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) remaining[static_cast<size_t>(i)] = i;
    // Each ear removes one index, so n scans of at most n positions each suffice.
    for (int scans = 0; remaining.size() > 3 && scans < n * n; ++scans) {
        const size_t m = remaining.size();
        bool found = false;
        for (size_t pos = 0; pos < m && !found; ++pos) {
            const int prev = remaining[(pos + m - 1) % m], cur = remaining[pos], next = remaining[(pos + 1) % m];
            const engine::Vec2 a = polygon[static_cast<size_t>(prev)], b = polygon[static_cast<size_t>(cur)],
                               c = polygon[static_cast<size_t>(next)];
            // Reflex and nearly straight corners cannot be ears; they are passed over until
            // clipping a neighbour changes their angle.
            if (!(Cross2D(b - a, c - a) > EarArea)) continue;
            bool blocked = false;
            for (int other : remaining) {
                if (other == prev || other == cur || other == next) continue;
                if (PointInTriangleCcw(polygon[static_cast<size_t>(other)], a, b, c)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            indices.insert(indices.end(), {prev, cur, next});
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(pos));
            found = true;
        }
        // With no ear left to cut, the triangles found so far stay in the output and the caller
        // uses them.
        if (!found) return;
    }
    if (remaining.size() == 3) indices.insert(indices.end(), {remaining[0], remaining[1], remaining[2]});
}

void WorldMapFogMesh::AppendFeatherSkirt(const Polygon& polygon, engine::Vec2 centre, float w, float tileW, float tileH,
                                         MeshLists& lists) {
    const int n = static_cast<int>(polygon.size());
    // The lists may already hold skirts of earlier polygons, so indices start from the current
    // vertex count. Each outline point adds an inner and an outer vertex, in that order, which the
    // index arithmetic below relies on.
    const int b = static_cast<int>(lists.vertices.size());
    for (const engine::Vec2& v : polygon) {
        const engine::Vec2 d = v - centre;
        const float len = d.Length();
        engine::Vec2 dir = len > 1e-5f ? d / len : engine::Vec2{};
        // A vertex lying on the centre has no outward direction, so it is pushed straight up
        // instead.
        if (dir.SqrLength() < 0.01f) dir = {0.f, 1.f};
        AddVertex(lists, v, FeatherInnerTint, tileW, tileH);
        AddVertex(lists, v + dir * w, FeatherOuterTint, tileW, tileH);
    }
    for (int i = 0; i < n; ++i) {
        const int inner = b + 2 * i, outer = inner + 1;
        // The last segment wraps to the first pair. With n = 4 and b = 8, i = 3 joins vertices 14
        // and 15 to 8 and 9.
        const int innerNext = i == n - 1 ? b : b + 2 * i + 2, outerNext = innerNext + 1;
        AddTriangle(lists, inner, outer, outerNext);
        AddTriangle(lists, inner, outerNext, innerNext);
    }
}

float WorldMapFogMesh::RingScaleAt(float a) {
    a = Clamp01(a);
    // Ease-out: growth is fast at first and slows towards the end. At a = 0.5, e is 0.75 and the
    // scale is already 0.4 + 4.8 * 0.75 = 4.
    const float e = Clamp01(1.f - (1.f - a) * (1.f - a));
    return RingStartScale + (RingMaxScale - RingStartScale) * e;
}

engine::Color WorldMapFogMesh::RingColorAt(float a) {
    a = Clamp01(a);
    // Shifts from violet to gold while alpha falls linearly from 0.85 to 0, so the ring is
    // invisible by the time it is removed.
    return {0.76f + 0.24f * a, 0.56f + 0.30f * a, 1.f - 0.55f * a, 0.85f * (1.f - a)};
}

// ---- component --------------------------------------------------------------

void WorldMapFogMesh::EnsureComponents() {
    // Called from several entry points, so each part is made only if it is absent, while the
    // sorting values are applied on every call.
    engine::GameObject* go = GetGameObject();
    if (_renderer == nullptr) {
        auto* renderer = go->GetComponent<engine::MeshRenderer>();
        _renderer = renderer ? renderer : go->AddComponent<engine::MeshRenderer>();
    }
    if (!_fogMesh) {
        _fogMesh = std::make_shared<engine::Mesh>();
        _fogMesh->name = "WorldMapFogMesh";
        _renderer->mesh = _fogMesh;
    }
    if (!_material) {
        // Without a default shader the material stays empty and the next call tries again; code
        // that uses _material therefore tests it first.
        if (std::shared_ptr<engine::Shader> shader = engine::Shader::Default()) {
            _material = std::make_shared<engine::Material>(shader, "Mat_WorldMapFog_StarMist");
            if (fogTileTexture) {
                fogTileTexture->wrapMode = engine::TextureWrapMode::Repeat;
                _material->SetMainTexture(fogTileTexture);
            }
            _renderer->SetSharedMaterial(_material);
        }
    }
    _renderer->SetSortingLayerName(sortingLayerName);
    _renderer->sortingOrder = sortingOrder;
}

void WorldMapFogMesh::EnsureFeatherSkirtComponents() {
    if (_skirtRenderer != nullptr && _skirtMesh) return;
    // An existing child of that name is reused, so a lost renderer reference does not lead to a
    // second skirt object.
    engine::GameObject* child = GetGameObject()->FindChild(SkirtChildName);
    if (child == nullptr) {
        child = engine::GameObject::Create(SkirtChildName, GetGameObject());
        child->GetTransform()->SetLocalPosition({0.f, 0.f, 0.f});
    }
    auto* renderer = child->GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr) renderer = child->AddComponent<engine::MeshRenderer>();
    _skirtRenderer = renderer;
    if (!_skirtMesh) {
        _skirtMesh = std::make_shared<engine::Mesh>();
        _skirtMesh->name = "WorldMapFogFeatherSkirt";
    }
    renderer->mesh = _skirtMesh;
    if (_material) renderer->SetSharedMaterial(_material);
    renderer->SetSortingLayerName(sortingLayerName);
    // One below the fog, so the skirt's inner edge is drawn beneath it.
    renderer->sortingOrder = sortingOrder - 1;
}

void WorldMapFogMesh::SetFogTexture(std::shared_ptr<engine::Texture> texture) {
    fogTileTexture = std::move(texture);
    if (fogTileTexture) {
        fogTileTexture->wrapMode = engine::TextureWrapMode::Repeat;
        // Rebuild bakes the tile size into the texture coordinates, so a new size shows in the
        // mesh only after the next Rebuild. A null or zero-width texture leaves the size as it
        // was.
        if (fogTileTexture->Width() > 0) fogTileSize = static_cast<float>(fogTileTexture->Width());
    }
    EnsureComponents();
    if (_material) _material->SetMainTexture(fogTileTexture);
}

void WorldMapFogMesh::Rebuild(const std::vector<Polygon>& polygons) {
    EnsureComponents();
    // Both meshes are emptied before the early return, so an empty polygon list removes all fog
    // and skirt.
    _fogMesh->Clear();
    _fogBaseUvs.clear();
    if (_skirtMesh) _skirtMesh->Clear();
    _skirtBaseUvs.clear();
    if (polygons.empty()) return;
    const float tileW = fogTileSize > 0.f ? fogTileSize : DefaultFogTileSize;
    // The height comes from the texture, so tiles need not be square; without a usable texture the
    // width serves for both.
    const float tileH = fogTileTexture && fogTileTexture->Height() >= 1 ? static_cast<float>(fogTileTexture->Height()) : tileW;
    _fog.Clear();
    _fog.vertices.reserve(256), _fog.uvs.reserve(256), _fog.colors.reserve(256), _fog.triangles.reserve(512);
    const bool withSkirt = featherWidthPx > 1.f;
    if (withSkirt) {
        EnsureFeatherSkirtComponents();
        _skirt.Clear();
        _skirt.vertices.reserve(256), _skirt.uvs.reserve(256), _skirt.colors.reserve(256), _skirt.triangles.reserve(512);
    }
    for (const Polygon& points : polygons) {
        if (points.size() < 3) continue;
        AppendPolygon(points, tileW, tileH, withSkirt);
    }
    CommitLists(_fog, *_fogMesh, _fogBaseUvs);
    if (withSkirt && _skirtMesh && !_skirt.vertices.empty()) CommitLists(_skirt, *_skirtMesh, _skirtBaseUvs);
    // Committing wrote undrifted coordinates; applying the current offset at once keeps the
    // pattern from jumping until the next Update.
    ApplyDrift(_fogMesh.get(), _fogBaseUvs);
    ApplyDrift(_skirtMesh.get(), _skirtBaseUvs);
}

void WorldMapFogMesh::AppendPolygon(const Polygon& points, float tileW, float tileH, bool withSkirt) {
    BuildCleanCcwPolygon(points, _work);
    if (_work.size() < 3) return;
    const int n = static_cast<int>(_work.size());
    const engine::Vec2 c = WorldMapPolygonUtility::ComputeCentroid(_work);
    engine::Vec2 fan{};
    bool hasFan = false;
    // The centroid is tried first; for a concave outline it can miss the view of some edge, and
    // the kernel's centre is then computed and held to the same strict test. Only when both fail
    // is the polygon ear-clipped.
    if (IsStrictStarCenter(_work, c)) {
        fan = c, hasFan = true;
    } else if (engine::Vec2 k; TryComputeStarKernelCenter(_work, k) && IsStrictStarCenter(_work, k)) {
        fan = k, hasFan = true;
    }
    engine::Vec2 skirtCentre = c;
    if (hasFan) {
        const int b = static_cast<int>(_fog.vertices.size());
        AddVertex(_fog, fan, StarMistCenterTint, tileW, tileH);
        for (const engine::Vec2& p : _work) AddVertex(_fog, p, StarMistEdgeTint, tileW, tileH);
        // The modulo closes the fan: with n = 4 and b = 10, the last triangle is 10, 14, 11.
        for (int i = 1; i <= n; ++i) AddTriangle(_fog, b, b + i, b + 1 + (i % n));
        // The skirt spreads from the point the fan used, since that point sees every edge;
        // ear-clipped polygons use the centroid.
        skirtCentre = fan;
    } else {
        EarClipTriangulateCcw(_work, _ears);
        // No ears means the polygon adds neither fog nor skirt; nothing has been appended yet, so
        // the shared lists stay consistent.
        if (_ears.size() < 3) return;
        const int b = static_cast<int>(_fog.vertices.size());
        for (const engine::Vec2& p : _work) AddVertex(_fog, p, StarMistEdgeTint, tileW, tileH);
        for (size_t t = 0; t + 2 < _ears.size(); t += 3) {
            const int i = _ears[t], j = _ears[t + 1], k = _ears[t + 2];
            const engine::Vec2 m = (_work[static_cast<size_t>(i)] + _work[static_cast<size_t>(j)] + _work[static_cast<size_t>(k)]) / 3.f;
            // Read before the vertex is added, so it is that vertex's index. Each ear becomes
            // three triangles round its own opaque centre, which gives concave shapes the same
            // bright-middle look as the fan.
            const int mi = static_cast<int>(_fog.vertices.size());
            AddVertex(_fog, m, StarMistCenterTint, tileW, tileH);
            AddTriangle(_fog, mi, b + i, b + j);
            AddTriangle(_fog, mi, b + j, b + k);
            AddTriangle(_fog, mi, b + k, b + i);
        }
    }
    if (withSkirt) AppendFeatherSkirt(_work, skirtCentre, featherWidthPx, tileW, tileH, _skirt);
}

void WorldMapFogMesh::CommitLists(MeshLists& lists, engine::Mesh& mesh, std::vector<engine::Vec2>& baseUvs) {
    // Copies rather than moves, so the lists keep their capacity for the next rebuild.
    mesh.Vertices().assign(lists.vertices.begin(), lists.vertices.end());
    mesh.Colors().assign(lists.colors.begin(), lists.colors.end());
    mesh.UVs().assign(lists.uvs.begin(), lists.uvs.end());
    mesh.Triangles().assign(lists.triangles.begin(), lists.triangles.end());
    baseUvs.assign(lists.uvs.begin(), lists.uvs.end());
}

// The engine's materials carry no texture offset, so the drift moves the mesh's
// coordinates; without a tile texture there is nothing to drift.
void WorldMapFogMesh::ApplyDrift(engine::Mesh* mesh, const std::vector<engine::Vec2>& baseUvs) {
    if (mesh == nullptr || !fogTileTexture) return;
    auto& uvs = mesh->UVs();
    // Always computed from the base coordinates, so repeated calls with the same offset change
    // nothing.
    for (size_t i = 0; i < uvs.size() && i < baseUvs.size(); ++i) uvs[i] = baseUvs[i] + _textureOffset;
}

void WorldMapFogMesh::Update() {
    if (_material) {
        const float t = engine::Time::UnscaledTime();
        // Unscaled time keeps the mist moving whatever the game's time scale. Only the fraction is
        // kept, because a shift by whole tiles looks the same: after 100 s at 0.018 the product
        // 1.8 becomes 0.8.
        _textureOffset = {Clamp01(Frac(t * starMistDriftSpeed.x)), Clamp01(Frac(t * starMistDriftSpeed.y))};
        ApplyDrift(_fogMesh.get(), _fogBaseUvs);
        ApplyDrift(_skirtMesh.get(), _skirtBaseUvs);
    }
    UpdateDispersions(engine::Time::UnscaledDeltaTime());
}

void WorldMapFogMesh::PlayUnlockDispersion(engine::Vec2 p) {
    // Every call adds its own ring, so several can run at once. The position is local to the fog
    // object, hence in map pixels.
    engine::GameObject* ring = engine::GameObject::Create(RingChildName, GetGameObject());
    ring->GetTransform()->SetLocalPosition({p.x, p.y, 0.f});
    ring->GetTransform()->SetLocalScale({RingStartScale, RingStartScale, 1.f});
    auto* renderer = ring->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = UiVisualGuard::GetOrCreateSoftGlowSprite();
    renderer->color = {0.75f, 0.58f, 1.f, 0.85f};
    renderer->SetSortingLayerName(sortingLayerName);
    renderer->sortingOrder = sortingOrder + 2;
    _activeDispersions.push_back({ring, renderer, 0.f, RingDuration, RingMaxScale});
}

void WorldMapFogMesh::UpdateDispersions(float dt) {
    // Walks backwards, so erasing entry i does not shift the entries still to be visited.
    for (size_t i = _activeDispersions.size(); i-- > 0;) {
        DispersionRing& ring = _activeDispersions[i];
        engine::GameObject* go = ring.Object.Get();
        // A ring destroyed elsewhere, for example with its parent, is dropped without being
        // touched.
        if (go == nullptr || go->IsDestroyRequested()) {
            _activeDispersions.erase(_activeDispersions.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ring.Elapsed += std::max(dt, 0.f);
        // A negative step counts as zero above, and the floor of 0.1 s here prevents division by
        // zero.
        const float a = Clamp01(ring.Elapsed / std::max(ring.Duration, 0.1f));
        // The same easing as RingScaleAt, but ending at the ring's own MaxScale.
        const float e = Clamp01(1.f - (1.f - a) * (1.f - a));
        const float s = RingStartScale + (ring.MaxScale - RingStartScale) * e;
        go->GetTransform()->SetLocalScale({s, s, 1.f});
        if (engine::SpriteRenderer* renderer = ring.Renderer.Get()) renderer->color = RingColorAt(a);
        if (a >= 1.f) {
            engine::Destroy(go);
            // The reference ring is invalid after this erase, so nothing may use it below.
            _activeDispersions.erase(_activeDispersions.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void WorldMapFogMesh::OnDestroy() {
    _fogMesh.reset();
    _skirtMesh.reset();
    _material.reset();
    // Rings still playing are destroyed here, since no later Update would finish them.
    for (DispersionRing& ring : _activeDispersions)
        if (engine::GameObject* go = ring.Object.Get()) engine::Destroy(go);
    _activeDispersions.clear();
}

}  // namespace gv
