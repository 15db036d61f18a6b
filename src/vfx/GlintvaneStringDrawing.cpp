// Drawing of the energy string: the ribbon along the string's curve, the mana motes that slide
// along it and the aim preview at the pocket. Every buffer is made at set-up (or when the mana
// capacity grows) and rewritten in place each tick.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "core/Numeric.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "vfx/GlintvaneShaderIds.h"
#include "vfx/GlintvaneStringVFX.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

// Reuses a child of that name if the object already has one, so a prepared child keeps its
// position and renderer. Only a child made here is moved to the owner's origin.
engine::MeshRenderer* FindOrMakeMeshChild(engine::GameObject* owner, const char* name) {
    engine::GameObject* child = owner->FindChild(name);
    if (child == nullptr) {
        child = engine::GameObject::Create(name, owner);
        child->GetTransform()->SetLocalPosition({0.f, 0.f, 0.f});
    }
    auto* renderer = child->GetComponent<engine::MeshRenderer>();
    return renderer ? renderer : child->AddComponent<engine::MeshRenderer>();
}

bool StartsWithPointPrefix(const std::string& name) {
    constexpr std::string_view prefix = "point_";
    if (name.size() < prefix.size()) return false;
    // Upper and lower case are treated alike, so "Point_3" matches and "my_point_3" does not. The
    // cast to unsigned char is needed because tolower is undefined for negative char values.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != prefix[i]) return false;
    return true;
}

// Turns the tangent a quarter turn to the left and scales it to length 1: (3, 4) becomes (-0.8,
// 0.6). A tangent shorter than 0.01, as when the curve's points coincide, gives straight up and
// avoids a division by almost zero.
Vec2 CurveNormal(Vec2 tangent) {
    const float lenSq = tangent.SqrLength();
    if (lenSq <= 0.0001f) return {0.f, 1.f};
    const float len = std::sqrt(lenSq);
    return {-tangent.y / len, tangent.x / len};
}

}  // namespace

