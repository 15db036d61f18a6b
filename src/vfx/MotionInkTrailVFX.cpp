/*
 * Draws the finger's stroke as a ribbon that reacts to how well it matches and then fades.
 * AddPoint and BeginStroke collect points, StepTick ages them and runs the fizzle and fade, and
 * RebuildMesh turns them into vertices of a mesh whose size never changes. Match, fizzle and tint
 * calls alter shared state that PushShaderProperties sends to the shader. Ending a stroke only
 * starts the fade; the points remain until Clear drops them.
 */
#include "vfx/MotionInkTrailVFX.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/GlintvaneShaderIds.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr float kFizzleRisePerTick = 0.085f;

// Sends the alpha through a byte and back, so it lands on one of the 8-bit levels.
Color WhiteWithAlpha(float alpha01) {
    return {1.f, 1.f, 1.f, static_cast<float>(VfxMeshUtility::ToByte(alpha01)) / 255.f};
}

}  // namespace

// For width 1 the half width is 0.45 at s 0, about 0.94 at s 0.8 and 0.83 at s 1. The sixth power
// keeps the narrowing close to the tip.
float MotionInkTrailVFX::HalfWidthAt(float width, float s) {
    const float c = std::clamp(s, 0.f, 1.f);
    const float s6 = std::clamp(std::pow(s, 6.f), 0.f, 1.f);
    // Thin at the oldest end, widest shortly before the finger, slightly narrower at the tip.
    return width * (0.45f + 0.7f * c) * (1.f - 0.28f * s6);
}

// While drawing, the ribbon runs from 0.42 of the fade at the oldest end to full at the finger,
// 0.71 halfway. Once the stroke has ended it is even along its length.
float MotionInkTrailVFX::VertexAlpha(float fade, float s, bool drawing) {
    const float a = drawing ? fade * (0.42f + 0.58f * std::clamp(s, 0.f, 1.f)) : fade;
    return std::clamp(a, 0.f, 1.f);
}

void MotionInkTrailVFX::Awake() { EnsureSetup(); }

void MotionInkTrailVFX::EnsureSetup() {
    if (_setupDone) return;
    _setupDone = true;
    _points.reserve(MaxStrokePoints);
    // Working copies, so SetSchoolTint can change the colours and still return to the settings
    // later.
    _glowColor = outerGlowColor;
    _coreColor = innerCoreColor;
    auto* renderer = GetComponent<engine::MeshRenderer>();
    _renderer = renderer ? renderer : GetGameObject()->AddComponent<engine::MeshRenderer>();
    _mesh = std::make_shared<engine::Mesh>();
    _mesh->name = "SkyScribeRibbonMesh";
    _mesh->Vertices().assign(MaxRibbonVerts, Vec3{});
    _mesh->UVs().assign(MaxRibbonVerts, Vec2{});
    _mesh->Colors().assign(MaxRibbonVerts, Color::Clear());
    auto& tris = _mesh->Triangles();
    tris.clear();
    tris.reserve(MaxRibbonSegments * 6);
    // All triangles are built once. Segment k joins vertex pairs k and k + 1, so segment 0 uses 0,
    // 1, 2 and 1, 3, 2; RebuildMesh only moves vertices.
    for (int k = 0; k < MaxRibbonSegments; ++k)
        for (int v : {2 * k, 2 * k + 1, 2 * k + 2, 2 * k + 1, 2 * k + 3, 2 * k + 2}) tris.push_back(v);
    _renderer->mesh = _mesh;

    // The first available choice wins: the given trail material, the trail shader, the given
    // additive material, then a created one. Only materials created here are kept in
    // _runtimeMaterial.
    if (skyScribeMaterial) {
        _renderer->SetSharedMaterial(skyScribeMaterial);
    } else if (engine::Shader::Find(GlintvaneShaderIds::ShaderSkyScribeTrail)) {
        _runtimeMaterial = VfxMeshUtility::CreateShaderMaterial(GlintvaneShaderIds::ShaderSkyScribeTrail, nullptr);
        _renderer->SetSharedMaterial(_runtimeMaterial);
    } else if (additiveMaterial) {
        _renderer->SetSharedMaterial(additiveMaterial);
        // The texture goes into the renderer's property block, which leaves the shared material
        // unchanged for its other users.
        if (sparkPointTexture) VfxMeshUtility::ApplyTextureToPropertyBlock(_renderer.Get(), _block, sparkPointTexture);
    } else {
        _runtimeMaterial = VfxMeshUtility::CreateAdditiveMaterial(sparkPointTexture);
        _renderer->SetSharedMaterial(_runtimeMaterial);
    }
    VfxMeshUtility::ConfigureSorting(_renderer.Get(), sortingLayerName, sortingOrder);
    _renderer->SetEnabled(false);
}

