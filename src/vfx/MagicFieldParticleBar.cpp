/*
 * Runs the magic field tick by tick, holding mana, school, sword positions and pulses and handing
 * them to the renderers. EnsureSetup builds the drawing objects on first use, and Initialize then
 * sets capacity, intro state, school and mana in that order. StepTick moves the sparks and the
 * intro, lets the pulses decay, applies the placement and ends with either a step of the string or
 * a rebuild of the spark mesh. StringInUse chooses between those two looks throughout. Sparks and
 * swords are kept in world coordinates.
 */
#include "vfx/MagicFieldParticleBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "vfx/GlintvaneStringVFX.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {
namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kSparkMinX = MagicFieldParticleBar::EndLeftX + MagicFieldParticleBar::ParticleMarginX;   // 132
constexpr float kSparkMaxX = MagicFieldParticleBar::EndRightX - MagicFieldParticleBar::ParticleMarginX;  // 348
// A full pulse of 0.16 is gone on the twelfth tick, since 0.16 / 0.014 is about 11.4.
constexpr float kPulseDecayPerTick = 0.014f;

}  // namespace

// Picks frame 4, 5 or 6 from the share of the slide covered. At leftX 156 the share is 0.5, 2.5 *
// 0.5 gives 1.25, floored to 1, hence frame 5; at 96 the floor of 2.5 gives frame 6.
int MagicFieldParticleBar::SlideFrame(float leftX) {
    const float progress = std::clamp((StartLeftX - leftX) / (StartLeftX - EndLeftX), 0.f, 1.f);
    return std::min(4 + static_cast<int>(std::floor(2.5f * progress)), 6);
}

// Takes the smaller ratio so the sprite fits the sword box undistorted, then swells it. A 129 by
// 258 sprite gives 0.5, or 0.58 at a pulse of 0.16. A result of 0 tells PlaceSword to leave the
// scale alone.
float MagicFieldParticleBar::SwordScale(Vec2 spriteSize, float pulse) {
    if (spriteSize.x < 0.001f || spriteSize.y < 0.001f) return 0.f;
    return std::min(SwordWidth / spriteSize.x, SwordHeight / spriteSize.y) * (1.f + pulse);
}

// Answers with the resting place, even while the swords still slide; exactly 240 counts as left.
Vec2 MagicFieldParticleBar::GetNearestSwordHilt(float worldX) {
    return worldX > BeamCenterX ? Vec2{EndRightX, SwordY} : Vec2{EndLeftX, SwordY};
}

Vec2 MagicFieldParticleBar::SparkPosition(int index) const {
    return {_sparkX[static_cast<size_t>(index)], _sparkY[static_cast<size_t>(index)]};
}

void MagicFieldParticleBar::Awake() { EnsureSetup(); }

void MagicFieldParticleBar::FixedUpdate() {
    if (autoStepInFixedStep) StepTick();
}

void MagicFieldParticleBar::OnDestroy() {
    // Takes the mesh off the drawer before both are released, and the material only if it is the
    // one made here; a material from the settings stays on.
    if (auto* drawer = particleMeshDrawer.Get()) {
        drawer->mesh = nullptr;
        if (_runtimeMaterial && drawer->sharedMaterial() == _runtimeMaterial) drawer->SetSharedMaterial(nullptr);
    }
    _sparkMesh.reset();
    _runtimeMaterial.reset();
}

// Runs once, from Awake or from an earlier Initialize, SetMana, SetSchool or StepTick, so those
// calls need not wait for Awake.
void MagicFieldParticleBar::EnsureSetup() {
    if (_setupDone) return;
    _setupDone = true;
    _slideStep = 120.f / SlideTicks;
    engine::GameObject* owner = GetGameObject();
    if (!particleMeshDrawer) {
        engine::GameObject* child = owner->FindChild("ManaParticlesMesh");
        if (child == nullptr) {
            child = engine::GameObject::Create("ManaParticlesMesh", owner);
            child->GetTransform()->SetLocalPosition({0.f, 0.f, 0.f});
        }
        auto* drawer = child->GetComponent<engine::MeshRenderer>();
        particleMeshDrawer = drawer ? drawer : child->AddComponent<engine::MeshRenderer>();
    }
    // A material from the settings is used as it is; the bar makes its own only when none is
    // given.
    if (additiveMaterial) {
        particleMeshDrawer->SetSharedMaterial(additiveMaterial);
    } else {
        _runtimeMaterial = VfxMeshUtility::CreateAdditiveMaterial(
            fireParticleTexture ? fireParticleTexture : VfxMeshUtility::GetFallbackSparkTexture());
        particleMeshDrawer->SetSharedMaterial(_runtimeMaterial);
    }
    VfxMeshUtility::ConfigureSorting(particleMeshDrawer.Get(), sortingLayerName, baseSortingOrder + 1);
    PrepareString();
    // Gives arrays and mesh a working size before Initialize. With _maxMana still 0, SetMana would
    // clamp every amount to 0.
    ConfigureMaxMana(200);
}