void GlintvaneStringVFX::EnsureSetup() {
    if (_setupDone) return;
    // Set before the work starts, so set-up runs once and a nested call returns at once.
    _setupDone = true;
    engine::GameObject* owner = GetGameObject();
    // The ribbon takes this order, the motes one more and the aim preview two more, which keeps
    // the layers stacked that way. The floor of 3 applies even if a lower value is configured.
    const int order = std::max(baseSortingOrder, 3);

    // Ribbon: fixed topology, white vertices, texture coordinates along and across the string.
    engine::MeshRenderer* ribbon = FindOrMakeMeshChild(owner, "EnergyStringRibbon");
    _ribbonRenderer = ribbon;
    _ribbonMesh = std::make_shared<engine::Mesh>();
    _ribbonMesh->name = "GlintvaneEnergyStringMesh";
    _ribbonMesh->Vertices().assign(RibbonVertexCount, Vec3{});
    _ribbonMesh->Colors().assign(RibbonVertexCount, Color::White());
    auto& uvs = _ribbonMesh->UVs();
    uvs.resize(RibbonVertexCount);
    for (int i = 0; i < RibbonSamples; ++i) {
        // Runs from exactly 0 to exactly 1, because the divisor is one less than the sample count.
        // Even vertices form one edge of the ribbon and odd ones the other, a pairing
        // RebuildRibbon must keep.
        const float s = static_cast<float>(i) / (RibbonSamples - 1);
        uvs[static_cast<size_t>(2 * i)] = {s, 0.f};
        uvs[static_cast<size_t>(2 * i + 1)] = {s, 1.f};
    }
    auto& tris = _ribbonMesh->Triangles();
    tris.clear();
    // Two triangles join each pair of neighbouring samples, (0, 1, 2) and (1, 3, 2) for the first,
    // both wound the same way. They are never rebuilt, as only positions change later.
    for (int s = 0; s < RibbonSamples - 1; ++s)
        for (int v : {2 * s, 2 * s + 1, 2 * s + 2, 2 * s + 1, 2 * s + 3, 2 * s + 2}) tris.push_back(v);
    ribbon->mesh = _ribbonMesh;
    if (stringMaterial) {
        ribbon->SetSharedMaterial(stringMaterial);
    } else {
        auto material = VfxMeshUtility::CreateShaderMaterial(GlintvaneShaderIds::ShaderEnergyString, nullptr);
        // Only materials made here go into this list. DestroyDrawing uses it to tell them from
        // assigned ones, which it leaves on their renderers.
        _runtimeMaterials.push_back(material);
        ribbon->SetSharedMaterial(material);
    }

    // A width outside its range is replaced by the default and not clamped: 4 and 12 both become
    // 8.5. Writing the test as a negated range also catches NaN, which fails both comparisons.
    if (!(baseRibbonHalfWidth >= 5.f && baseRibbonHalfWidth <= 11.f)) baseRibbonHalfWidth = 8.5f;
    if (!(maxRibbonHalfWidth >= 10.f && maxRibbonHalfWidth <= 16.f)) maxRibbonHalfWidth = 13.f;
    VfxMeshUtility::ConfigureSorting(ribbon, sortingLayerName, order);

    // Motes' texture and material: textures named "point_..." are the field's flat dots, which read
    // poorly on the string, so the spark stands in for them.
    std::shared_ptr<engine::Texture> moteTexture =
        (!moteParticleTexture || StartsWithPointPrefix(moteParticleTexture->Name()))
            ? VfxMeshUtility::GetFallbackSparkTexture()
            : moteParticleTexture;
    std::shared_ptr<engine::Material> moteMaterial = moteAdditiveMaterial;
    if (!moteMaterial) {
        moteMaterial = VfxMeshUtility::CreateAdditiveMaterial(moteTexture);
        _runtimeMaterials.push_back(moteMaterial);
    }

    // Aim preview: the pocket glyph and up to 18 dots.
    engine::MeshRenderer* aim = FindOrMakeMeshChild(owner, "AimingArcMesh");
    _aimRenderer = aim;
    _aimMesh = std::make_shared<engine::Mesh>();
    _aimMesh->name = "GlintvaneAimArcMesh";
    _aimMesh->Vertices().assign(AimQuadCapacity * 4, Vec3{});
    _aimMesh->Colors().assign(AimQuadCapacity * 4, Color::Clear());
    _aimMesh->SetUVs(VfxMeshUtility::BuildQuadUVs(AimQuadCapacity));
    _aimMesh->SetTriangles(VfxMeshUtility::BuildQuadTriangles(AimQuadCapacity));
    aim->mesh = _aimMesh;
    auto aimMaterial = VfxMeshUtility::CreateAdditiveMaterial(VfxMeshUtility::GetFallbackSoftCircleTexture());
    _runtimeMaterials.push_back(aimMaterial);
    aim->SetSharedMaterial(aimMaterial);
    VfxMeshUtility::ApplyTextureToPropertyBlock(aim, _aimBlock, VfxMeshUtility::GetFallbackSoftCircleTexture());
    VfxMeshUtility::ConfigureSorting(aim, sortingLayerName, order + 2);
    // Stays off until RebuildAimPreview finds the preview both visible and shown.
    aim->SetEnabled(false);

    // Motes.
    engine::MeshRenderer* motes = FindOrMakeMeshChild(owner, "LiveManaMotesMesh");
    _moteRenderer = motes;
    motes->SetSharedMaterial(moteMaterial);
    VfxMeshUtility::ApplyTextureToPropertyBlock(motes, _moteBlock, moteTexture);
    VfxMeshUtility::ConfigureSorting(motes, sortingLayerName, order + 1);
    // Needs _moteRenderer set, since it hands the new mesh to that renderer. Seeding comes next
    // because it is limited by the capacity stored here.
    GrowMoteBuffers(DefaultMaxManaCapacity);
    SeedMotes(0, _availableMana);

    RefreshMaterialProperties();
    RebuildRibbon();
    RebuildMotes();
}