void MotionInkTrailVFX::OnDestroy() {
    if (auto* renderer = _renderer.Get()) {
        renderer->mesh = nullptr;
        if (_runtimeMaterial && renderer->sharedMaterial() == _runtimeMaterial) renderer->SetSharedMaterial(nullptr);
    }
    _mesh.reset();
    _runtimeMaterial.reset();
}

void MotionInkTrailVFX::FixedUpdate() {
    if (autoStepInFixedStep && (_drawing || !_points.empty())) StepTick();
}

// Mean of all points, or a fixed spot when there are none, which also avoids dividing by zero.
Vec2 MotionInkTrailVFX::Centroid() const {
    if (_points.empty()) return {240.f, 400.f};
    Vec2 sum{};
    for (const InkPoint& p : _points) sum += p.Position;
    return sum / static_cast<float>(_points.size());
}

// A full stroke drops its oldest point. This cap also bounds the mesh, as RebuildMesh writes two
// vertices per point into buffers of MaxRibbonVerts.
void MotionInkTrailVFX::Append(Vec2 position) {
    if (static_cast<int>(_points.size()) >= MaxStrokePoints) _points.erase(_points.begin());
    _points.push_back({position, 0.f, strokePointLifeTicks});
}

void MotionInkTrailVFX::BeginStroke(Vec2 worldPos) {
    EnsureSetup();
    engine::Transform* t = GetTransform();
    // Points are kept in world coordinates, so the object must stand at the origin.
    t->SetPosition({0.f, 0.f, 0.f});
    _points.clear();
    _drawing = true;
    _fading = false;
    _fizzling = false;
    _confidence = 0.f;
    _fizzle = 0.f;
    _fadeTicks = ReleaseFadeTicks;
    _renderer->SetEnabled(true);
    Append(worldPos);
    RebuildMesh();
}

// Without a stroke in progress the point opens a new one, which discards any trail still fading.
void MotionInkTrailVFX::AddPoint(Vec2 worldPos) {
    if (!_drawing) {
        BeginStroke(worldPos);
        return;
    }
    if (!_points.empty()) {
        // Held by value, because Append may shift or reallocate the list while the in-between
        // points are computed from it.
        const Vec2 last = _points.back().Position;
        const float d = (worldPos - last).Length();
        if (d < MinPointDistance) return;
        // Fast strokes get evenly spaced in-between points, at most seven.
        const int n = std::min(static_cast<int>(std::floor(d / MinPointDistance)), MaxInterpolatedSteps);
        // At 3.5 times the minimum distance n is 3, which adds points at one and two thirds;
        // worldPos itself follows after the loop.
        for (int i = 1; i < n; ++i)
            Append(last + (worldPos - last) * (static_cast<float>(i) / static_cast<float>(n)));
    }
    Append(worldPos);
    RebuildMesh();
}

void MotionInkTrailVFX::SetMatchFeedback(float confidence01) {
    EnsureSetup();
    // NaN fails every comparison, so it needs its own test to end up as 0 here.
    if (confidence01 < 0.f || std::isnan(confidence01)) {
        _confidence = 0.f;
    } else if (confidence01 > 1.f) {
        _confidence = 1.f;
        _fizzling = false;
        _fizzle = 0.f;
    } else {
        _confidence = confidence01;
        // Any noticeable match stops a running fizzle; values up to 0.01 let it go on.
        if (confidence01 > 0.01f) {
            _fizzling = false;
            _fizzle = 0.f;
        }
    }
    PushShaderProperties(1.f);
}