// Initialize calls this again, so a string switched on after setup is still found or created then.
void MagicFieldParticleBar::PrepareString() {
    if (!useShaderSlingString) return;
    if (!slingStringVfx) slingStringVfx = GetGameObject()->GetComponentInChildren<GlintvaneStringVFX>(true);
    if (!slingStringVfx) {
        engine::GameObject* child = engine::GameObject::Create("GlintvaneStringVFX", GetGameObject());
        child->GetTransform()->SetLocalPosition({0.f, 0.f, 0.f});
        slingStringVfx = child->AddComponent<GlintvaneStringVFX>();
    }
    GlintvaneStringVFX* str = slingStringVfx.Get();
    // The bar calls the string's StepTick itself after moving the anchors; self-stepping on top
    // would advance it twice per tick.
    str->SetAutoStep(false);
    str->SetPylonAnchors({_leftX, BeamCenterY}, {_rightX, BeamCenterY});
    str->SetSchool(static_cast<int>(_school));
    // _maxMana is still 0 when EnsureSetup gets here ahead of ConfigureMaxMana, hence the floor of
    // 1.
    str->SetMana(_availableMana, std::max(_maxMana, 1));
}

bool MagicFieldParticleBar::StringInUse() const { return useShaderSlingString && slingStringVfx; }

void MagicFieldParticleBar::Initialize(int maxMana, int initialMana, int school, bool skipIntro) {
    EnsureSetup();
    PrepareString();
    ConfigureMaxMana(std::max(maxMana, 1));
    // Zeroed before SetMana, which then sees growth from 0 and gives every starting spark a fresh
    // place even if the capacity stayed the same.
    _availableMana = 0;
    _drawnCount = 0;
    _frameTicks = 0;
    _leftPulse = _rightPulse = 0.f;
    if (skipIntro) {
        _leftX = EndLeftX;
        _rightX = EndRightX;
        _swordFrame = IgnitionFinalFrame;
        _inIntro = false;
    } else {
        _leftX = StartLeftX;
        _rightX = StartRightX;
        _swordFrame = 4;
        _inIntro = true;
    }
    SetSchool(school);
    SetMana(initialMana);
    ApplyPlacement();
    if (StringInUse()) {
        GlintvaneStringVFX* str = slingStringVfx.Get();
        str->SetPylonAnchors({_leftX, BeamCenterY}, {_rightX, BeamCenterY});
        str->SetVisible(true);
        str->StepTick();
    }
}

// Clamps the capacity, so 0 becomes 1 and 5000 becomes 1024. An unchanged capacity returns early
// and leaves the sparks where they are.
void MagicFieldParticleBar::ConfigureMaxMana(int maxMana) {
    const int capacity = std::clamp(maxMana, 1, MaxCapacity);
    if (capacity == _maxMana && _sparkMesh) return;
    _maxMana = capacity;
    _sparkX.assign(static_cast<size_t>(capacity), 0.f);
    _sparkY.assign(static_cast<size_t>(capacity), 0.f);
    _sparkSpeed.assign(static_cast<size_t>(capacity), 0.f);
    if (!_sparkMesh) {
        _sparkMesh = std::make_shared<engine::Mesh>();
        _sparkMesh->name = "MagicFieldParticlesMesh";
    }
    // Cleared before the refill because, after a shrink, the old triangles would point past the
    // shorter vertex list. Each spark owns four vertices, so 200 mana takes 800.
    _sparkMesh->Clear();
    _sparkMesh->Vertices().assign(static_cast<size_t>(capacity) * 4, Vec3{});
    _sparkMesh->Colors().assign(static_cast<size_t>(capacity) * 4, engine::Color::Clear());
    _sparkMesh->SetUVs(VfxMeshUtility::BuildQuadUVs(capacity));
    _sparkMesh->SetTriangles(VfxMeshUtility::BuildQuadTriangles(capacity));
    if (auto* drawer = particleMeshDrawer.Get()) drawer->mesh = _sparkMesh;
    // The sparks were zeroed: those still shown get fresh places.
    _availableMana = std::min(_availableMana, _maxMana);
    SeedSparks(0, _availableMana);
    if (StringInUse()) slingStringVfx->SetMana(_availableMana, _maxMana);
}