void GlintvaneStringVFX::GrowMoteBuffers(int capacity) {
    capacity = std::clamp(capacity, MinMoteCapacity, MaxMoteCapacity);
    // Per-mote values of the motes that fit are kept; resizing keeps the leading entries.
    _moteU.resize(static_cast<size_t>(capacity), 0.5f);
    _moteSpeed.resize(static_cast<size_t>(capacity), 0.f);
    _moteSide.resize(static_cast<size_t>(capacity), 0.f);
    _motePhase.resize(static_cast<size_t>(capacity), 0.f);
    _moteCapacity = capacity;
    if (!_moteMesh) {
        _moteMesh = std::make_shared<engine::Mesh>();
        _moteMesh->name = "GlintvaneManaMotesMesh";
    }
    // The old triangles and coordinates are dropped along with the vertices, so that no index
    // refers to the previous size. The new quads stay blank until RebuildMotes fills them.
    _moteMesh->Clear();
    _moteMesh->Vertices().assign(static_cast<size_t>(capacity) * 4, Vec3{});
    _moteMesh->Colors().assign(static_cast<size_t>(capacity) * 4, Color::Clear());
    _moteMesh->SetUVs(VfxMeshUtility::BuildQuadUVs(capacity));
    _moteMesh->SetTriangles(VfxMeshUtility::BuildQuadTriangles(capacity));
    if (auto* renderer = _moteRenderer.Get()) renderer->mesh = _moteMesh;
}

// Fills the half-open range from..to and touches no other mote, so a rise in mana can seed just
// the new ones. Both ends are clamped to the capacity, and an empty or reversed range does
// nothing.
void GlintvaneStringVFX::SeedMotes(int from, int to) {
    from = std::clamp(from, 0, _moteCapacity);
    to = std::clamp(to, 0, _moteCapacity);
    for (int i = from; i < to; ++i) {
        const size_t k = static_cast<size_t>(i);
        _moteU[k] = engine::Random::Range(0.1f, 0.9f);
        const float speed = engine::Random::Range(0.003f, 0.011f);
        // Speed is a share of the string per tick. Crossing from 0.1 to 0.9 takes about 73 ticks
        // at 0.011 and about 267 at 0.003, and the sign sets the first direction.
        _moteSpeed[k] = engine::Random::Value() < 0.5f ? speed : -speed;
        const float side = engine::Random::Range(3.5f, 12.5f);
        // Even motes sit on one side of the string and odd ones on the other, so both sides stay
        // about equally filled for any count.
        _moteSide[k] = (i % 2 == 0) ? side : -side;
        _motePhase[k] = engine::Random::Range(0.f, kTwoPi);
    }
}

void GlintvaneStringVFX::SlideMotes() {
    const int n = std::min(_availableMana, _moteCapacity);
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        _moteU[k] += _moteSpeed[k];
        // Puts the mote back on the limit and forces the sign of its speed instead of flipping it,
        // so it always leaves the end: 0.895 + 0.011 becomes 0.9 with speed -0.011.
        if (_moteU[k] > 0.9f) {
            _moteU[k] = 0.9f;
            _moteSpeed[k] = -std::fabs(_moteSpeed[k]);
        } else if (_moteU[k] < 0.1f) {
            _moteU[k] = 0.1f;
            _moteSpeed[k] = std::fabs(_moteSpeed[k]);
        }
        // One bob takes about 90 ticks. The phase is left unwrapped because the flicker uses 1.85
        // times its value, and a wrap at two pi would make the brightness jump.
        _motePhase[k] += 0.07f;
    }
}

void GlintvaneStringVFX::RefreshMaterialProperties() {
    engine::MeshRenderer* renderer = _ribbonRenderer.Get();
    if (renderer == nullptr) return;
    const float m = ManaRatio();
    const float t = _tension;
    const Color base = GetSlingBaseColor(_schoolId);
    const Color core = GetSlingCoreHdrColor(_schoolId, 1.f);
    // Tension counts in full and mana at 0.4 of its value, with the larger one winning. Full mana
    // without tension gives 1.236, and full tension gives 1.32.
    const float outerGain = 1.18f + 0.14f * std::clamp(std::max(t, 0.4f * m), 0.f, 1.f);
    const float coreGain = 1.26f + 0.12f * std::clamp(std::max(t, 0.35f * m), 0.f, 1.f);
    // Starts from the renderer's current block, so values set elsewhere are kept when the block is
    // written back.
    renderer->GetPropertyBlock(_ribbonBlock);
    _ribbonBlock.SetColor(GlintvaneShaderIds::SchoolColor, {base.r * outerGain, base.g * outerGain, base.b * outerGain, 1.f});
    _ribbonBlock.SetColor(GlintvaneShaderIds::CoreColor, {core.r * coreGain, core.g * coreGain, core.b * coreGain, 1.f});
    // An empty string still sends 0.35, so the shader never receives the bare ratio; full mana
    // sends 1.
    _ribbonBlock.SetFloat(GlintvaneShaderIds::ManaRatio, 0.35f + 0.65f * m);
    _ribbonBlock.SetFloat(GlintvaneShaderIds::TensionAmount, t);
    _ribbonBlock.SetFloat(GlintvaneShaderIds::PulsePhase, _pulsePhase);
    _ribbonBlock.SetFloat(GlintvaneShaderIds::Alpha,
                          _visible ? 0.9f + 0.1f * std::clamp(std::max(m, t), 0.f, 1.f) : 0.f);
    renderer->SetPropertyBlock(_ribbonBlock);
}