void MotionInkTrailVFX::StartFade() {
    _fading = true;
    _fadeTicks = ReleaseFadeTicks;
}

void MotionInkTrailVFX::TriggerMatchSuccess() {
    EnsureSetup();
    _drawing = false;
    StartFade();
    _confidence = 1.f;
    _fizzle = 0.f;
    _fizzling = false;
    // The light is placed at the stroke's middle, so an empty stroke gets none.
    if (!_points.empty())
        if (CombatLightingManager* lights = CombatLightingManager::Active())
            lights->AcquireLight(Centroid(), _coreColor, 180.f, 1.55f, 0.3f, 0.25f);
    PushShaderProperties(CurrentFade());
}

void MotionInkTrailVFX::TriggerFizzle() {
    EnsureSetup();
    _drawing = false;
    StartFade();
    _confidence = 0.f;
    // Starts partly dissolved: from 0.25 at 0.085 per tick the fizzle reaches 1 on the ninth tick,
    // unless the fade ends first.
    _fizzle = 0.25f;
    _fizzling = true;
    PushShaderProperties(CurrentFade());
}

void MotionInkTrailVFX::EndStroke() {
    _drawing = false;
    if (!_points.empty()) StartFade();
}

void MotionInkTrailVFX::Clear() {
    EnsureSetup();
    _points.clear();
    _drawing = false;
    _fading = false;
    _fizzling = false;
    _confidence = 0.f;
    _fizzle = 0.f;
    _fadeTicks = ReleaseFadeTicks;
    // With no points left this folds every vertex together and sends the reset values to the
    // shader.
    RebuildMesh();
    _renderer->SetEnabled(false);
}

void MotionInkTrailVFX::SetSchoolTint(int magicSchoolId) {
    // Has to come first, since setup writes the default colours into the same two fields. The tint
    // outlasts BeginStroke and Clear, which do not touch it.
    EnsureSetup();
    if (magicSchoolId >= 1 && magicSchoolId <= 3) {
        _glowColor = VfxMeshUtility::GetSchoolHdrColor(magicSchoolId, 1.75f, 1.f);
        _coreColor = VfxMeshUtility::GetSchoolCoreHdrColor(magicSchoolId, 2.1f, 1.f);
    } else {
        _glowColor = outerGlowColor;
        _coreColor = innerCoreColor;
    }
    PushShaderProperties(CurrentFade());
}

void MotionInkTrailVFX::StepTick() {
    EnsureSetup();
    if (_points.empty()) {
        _renderer->SetEnabled(false);
        return;
    }
    if (_fizzling) _fizzle = _fizzle + kFizzleRisePerTick >= 1.f ? 1.f : _fizzle + kFizzleRisePerTick;
    if (_fading) {
        --_fadeTicks;
        if (_fadeTicks <= 0) {
            // Clear resets the fade as well, and with the points gone there is nothing left to age
            // or draw in this tick.
            Clear();
            return;
        }
    }
    const bool holding = _drawing || _fading;
    // Runs backwards so that an erase does not shift points still to be visited.
    for (int i = static_cast<int>(_points.size()) - 1; i >= 0; --i) {
        InkPoint& p = _points[static_cast<size_t>(i)];
        if (!holding && p.Age + 1.f >= p.MaxLife) {
            _points.erase(_points.begin() + i);
            continue;
        }
        p.Age += 1.f;
    }
    RebuildMesh();
}

// Share of the release fade still left, 1 when none is running; with half the ticks left it is
// 0.5.
float MotionInkTrailVFX::CurrentFade() const {
    return _fading ? std::clamp(static_cast<float>(_fadeTicks) / ReleaseFadeTicks, 0.f, 1.f) : 1.f;
}