// Seeds only sparks that newly appear: going from 7 to 10 places sparks 7, 8 and 9 while 0 to 6
// carry on. A drop just lowers the count.
void MagicFieldParticleBar::SetMana(int availableMana) {
    EnsureSetup();
    const int old = _availableMana;
    _availableMana = std::clamp(availableMana, 0, _maxMana);
    if (_availableMana > old) SeedSparks(old, _availableMana);
    if (StringInUse()) slingStringVfx->SetMana(_availableMana, _maxMana);
}

// Fills from up to but not including to; an empty range does nothing. A random value of 0.5 gives
// x 240, y 91 and speed 0, while 0 gives 132, 68.5 and -3.
void MagicFieldParticleBar::SeedSparks(int from, int to) {
    from = std::clamp(from, 0, _maxMana);
    to = std::clamp(to, 0, _maxMana);
    for (int i = from; i < to; ++i) {
        const size_t k = static_cast<size_t>(i);
        _sparkX[k] = kSparkMinX + (kSparkMaxX - kSparkMinX) * engine::Random::Value();
        _sparkY[k] = BeamCenterY + 22.5f * (2.f * engine::Random::Value() - 1.f);
        _sparkSpeed[k] = 6.f * engine::Random::Value() - 3.f;
    }
}

void MagicFieldParticleBar::SetSchool(SchoolVisual school) {
    EnsureSetup();
    _school = school;
    ApplySchoolLook();
    if (StringInUse()) slingStringVfx->SetSchool(static_cast<int>(school));
}

// Ids below 2 become Fire and ids above 3 become Death, so the cast only ever sees 2 or 3.
void MagicFieldParticleBar::SetSchool(int schoolId) {
    SetSchool(schoolId > 3 ? SchoolVisual::Death : (schoolId < 2 ? SchoolVisual::Fire : static_cast<SchoolVisual>(schoolId)));
}

void MagicFieldParticleBar::ApplySchoolLook() {
    std::shared_ptr<engine::Sprite> beam = fireBeamSprite;
    std::shared_ptr<engine::Texture> spark = fireParticleTexture;
    if (_school == SchoolVisual::Ice) {
        beam = iceBeamSprite;
        spark = iceParticleTexture;
    } else if (_school == SchoolVisual::Death) {
        beam = deathBeamSprite;
        spark = deathParticleTexture;
    }
    // Without a beam sprite for the school the renderer keeps the one it has, whereas sparks
    // without a texture get the fallback.
    if (auto* renderer = beamRenderer.Get(); renderer && beam) {
        renderer->sprite = beam;
        VfxMeshUtility::ConfigureSorting(renderer, sortingLayerName, baseSortingOrder);
    }
    VfxMeshUtility::ApplyTextureToPropertyBlock(particleMeshDrawer.Get(), _sparkBlock,
                                                spark ? spark : VfxMeshUtility::GetFallbackSparkTexture());
    // The sword sprite depends on the school and the beam scale on the new sprite's size, so both
    // are placed again.
    ApplyPlacement();
}

// Sets the swell instead of adding to it, so quick repeats restart at 0.16 and never build up.
void MagicFieldParticleBar::TriggerPylonPulse(bool isRightSide) {
    (isRightSide ? _rightPulse : _leftPulse) = 0.16f;
    if (StringInUse()) slingStringVfx->TriggerPylonPulse(isRightSide);
}

void MagicFieldParticleBar::SetAutoStep(bool enabled) {
    autoStepInFixedStep = enabled;
    if (StringInUse()) slingStringVfx->SetAutoStep(false);  // the bar steps its string
}

// Jumps to the state in which the intro ends, but without its closing pulses. The string gets the
// new anchors on the next StepTick.
void MagicFieldParticleBar::SkipIntro() {
    _leftX = EndLeftX;
    _rightX = EndRightX;
    _swordFrame = IgnitionFinalFrame;
    _inIntro = false;
    ApplyPlacement();
}

void MagicFieldParticleBar::StepTick() {
    EnsureSetup();
    // Fixes the number of sparks for this tick; mana set later shows on the next one.
    _drawnCount = _availableMana;
    for (int i = 0; i < _drawnCount; ++i) {
        const size_t k = static_cast<size_t>(i);
        // A spark at 347 with speed 3 lands on 350, flips to -3 and is back at 347 one tick later.
        _sparkX[k] += _sparkSpeed[k];
        // Not clamped: a spark that left the field turns and comes back on the next ticks.
        if (_sparkX[k] < kSparkMinX || _sparkX[k] > kSparkMaxX) _sparkSpeed[k] = -_sparkSpeed[k];
    }
    if (_inIntro) {
        // Reached after about 35 slide steps; assigning the end values removes the rounding those
        // steps gathered.
        if (_leftX <= EndLeftX) {
            _leftX = EndLeftX;
            _rightX = EndRightX;
            // Holds each frame for five ticks. The slide ends on frame 6, so the first full count
            // raises it to 7 and closes the intro.
            if (++_frameTicks > IgnitionTicksPerFrame - 1) {
                _frameTicks = 0;
                if (++_swordFrame > 6) {
                    _swordFrame = IgnitionFinalFrame;
                    _inIntro = false;
                    TriggerPylonPulse(false);
                    TriggerPylonPulse(true);
                }
            }
        } else {
            _leftX -= _slideStep;
            _rightX += _slideStep;
            _swordFrame = SlideFrame(_leftX);
        }
    }
    // Comes after the intro, so pulses fired above lose one step at once and first show as 0.146.
    _leftPulse = std::max(_leftPulse - kPulseDecayPerTick, 0.f);
    _rightPulse = std::max(_rightPulse - kPulseDecayPerTick, 0.f);
    ApplyPlacement();
    if (StringInUse()) {
        UpdateString();
    } else {
        RebuildSparkMesh();
    }
}