void GlintvaneStringVFX::RebuildRibbon() {
    engine::MeshRenderer* renderer = _ribbonRenderer.Get();
    if (renderer == nullptr || !_ribbonMesh) return;
    const Vec3 origin3 = GetTransform()->Position();
    const Vec2 origin{origin3.x, origin3.y};
    const Vec2 c = ComputeControlPoint();
    const float h = RibbonHalfWidth(baseRibbonHalfWidth, maxRibbonHalfWidth, _tension, ManaRatio(), _pulsePhase);
    auto& positions = _ribbonMesh->Vertices();
    for (int i = 0; i < RibbonSamples; ++i) {
        const float s = static_cast<float>(i) / (RibbonSamples - 1);
        // Anchors and control point are in world coordinates while the mesh is relative to the
        // object, so the origin is taken off each point.
        const Vec2 p = EvalQuadraticBezier(_leftAnchor, c, _rightAnchor, s) - origin;
        const Vec2 n = CurveNormal(EvalQuadraticBezierTangent(_leftAnchor, c, _rightAnchor, s));
        const float hs = RibbonLocalHalfWidth(h, _tension, s);
        // The even vertex takes the minus side and the odd one the plus side, as the texture
        // coordinates and triangles expect. Swapping them would mirror the texture and reverse the
        // winding.
        positions[static_cast<size_t>(2 * i)] = Vec3(p - n * hs, 0.f);
        positions[static_cast<size_t>(2 * i + 1)] = Vec3(p + n * hs, 0.f);
    }
    renderer->SetEnabled(_visible);
}

void GlintvaneStringVFX::RebuildMotes() {
    engine::MeshRenderer* renderer = _moteRenderer.Get();
    if (renderer == nullptr || !_moteMesh) return;
    const int n = std::min(_availableMana, _moteCapacity);
    if (!_visible || n <= 0) {
        renderer->SetEnabled(false);
        return;
    }
    const Vec3 origin3 = GetTransform()->Position();
    const Vec2 origin{origin3.x, origin3.y};
    const Vec2 c = ComputeControlPoint();
    const float k = MoteBrightness(n);
    const Color accent = GetSlingMoteAccentColor(_schoolId);
    const Color base = GetSlingBaseColor(_schoolId);
    auto& positions = _moteMesh->Vertices();
    auto& colors = _moteMesh->Colors();
    for (int i = 0; i < n; ++i) {
        const size_t m = static_cast<size_t>(i);
        const float u = _moteU[m];
        const Vec2 p = EvalQuadraticBezier(_leftAnchor, c, _rightAnchor, u);
        const Vec2 normal = CurveNormal(EvalQuadraticBezierTangent(_leftAnchor, c, _rightAnchor, u));
        // Swings between 0.24 and 1, which makes the half size run from about 3.7 to 5.4 and the
        // alpha follow the same beat.
        const float flicker = 0.62f + 0.38f * std::sin(1.85f * _motePhase[m]);
        const float halfSize = 3.2f + 2.2f * std::clamp(flicker, 0.f, 1.f);
        const float alpha = std::clamp(0.9f * k * flicker, 0.f, 1.f);
        // Motes 0, 3, 6 and so on take the accent colour. The choice rests on the index, so a mote
        // keeps its tint from tick to tick.
        const Color tint = (i % 3 == 0 ? accent : base).WithAlpha(alpha);
        // Pulling draws the motes in toward the string.
        const float offset = _moteSide[m] * (1.f - 0.4f * _tension) + 3.8f * std::sin(_motePhase[m]);
        // The offset runs along the curve's normal, so motes follow the string as it bends. A side
        // distance of 10 shrinks to 6 at tension 1, plus a bob of up to 3.8 either way.
        const Vec2 at = p + normal * offset - origin;
        VfxMeshUtility::WriteQuad(positions, colors, i, at.x, at.y, halfSize, VfxMeshUtility::ToColor32(tint));
    }
    // When mana falls from 8 to 5, quads 5 to 7 still hold the last tick's motes and would stay on
    // screen without this.
    VfxMeshUtility::ClearTrailingQuads(positions, colors, n, _moteCapacity);
    renderer->SetEnabled(true);
}