void MotionInkTrailVFX::RebuildMesh() {
    if (!_mesh) return;
    const float fade = CurrentFade();
    const float w = RibbonWidth(_confidence);
    auto& pos = _mesh->Vertices();
    auto& uvs = _mesh->UVs();
    auto& colors = _mesh->Colors();
    const int n = static_cast<int>(_points.size());
    int used = 0;
    // A single point has no direction, so it becomes a square with sides of 2 * w, drawn by the
    // first segment.
    if (n == 1) {
        const Vec2 p = _points[0].Position;
        const Color c = WhiteWithAlpha(fade);
        pos[0] = {p.x - w, p.y - w, 0.f};
        pos[1] = {p.x - w, p.y + w, 0.f};
        pos[2] = {p.x + w, p.y - w, 0.f};
        pos[3] = {p.x + w, p.y + w, 0.f};
        uvs[0] = {0.f, 0.f};
        uvs[1] = {0.f, 1.f};
        uvs[2] = {1.f, 0.f};
        uvs[3] = {1.f, 1.f};
        for (int i = 0; i < 4; ++i) colors[static_cast<size_t>(i)] = c;
        used = 4;
    } else if (n >= 2) {
        for (int i = 0; i < n; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(n - 1);
            const Vec2 p = _points[static_cast<size_t>(i)].Position;
            const Vec2 prev = _points[static_cast<size_t>(std::max(i - 1, 0))].Position;
            const Vec2 next = _points[static_cast<size_t>(std::min(i + 1, n - 1))].Position;
            // The direction spans both neighbours, which smooths corners; the ends use their one
            // neighbour. For (0, 0), (10, 0), (10, 10) the middle point gets (10, 10) and a normal
            // of about (-0.71, 0.71).
            const Vec2 dir = next - prev;
            // Stays upright when the neighbours practically coincide, where normalising would
            // divide by nearly zero.
            Vec2 normal{0.f, 1.f};
            if (dir.SqrLength() > 0.0001f) normal = Vec2{-dir.y, dir.x} / dir.Length();
            const float h = HalfWidthAt(w, s);
            const size_t a = static_cast<size_t>(2 * i);
            pos[a] = Vec3(p - normal * h, 0.f);
            pos[a + 1] = Vec3(p + normal * h, 0.f);
            uvs[a] = {s, 0.f};
            uvs[a + 1] = {s, 1.f};
            const Color c = WhiteWithAlpha(VertexAlpha(fade, s, _drawing));
            colors[a] = c;
            colors[a + 1] = c;
        }
        used = 2 * n;
    }
    // Unused vertices fold onto the last used one (the origin for an empty trail) and vanish.
    const Vec3 rest = used >= 2 ? pos[static_cast<size_t>(used - 1)] : Vec3{};
    for (int i = used; i < MaxRibbonVerts; ++i) {
        pos[static_cast<size_t>(i)] = rest;
        colors[static_cast<size_t>(i)] = Color::Clear();
    }
    PushShaderProperties(fade);
    if (auto* renderer = _renderer.Get()) renderer->SetEnabled(n > 0);
}

void MotionInkTrailVFX::PushShaderProperties(float alpha) {
    engine::MeshRenderer* renderer = _renderer.Get();
    if (renderer == nullptr) return;
    // Reads the current block first, so values set elsewhere, such as the spark texture, survive
    // the write back.
    renderer->GetPropertyBlock(_block);
    _block.SetColor(GlintvaneShaderIds::TrailColor, _glowColor);
    _block.SetColor(GlintvaneShaderIds::CoreColor, _coreColor);
    _block.SetFloat(GlintvaneShaderIds::MatchConfidence, _confidence);
    _block.SetFloat(GlintvaneShaderIds::FizzleAmount, _fizzle);
    _block.SetFloat(GlintvaneShaderIds::Alpha, std::clamp(alpha, 0.f, 1.f));
    renderer->SetPropertyBlock(_block);
}

}  // namespace gv