void MagicFieldParticleBar::UpdateString() {
    GlintvaneStringVFX* str = slingStringVfx.Get();
    str->SetPylonAnchors({_leftX, BeamCenterY}, {_rightX, BeamCenterY});
    str->SetVisible(true);
    str->StepTick();
}

// Works with parts missing: no renderer means nothing to do, and without a sprite only position,
// flip and sorting are set.
void MagicFieldParticleBar::PlaceSword(engine::SpriteRenderer* renderer, float x, float pulse, bool mirrored) {
    if (renderer == nullptr) return;
    renderer->flipX = mirrored;
    renderer->SetSortingLayerName(sortingLayerName);
    renderer->sortingOrder = baseSortingOrder + 2;
    engine::Transform* t = renderer->GetTransform();
    t->SetPosition({x, SwordY, GetTransform()->Position().z});
    if (renderer->sprite) {
        const float scale = SwordScale(renderer->sprite->Size(), pulse);
        if (scale > 0.f) t->SetLocalScale({scale, scale, 1.f});
    }
}

void MagicFieldParticleBar::ApplyPlacement() {
    std::shared_ptr<engine::Sprite> sword;
    if (_school == SchoolVisual::Death) {
        sword = deathSwordSprite;
    } else if (_school == SchoolVisual::Ice) {
        sword = iceSwordSprite;
    } else if (!fireSwordFrames.empty()) {
        // The clamp lets shorter lists work: with seven frames, frame 7 shows index 6.
        sword = fireSwordFrames[static_cast<size_t>(std::clamp(_swordFrame, 0, static_cast<int>(fireSwordFrames.size()) - 1))];
    }
    for (engine::SpriteRenderer* r : {leftSwordRenderer.Get(), rightSwordRenderer.Get()})
        if (r && sword) r->sprite = sword;
    PlaceSword(leftSwordRenderer.Get(), _leftX, _leftPulse, true);
    PlaceSword(rightSwordRenderer.Get(), _rightX, _rightPulse, false);

    // Beam and sparks appear together, only with the string off and the intro over.
    const bool flatLook = !StringInUse() && !_inIntro;
    if (auto* beam = beamRenderer.Get()) {
        beam->SetEnabled(flatLook);
        engine::Transform* t = beam->GetTransform();
        t->SetPosition({BeamCenterX, BeamCenterY, GetTransform()->Position().z});
        if (beam->sprite) {
            const Vec2 size = beam->sprite->Size();
            // Stretches each axis on its own, so a 144 by 30 sprite gets scale 2 by 3.
            if (size.x > 0.001f && size.y > 0.001f) t->SetLocalScale({BeamWidth / size.x, BeamHeight / size.y, 1.f});
        }
    }
    if (auto* drawer = particleMeshDrawer.Get()) drawer->SetEnabled(flatLook);
}

void MagicFieldParticleBar::RebuildSparkMesh() {
    if (!_sparkMesh || _inIntro) return;
    // Sparks are stored in world coordinates while the mesh hangs under the bar, so the bar's
    // position is subtracted.
    const Vec3 origin = GetTransform()->Position();
    auto& positions = _sparkMesh->Vertices();
    auto& colors = _sparkMesh->Colors();
    const int n = std::min(_drawnCount, _maxMana);
    for (int i = 0; i < n; ++i)
        VfxMeshUtility::WriteQuad(positions, colors, i, _sparkX[static_cast<size_t>(i)] - origin.x,
                                  _sparkY[static_cast<size_t>(i)] - origin.y, ParticleSize * 0.5f,
                                  Color32{255, 255, 255, 255});
    // Quads past n may still hold sparks of earlier ticks: after a drop from 10 to 7, quads 7 to 9
    // must be blanked.
    VfxMeshUtility::ClearTrailingQuads(positions, colors, n, _maxMana);
}

}  // namespace gv