void GlintvaneStringVFX::RebuildAimPreview() {
    engine::MeshRenderer* renderer = _aimRenderer.Get();
    if (renderer == nullptr || !_aimMesh) return;
    if (!_visible || !_aimShown) {
        renderer->SetEnabled(false);
        return;
    }
    const Vec3 origin3 = GetTransform()->Position();
    const Vec2 o = _pocket - Vec2{origin3.x, origin3.y};
    const Vec2 d = GetAimDirection();
    const float a = std::atan2(d.y, d.x);
    const float t = std::clamp(_tension, 0.f, 1.f);
    const Color core = VfxMeshUtility::GetSchoolCoreHdrColor(_schoolId, 1.f, 0.95f);
    const Color outer = VfxMeshUtility::GetSchoolHdrColor(_schoolId, 1.f, 0.9f);
    auto& positions = _aimMesh->Vertices();
    auto& colors = _aimMesh->Colors();
    const float glyphHalf = 10.f + 8.f * t;
    VfxMeshUtility::WriteRotatedQuad(positions, colors, 0, o.x, o.y, glyphHalf, glyphHalf,
                                     a + 3.f * engine::Time::GameTime(), VfxMeshUtility::ToColor32(core));
    // Quad 0 is the glyph and the dots use 1 to n, so n + 1 must fit AimQuadCapacity. With n at
    // zero the loop is skipped, and with it the division by n.
    const int n = AimDotCount(t);
    const float dotAlpha = std::clamp(0.45f + 0.55f * t, 0.f, 1.f);
    for (int k = 0; k < n; ++k) {
        // As the phase runs from 0 to 1, each dot moves to where the next one began and takes on
        // its fade, so the wrap back to 0 does not show. The last of 10 dots at phase 0.5 has p =
        // 0.95 and is nearly transparent.
        const float p = (_aimScrollPhase + static_cast<float>(k)) / static_cast<float>(n);
        const float b = std::clamp(p, 0.f, 1.f);
        const Color color{core.r + (outer.r - core.r) * b, core.g + (outer.g - core.g) * b,
                          core.b + (outer.b - core.b) * b, (1.f - p) * dotAlpha};
        const Vec2 centre = o + d * ((_aimScrollPhase + static_cast<float>(k) + 1.f) * aimDotSpacingPx);
        // Dots shrink with distance, from 1.05 of their set size near the pocket to 0.45 at the
        // far end.
        const float half = aimDotSizePx * 0.5f * (1.05f - 0.6f * b);
        VfxMeshUtility::WriteRotatedQuad(positions, colors, k + 1, centre.x, centre.y, half, half, a,
                                         VfxMeshUtility::ToColor32(color));
    }
    VfxMeshUtility::ClearTrailingQuads(positions, colors, n + 1, AimQuadCapacity);
    renderer->SetEnabled(true);
}

// Renderers let go of the meshes and of the materials made at set-up before the references here
// are released. The three Rebuild methods check for a missing mesh, so a later call to one of them
// returns without drawing.
void GlintvaneStringVFX::DestroyDrawing() {
    for (engine::MeshRenderer* renderer : {_ribbonRenderer.Get(), _moteRenderer.Get(), _aimRenderer.Get()}) {
        if (renderer == nullptr) continue;
        renderer->mesh = nullptr;
        for (const auto& material : _runtimeMaterials)
            if (renderer->sharedMaterial() == material) renderer->SetSharedMaterial(nullptr);
    }
    _ribbonMesh.reset();
    _moteMesh.reset();
    _aimMesh.reset();
    _runtimeMaterials.clear();
}

}  // namespace gv
