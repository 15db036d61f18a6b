/*
 * Turns a start and end position, or a list of waypoints, into flickering bolts inside one shared
 * quad mesh. PlayBolt and PlayChain reset the state and choose the texture, then leave path
 * building to StepTick, which FixedUpdate or an outside caller runs once per tick. Each tick ages
 * the active bolts, adds a chain hop when one is due and rewrites the mesh from the stored paths.
 * A path begins as a linked tree of rented segments, which is split, flattened into the bolt's own
 * lists and handed back to the pool. The texture's shape decides whether points or segments are
 * stored and drawn.
 */
#include "vfx/FractalChainLightningVFX.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "vfx/CombatLightingManager.h"

namespace gv {
namespace {

using engine::Color;
using engine::Vec2;
using Fx = FractalChainLightningVFX;

constexpr float kPointHalfSize = Fx::PointQuadSize * 0.5f;
// One sixteenth, matched to BoltLifeTicks: alpha runs 1, 0.9375, 0.875 and is still 0.0625 on step
// 15, so a living path never reaches zero. Change the two together.
constexpr float kAlphaStep = 0.0625f;

}  // namespace

void BoltSegment::Init(float sx, float sy, float ex, float ey) {
    Sx = sx;
    Sy = sy;
    Ex = ex;
    Ey = ey;
    Length = std::hypot(ex - sx, ey - sy);
    Next = nullptr;
    Branch = nullptr;
}

// Longer bolts get more passes: 375 units gives floor(2.5) + 1 = 3, and 750 gives 6, the cap in
// point mode. Oriented mode stops at 3. The limit of 100 is applied before the cast because a huge
// float does not fit an int.
int Fx::DividePasses(float length, bool orientedMode) {
    const float raw = std::floor(length / DistanceForMaxDivide * static_cast<float>(MaxDivideCount));
    const int passes = (raw > 100.f ? 100 : static_cast<int>(std::max(raw, 0.f))) + 1;
    return std::clamp(passes, 1, orientedMode ? 3 : 6);
}

bool Fx::UsesOrientedSegments(int w, int h) { return h > 0 && w >= 2 * h; }

float Fx::SegmentAspect(int w, int h) {
    return h > 0 ? std::clamp(static_cast<float>(w) / static_cast<float>(h), 2.f, 8.f) : 4.f;
}

// Height follows the drawn half length, so the strip roughly keeps its proportions: length 100 at
// aspect 4 gives 55 * 1.45 / 4, about 19.9. Length 60 gives 12.7, which is raised to 15.
float Fx::OrientedHalfHeight(float length, float aspect) {
    return std::clamp((length * 0.5f + 5.f) * 1.45f / std::max(aspect, 2.f), 15.f, 34.f);
}

Color Fx::BoltColor(LightType type, bool orientedMode, float alpha) {
    const float a = std::clamp(alpha, 0.f, 1.f);
    if (type == LightType::Orb) return {0.86f, 0.97f, 1.f, a};
    return orientedMode ? Color{0.95f, 0.88f, 1.f, a} : Color{0.82f, 0.62f, 1.f, a};
}

void Fx::Awake() { EnsureSetup(); }

void Fx::FixedUpdate() {
    if (autoStepInFixedStep && _isActive) StepTick();
}

void Fx::OnDestroy() {
    VfxMeshUtility::TearDownMeshRig(_rig);
}

void Fx::EnsureSetup() {
    if (_rig.IsBuilt()) return;
    VfxMeshUtility::SetUpQuadMeshRig(*GetGameObject(),
                                     {"FractalChainLightningMesh", MaxPointQuads, additiveMaterial,
                                      VfxMeshUtility::GetFallbackSparkTexture(), sortingLayerName, sortingOrder},
                                     _rig);
    _segmentPool.reserve(256);
    _activeBolts.reserve(16);
}

// Reads _lightType when no texture is passed, so the type must be set first. The mode chosen here
// selects the list GenerateFractalPoints fills and RebuildMesh reads, which is why both Play
// methods clear the active bolts before calling it.
void Fx::ApplyTexture(std::shared_ptr<engine::Texture> texture) {
    if (!texture) texture = _lightType == LightType::Death ? deathLightningTexture : orbLightningTexture;
    if (!texture) texture = VfxMeshUtility::GetFallbackSparkTexture();
    _useOrientedSegments = UsesOrientedSegments(texture->Width(), texture->Height());
    _segmentTextureAspect = SegmentAspect(texture->Width(), texture->Height());
    VfxMeshUtility::ApplyTextureToPropertyBlock(_rig.Renderer.Get(), _block, texture);
}

void Fx::TriggerLightningFlash(Vec2 impact, float trauma) {
    CombatLightingManager* lights = CombatLightingManager::Active();
    if (lights == nullptr) return;
    const Color color = _lightType == LightType::Orb ? Color{0.32f, 0.92f, 1.f, 1.f} : Color{0.68f, 0.28f, 1.f, 1.f};
    lights->AcquireLight(impact, color, 155.f, 1.55f, 0.22f, 0.25f);
    lights->AddTrauma(trauma);
}

void Fx::ClearBolts() {
    for (ActiveBoltInstance* bolt : _activeBolts) _boltPool.push_back(bolt);
    _activeBolts.clear();
}

// The raw pointers stay valid while _boltStore grows, because it owns each record through a
// unique_ptr. Clearing the lists keeps their capacity for the next use.
ActiveBoltInstance* Fx::RentBolt(Vec2 start, Vec2 end, bool isSingle) {
    ActiveBoltInstance* bolt = nullptr;
    if (!_boltPool.empty()) {
        bolt = _boltPool.back();
        _boltPool.pop_back();
    } else {
        _boltStore.push_back(std::make_unique<ActiveBoltInstance>());
        bolt = _boltStore.back().get();
        bolt->Points1.reserve(128);
        bolt->Points2.reserve(128);
        bolt->Segments1.reserve(64);
        bolt->Segments2.reserve(64);
        // Gives the pool room for every record made so far, so handing one back does not
        // reallocate.
        _boltPool.reserve(_boltStore.size());
    }
    bolt->Start = start;
    bolt->End = end;
    bolt->IsSingle = isSingle;
    bolt->Tick = 0;
    bolt->Alpha1 = bolt->Alpha2 = 0.f;
    bolt->Points1.clear();
    bolt->Points2.clear();
    bolt->Segments1.clear();
    bolt->Segments2.clear();
    return bolt;
}

void Fx::PlayBolt(Vec2 startWorld, Vec2 endWorld, bool isSingle, LightType type, Completed onComplete,
                  std::shared_ptr<engine::Texture> overrideTexture) {
    EnsureSetup();
    // Vertices are written in world coordinates, so the object has to sit at the world origin or
    // the bolt would be drawn shifted.
    GetTransform()->SetPosition({0.f, 0.f, 0.f});
    ClearBolts();
    _chainPoints.clear();
    _hasChain = false;
    _nextChainIndex = _hopIndex = _chainTick = 0;
    _onNextHit = nullptr;
    _lightType = type;
    // Replaces the callback of an effect still in progress; the earlier one is dropped without
    // being called.
    _onComplete = std::move(onComplete);
    _isActive = true;
    ApplyTexture(std::move(overrideTexture));
    _activeBolts.push_back(RentBolt(startWorld, endWorld, isSingle));
    TriggerLightningFlash(endWorld, 0.2f);
    _rig.Renderer->SetEnabled(true);
}

void Fx::PlayChain(const std::vector<Vec2>& waypointsWorld, LightType type, NextHit onNextHit, Completed onComplete,
                   std::shared_ptr<engine::Texture> overrideTexture) {
    EnsureSetup();
    GetTransform()->SetPosition({0.f, 0.f, 0.f});
    ClearBolts();
    _chainPoints.assign(waypointsWorld.begin(), waypointsWorld.end());
    _hasChain = true;
    _nextChainIndex = _hopIndex = _chainTick = 0;
    _lightType = type;
    _onNextHit = std::move(onNextHit);
    _onComplete = std::move(onComplete);
    // One hop needs two waypoints; with fewer, the effect stays inactive and its renderer off. No
    // bolt is made here, as the first StepTick spawns hop 0.
    _isActive = _chainPoints.size() >= 2;
    ApplyTexture(std::move(overrideTexture));
    _rig.Renderer->SetEnabled(_isActive);
}

// Returns true while bolts or hops remain. The tick that ends the effect still rebuilds the mesh,
// with no bolts, so no old quads are left in it.
bool Fx::StepTick() {
    if (!_isActive) return false;
    // Walks backwards so that erasing an entry does not skip the one after it. Step 15 raises Tick
    // to 16 and removes the bolt before drawing, so the first path is last seen at alpha 0.125.
    for (int i = static_cast<int>(_activeBolts.size()) - 1; i >= 0; --i) {
        ActiveBoltInstance* bolt = _activeBolts[static_cast<size_t>(i)];
        StepBolt(*bolt);
        if (bolt->IsFinished()) {
            _activeBolts.erase(_activeBolts.begin() + i);
            _boltPool.push_back(bolt);
        }
    }
    // Comes after the ageing loop because a hop steps its own new bolt; the other order would age
    // it twice in one tick. With 3 waypoints the hops fall on ticks 0 and 4, and the last bolt
    // ends on tick 19.
    if (_hasChain && _chainTick % ChainDelayTicks == 0) SpawnNextChainHop();
    ++_chainTick;
    RebuildMesh();
    const bool hopsRemain = _hasChain && _nextChainIndex < static_cast<int>(_chainPoints.size());
    if (hopsRemain || !_activeBolts.empty()) return true;
    _isActive = false;
    _rig.Renderer->SetEnabled(false);
    // The callback is moved out and the state cleared before the call, so a callback that starts
    // another bolt does not have its new callbacks wiped afterwards.
    Completed done = std::move(_onComplete);
    _onComplete = nullptr;
    _onNextHit = nullptr;
    if (done) done(this);
    if (destroyOnComplete) engine::Destroy(GetGameObject());
    return false;
}

void Fx::StepBolt(ActiveBoltInstance& bolt) {
    const int k = bolt.Tick;
    if (k == 0) GenerateFractalPoints(bolt.Start, bolt.End, bolt.Points1, &bolt.Segments1);
    bolt.Alpha1 = 1.f - static_cast<float>(k % BoltLifeTicks) * kAlphaStep;
    bolt.Alpha2 = 0.f;
    if (!bolt.IsSingle && k >= Bolt2SpawnTick) {
        if (k == Bolt2SpawnTick) GenerateFractalPoints(bolt.Start, bolt.End, bolt.Points2, &bolt.Segments2);
        // The second path starts at full alpha on step 8, when the first is down to 0.5. It does
        // not lengthen the bolt's life, which is counted from step 0.
        bolt.Alpha2 = 1.f - static_cast<float>((k - Bolt2SpawnTick) % BoltLifeTicks) * kAlphaStep;
    }
    bolt.Tick = k + 1;
}

void Fx::SpawnNextChainHop() {
    const int count = static_cast<int>(_chainPoints.size());
    const int h = _hopIndex;
    if (count < 2 || h + 1 >= count) return;
    // Holds the waypoint the following hop would reach, which StepTick compares with the count:
    // with 3 points, hop 0 stores 2 and hops remain, while hop 1 stores 3 and none do.
    _nextChainIndex = h + 2;
    _hopIndex += 1;
    if (_onNextHit) _onNextHit(h);
    const Vec2 from = _chainPoints[static_cast<size_t>(h)];
    const Vec2 to = _chainPoints[static_cast<size_t>(h + 1)];
    TriggerLightningFlash(to, 0.12f);
    ActiveBoltInstance* bolt = RentBolt(from, to, true);
    StepBolt(*bolt);
    _activeBolts.push_back(bolt);
}

// --- Path building ---

BoltSegment* Fx::RentSegment() {
    // A pooled segment comes back with null links but old coordinates and length, so the caller
    // must set those before using it.
    if (_segmentPool.empty()) {
        _segmentStore.push_back(std::make_unique<BoltSegment>());
        _segmentPool.reserve(_segmentStore.size());
        ++_lastSegmentCount;
        return _segmentStore.back().get();
    }
    BoltSegment* seg = _segmentPool.back();
    _segmentPool.pop_back();
    ++_lastSegmentCount;
    return seg;
}

void Fx::GenerateFractalPoints(Vec2 start, Vec2 end, std::vector<Vec2>& points,
                               std::vector<std::array<float, 4>>* segments) {
    points.clear();
    if (segments) segments->clear();
    _lastSegmentCount = 0;
    BoltSegment* root = RentSegment();
    root->Init(start.x, start.y, end.x, end.y);
    const int passes = DividePasses(root->Length, _useOrientedSegments);
    _lastPassCount = passes;
    // The offset scale starts at a seventh of the length and halves with each pass: a 700 unit
    // bolt uses 100, 50, 25, 12.5 and 6.25. The root stays the head of the chain throughout, since
    // splits insert after a segment.
    float d = root->Length / 7.f;
    for (int i = 0; i < passes; ++i) {
        SplitChain(root, d);
        d *= 0.5f;
    }
    if (_useOrientedSegments && segments) {
        CollectSegments(root, *segments);
    } else {
        float dist = 0.f;
        SampleSegments(root, dist, points);
    }
    RecycleChain(root);
}

void Fx::SplitChain(BoltSegment* seg, float d) {
    while (seg != nullptr) {
        BoltSegment* next = seg->Next;  // segments inserted by this walk are not visited again
        // Must run before the split, which hands this branch to the new half and may hang a fresh
        // one here that should wait for the next pass.
        if (seg->Branch) SplitChain(seg->Branch, SplitLengthModifier * d);
        SplitSingle(seg, d);
        seg = next;
    }
}

// Cuts a segment in two and moves the joint by o, between half of d and d. The old branch goes to
// the second half because it grows from the old end point, which that half now owns.
void Fx::SplitSingle(BoltSegment* seg, float d) {
    const float r1 = engine::Random::Value();
    const float h = seg->Length * 0.5f;
    const float o = d * (0.5f + 0.5f * r1);
    const float c = std::max(std::sqrt(h * h + o * o), 0.0001f);

    BoltSegment* n = RentSegment();
    n->Next = seg->Next;
    seg->Next = n;
    n->Branch = seg->Branch;
    seg->Branch = nullptr;
    n->Ex = seg->Ex;
    n->Ey = seg->Ey;
    // Both halves get the hypotenuse of half length and offset as their Length; it is not measured
    // again from the moved ends. Length 100 with offset 14.3 gives about 52.
    seg->Length = c;
    n->Length = c;

    const float s2 = engine::Random::Value() < 0.5f ? 1.f : -1.f;
    const float s3 = engine::Random::Value() < 0.5f ? 1.f : -1.f;
    // The two shifts are the legs of a right triangle with hypotenuse o, so the joint moves by
    // exactly o whichever signs are drawn.
    const float mx = (seg->Sx + seg->Ex) * 0.5f + s2 * o * h / c;
    const float my = (seg->Sy + seg->Ey) * 0.5f + s3 * o * o / c;
    seg->Ex = mx;
    seg->Ey = my;
    n->Sx = mx;
    n->Sy = my;

    if (engine::Random::Value() < SplitBranchChance) {
        const float vx = SplitLengthModifier * (mx - seg->Sx);
        const float vy = SplitLengthModifier * (my - seg->Sy);
        const float sign = engine::Random::Value() < 0.5f ? 1.f : -1.f;
        const float angle = sign * engine::Random::Value() * BranchRotateMaxRad;
        const float ca = std::cos(angle);
        const float sa = std::sin(angle);
        BoltSegment* b = RentSegment();
        b->Init(mx, my, mx + ca * vx - sa * vy, my + sa * vx + ca * vy);
        b->Length = SplitLengthModifier * c;
        seg->Branch = b;
    }
}

// On entry dist is how far into the segment the next point lies. What is left over carries into
// branches and following segments, so spacing stays at 8 to 8.4 across joints: a step ending at 24
// on a segment of length 20 starts the next one at 4.
void Fx::SampleSegments(BoltSegment* seg, float& dist, std::vector<Vec2>& points) {
    for (; seg != nullptr; seg = seg->Next) {
        if (seg->Length > dist) {
            const float inv = 1.f / std::max(seg->Length, 0.0001f);
            while (static_cast<int>(points.size()) < MaxPointQuads) {
                const float f = dist * inv;
                points.push_back({seg->Sx + (seg->Ex - seg->Sx) * f, seg->Sy + (seg->Ey - seg->Sy) * f});
                dist += 8.f + 0.4f * engine::Random::Value();
                if (dist >= seg->Length) break;
            }
        }
        dist -= seg->Length;
        if (seg->Branch) SampleSegments(seg->Branch, dist, points);
    }
}

void Fx::CollectSegments(BoltSegment* seg, std::vector<std::array<float, 4>>& segments) {
    for (; seg != nullptr; seg = seg->Next) {
        if (static_cast<int>(segments.size()) < MaxPointQuads) segments.push_back({seg->Sx, seg->Sy, seg->Ex, seg->Ey});
        if (seg->Branch) CollectSegments(seg->Branch, segments);
    }
}

// The next link is read before it is cleared. Clearing both links keeps a reused segment from
// dragging an old tree along.
void Fx::RecycleChain(BoltSegment* seg) {
    while (seg != nullptr) {
        BoltSegment* next = seg->Next;
        if (seg->Branch) RecycleChain(seg->Branch);
        seg->Next = nullptr;
        seg->Branch = nullptr;
        _segmentPool.push_back(seg);
        seg = next;
    }
}

// --- Drawing ---

int Fx::EmitPoints(const std::vector<Vec2>& points, Color32 color, int quad) {
    auto& positions = _rig.Mesh->Vertices();
    auto& colors = _rig.Mesh->Colors();
    for (const Vec2& p : points) {
        if (quad >= MaxPointQuads) break;
        VfxMeshUtility::WriteQuad(positions, colors, quad++, p.x, p.y, kPointHalfSize, color);
    }
    return quad;
}

int Fx::EmitOrientedSegments(const std::vector<std::array<float, 4>>& segments, Color32 color, int quad) {
    auto& positions = _rig.Mesh->Vertices();
    auto& colors = _rig.Mesh->Colors();
    for (const auto& s : segments) {
        if (quad >= MaxPointQuads) break;
        const float dx = s[2] - s[0];
        const float dy = s[3] - s[1];
        const float len = std::hypot(dx, dy);
        if (len < 1.f) continue;
        // Five extra units at each end make neighbouring quads overlap, which covers the gaps at
        // bends.
        const float halfW = len * 0.5f + 5.f;
        VfxMeshUtility::WriteRotatedQuad(positions, colors, quad++, (s[0] + s[2]) * 0.5f, (s[1] + s[3]) * 0.5f, halfW,
                                         OrientedHalfHeight(len, _segmentTextureAspect), std::atan2(dy, dx), color);
    }
    return quad;
}

// The running quad index passes through every emit call, so all bolts share the 2048 quads and
// those late in the list are cut off first. Quads left from a fuller tick are cleared at the end.
void Fx::RebuildMesh() {
    int quad = 0;
    for (const ActiveBoltInstance* bolt : _activeBolts) {
        if (quad >= MaxPointQuads) break;
        const float alphas[2] = {bolt->Alpha1, bolt->Alpha2};
        const std::vector<Vec2>* points[2] = {&bolt->Points1, &bolt->Points2};
        const std::vector<std::array<float, 4>>* segs[2] = {&bolt->Segments1, &bolt->Segments2};
        for (int p = 0; p < 2; ++p) {
            if (!(alphas[p] > 0.f)) continue;
            const Color32 color = VfxMeshUtility::ToColor32(BoltColor(_lightType, _useOrientedSegments, alphas[p]));
            quad = _useOrientedSegments ? EmitOrientedSegments(*segs[p], color, quad) : EmitPoints(*points[p], color, quad);
        }
    }
    _drawnQuads = quad;
    VfxMeshUtility::ClearTrailingQuads(_rig.Mesh->Vertices(), _rig.Mesh->Colors(), quad, MaxPointQuads);
}

}  // namespace gv
