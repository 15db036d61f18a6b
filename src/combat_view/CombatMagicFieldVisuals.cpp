/*
 * Drives the visuals around the player's magic field: mana bar, sling string, hero figure, orb
 * wells, ink trail, channelled stream and the beams to liches. EnsurePersistent finds or makes the
 * lasting parts, Initialize switches off their own stepping, and the step methods then advance
 * them. Drag and channel events feed the string and the hero the same pocket point, and a running
 * channel's stored origin and angle override the finger. One flag records whether the string is
 * separate from the bar, in which case it is stepped here and the bar's flat beam is hidden. Parts
 * may be missing, so each use checks its reference.
 */
#include "combat_view/CombatMagicFieldVisuals.h"

#include <algorithm>
#include <cmath>


#include "ai/LichEntity.h"
#include "combat_view/CombatPrefabCatalogSO.h"
#include "combat_view/CombatViewMirror.h"
#include "combat_view/CombatViewPoolManager.h"
#include "combat_view/EntityViewBase.h"
#include "combat_view/HeroDureView.h"
#include "core/MathUtils.h"
#include "core/Numeric.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "input/MuzzleCalibration.h"
#include "simulation/WorldModel.h"
#include "vfx/GlintvaneStringVFX.h"
#include "vfx/MagicFieldParticleBar.h"
#include "vfx/MotionInkTrailVFX.h"
#include "vfx/NapalmVFX.h"
#include "vfx/OrbGravityWellVFX.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {

namespace {
// Normalised positions are multiplied by this field size: (0.5, 0.25) becomes (240, 200).
constexpr float RefW = 480.f, RefH = 800.f;

// Gives null when the name resolves to no template, the instance cannot be made or it holds no
// such component. The caller's reference then stays empty, and the next EnsurePersistent tries
// again.
template <class T>
T* InstantiateWith(const std::string& templateName, engine::GameObject* parent) {
    const engine::Templates::Template* tmpl = CombatPrefabCatalogSO::Resolve(templateName);
    if (tmpl == nullptr) return nullptr;
    engine::GameObject* instance = engine::Instantiate(*tmpl, parent);
    return instance != nullptr ? instance->GetComponentInChildren<T>(true) : nullptr;
}

int32_t RoundMana(float max) { return SafeRoundToInt(max); }
int32_t FloorMana(float available) { return SafeFloorToInt(available); }
}  // namespace

// Picks between two poses. Once the finger is far enough above its start, the pocket sits where
// the line from start to finger crosses the beam; otherwise it follows the finger. With start
// (240, 100), finger (300, 200) and the beam at 150, and that rise over the threshold, the
// crossing is at x 270 before clamping.
CombatMagicFieldVisuals::DragPose CombatMagicFieldVisuals::ResolveDragPose(engine::Vec2 current, engine::Vec2 start,
                                                                           float beamY) {
    DragPose pose;
    if (current.y - start.y > AimAboveStartPx) {
        float hitX = start.x;
        // Without a crossing the start's x is used again, whatever the call left in hitX.
        if (!MathUtils::LineIntersectHorizontal(start.x, start.y, current.x, current.y, beamY, hitX)) hitX = start.x;
        pose.AimPreview = true;
        pose.Origin = MuzzleCalibration::ClampSlingPocketWorld({hitX, beamY});
        const engine::Vec2 d = current - start;
        const float length = d.Length();
        // A near-zero drag gets a zero aim instead of a division by almost nothing. Tension grows
        // with drag length and stops at 1, so half of FullTensionPx gives 0.5.
        pose.Aim = length > 1e-5f ? d / length : engine::Vec2();
        pose.Tension = std::min(length / FullTensionPx, 1.f);
        return pose;
    }
    pose.Origin = MuzzleCalibration::ClampSlingPocketWorld(current);
    return pose;
}

// Angles are in degrees from the positive x axis towards positive y: 0 gives (1, 0) and 90 gives
// (0, 1).
engine::Vec2 CombatMagicFieldVisuals::AimOf(float angleDeg) {
    const float a = angleDeg * 3.14159265f / 180.f;
    return {std::cos(a), std::sin(a)};
}

std::string CombatMagicFieldVisuals::SecondSpellShotLabel(MagicSchool school) {
    switch (school) {
        case MagicSchool::Fire: return "S2_Fire";
        case MagicSchool::Ice: return "S2_Ice";
        case MagicSchool::Death: return "S2_Death";
        case MagicSchool::Passive: return "S2_Passive";
        // None leaves the switch and shares the fallback label with any value outside the
        // enumeration.
        case MagicSchool::None: break;
    }
    return "S2_None";
}

// May be called again: a part is looked up or made only while its reference is empty, so existing
// ones survive. Only the beams are bound anew on every call.
void CombatMagicFieldVisuals::EnsurePersistent(const CombatPrefabCatalogSO* catalog, engine::GameObject* effectsRoot,
                                               engine::GameObject* worldOverlayRoot,
                                               std::shared_ptr<engine::Material> lineMaterial) {
    _overdriveBeams.Bind(effectsRoot, std::move(lineMaterial));
    if (catalog != nullptr) {
        if (!magicFieldBar) magicFieldBar = InstantiateWith<MagicFieldParticleBar>(catalog->magicFieldViewPrefab, effectsRoot);
        if (!leftOrbWell) leftOrbWell = InstantiateWith<OrbGravityWellVFX>(catalog->orbWellViewPrefab, effectsRoot);
        if (!rightOrbWell) rightOrbWell = InstantiateWith<OrbGravityWellVFX>(catalog->orbWellViewPrefab, effectsRoot);
        if (!motionInkTrail)
            motionInkTrail = InstantiateWith<MotionInkTrailVFX>(catalog->vfxMotionInkTrailPrefab, worldOverlayRoot);
    }
    if (!heroDureView && effectsRoot != nullptr) {
        // An existing child of this name is reused before a new one is made, which avoids a second
        // hero under the same root.
        engine::GameObject* holder = effectsRoot->FindChild("HeroDureView");
        if (holder == nullptr) holder = engine::GameObject::Create("HeroDureView", effectsRoot);
        HeroDureView* hero = holder->GetComponent<HeroDureView>();
        heroDureView = hero != nullptr ? hero : holder->AddComponent<HeroDureView>();
    }
    if (!glintvaneStringVfx) {
        if (MagicFieldParticleBar* bar = magicFieldBar.Get()) {
            // The bar's own string is preferred, then one found among the children of its object.
            // A separate string is made further down only when both searches fail.
            glintvaneStringVfx = bar->SlingStringVfx() != nullptr
                                     ? bar->SlingStringVfx()
                                     : bar->GetGameObject()->GetComponentInChildren<GlintvaneStringVFX>(true);
        }
    }
    if (GlintvaneStringVFX* str = glintvaneStringVfx.Get()) {
        MagicFieldParticleBar* bar = magicFieldBar.Get();
        // The string counts as external unless the bar itself refers to it, so one merely found
        // among the bar's children is still stepped by this class.
        _usesExternalSlingStringVfx = bar == nullptr || bar->SlingStringVfx() != str;
        return;
    }
    if (effectsRoot == nullptr) return;
    engine::GameObject* holder = effectsRoot->FindChild("GlintvaneStringVFX");
    if (holder == nullptr) holder = engine::GameObject::Create("GlintvaneStringVFX", effectsRoot);
    GlintvaneStringVFX* str = holder->GetComponent<GlintvaneStringVFX>();
    if (str == nullptr) str = holder->AddComponent<GlintvaneStringVFX>();
    glintvaneStringVfx = str;
    _usesExternalSlingStringVfx = true;
}

void CombatMagicFieldVisuals::Initialize(const SpriteRegistrySO* sprites, int32_t school, int32_t maxMana,
                                         int32_t initialMana, bool skipIntro, int32_t leftOrbs, int32_t rightOrbs) {
    if (MagicFieldParticleBar* bar = magicFieldBar.Get()) {
        // Automatic stepping is switched off here and for the string, wells and ink below, because
        // the step methods of this class advance them; leaving it on would give them a second
        // source of steps.
        bar->SetAutoStep(false);
        // The bar takes a school from 1 to 3 only, so 0 becomes 1 and 5 becomes 3. The other parts
        // receive the value unchanged.
        bar->Initialize(maxMana, initialMana, std::clamp(school, 1, 3), skipIntro);
        // Asked after the bar's Initialize: a string the bar holds by now replaces the one found
        // earlier, and the external flag is cleared with it.
        if (GlintvaneStringVFX* own = bar->SlingStringVfx()) {
            glintvaneStringVfx = own;
            _usesExternalSlingStringVfx = false;
        }
    }
    if (GlintvaneStringVFX* str = glintvaneStringVfx.Get()) {
        str->SetAutoStep(false);
        str->SetSchool(school);
        str->SetMana(initialMana, maxMana);
        str->CancelPull();
        // Only an external string needs its anchors and visibility set from here, and only then is
        // the bar's flat beam hidden.
        if (_usesExternalSlingStringVfx) {
            str->SetPylonAnchors(LeftAnchor, RightAnchor);
            str->SetVisible(true);
            SuppressLegacyFlatBeam(true);
        }
    }
    if (HeroDureView* hero = heroDureView.Get()) hero->Initialize(sprites, static_cast<MagicSchool>(school));
    if (OrbGravityWellVFX* well = leftOrbWell.Get()) {
        well->SetAutoStep(false);
        // The first argument tells the wells apart: false for the left side, true for the right.
        well->Initialize(false, leftOrbs);
    }
    if (OrbGravityWellVFX* well = rightOrbWell.Get()) {
        well->SetAutoStep(false);
        well->Initialize(true, rightOrbs);
    }
    if (MotionInkTrailVFX* ink = motionInkTrail.Get()) {
        ink->SetAutoStep(false);
        ink->SetSchoolTint(school);
        ink->Clear();
    }
}

void CombatMagicFieldVisuals::StepBarAndString(bool hasMana, float availableMana, float maxMana) {
    if (MagicFieldParticleBar* bar = magicFieldBar.Get()) {
        // Without mana figures the last amount stays on show, but the bar still takes its step.
        if (hasMana) bar->SetMana(FloorMana(availableMana));
        bar->StepTick();
    }
    GlintvaneStringVFX* str = glintvaneStringVfx.Get();
    // A string that belongs to the bar is not stepped here, only an external one.
    if (str == nullptr || !_usesExternalSlingStringVfx) return;
    str->SetVisible(true);
    if (hasMana) str->SetMana(FloorMana(availableMana), RoundMana(maxMana));
    str->StepTick();
    // Repeated on every tick, so the beam and particles go off again if something enabled them in
    // between.
    SuppressLegacyFlatBeam(true);
}

void CombatMagicFieldVisuals::StepHero() {
    if (HeroDureView* hero = heroDureView.Get()) hero->StepTick();
}

void CombatMagicFieldVisuals::StepWells() {
    if (OrbGravityWellVFX* well = leftOrbWell.Get()) well->StepTick();
    if (OrbGravityWellVFX* well = rightOrbWell.Get()) well->StepTick();
}

void CombatMagicFieldVisuals::AdvanceInk(float scaledDeltaSeconds) {
    MotionInkTrailVFX* ink = motionInkTrail.Get();
    if (ink == nullptr) return;
    // Collects frame time and spends it in fixed steps, which keeps the ink's speed independent of
    // the frame rate. A delta of two and a half steps runs two ticks and carries the half over to
    // the next call.
    _inkStepAccum += scaledDeltaSeconds;
    while (_inkStepAccum >= InkStepSeconds) {
        _inkStepAccum -= InkStepSeconds;
        ink->StepTick();
    }
}

void CombatMagicFieldVisuals::SuppressLegacyFlatBeam(bool stringVisible) {
    MagicFieldParticleBar* bar = magicFieldBar.Get();
    if (!_usesExternalSlingStringVfx || bar == nullptr || !glintvaneStringVfx) return;
    // A string of its own replaces the bar's flat beam and mana particles.
    if (engine::SpriteRenderer* beam = bar->beamRenderer.Get()) beam->SetEnabled(false);
    // The bar's particles are hidden only while the string is visible, as the string is given the
    // mana figures too.
    if (stringVisible)
        if (engine::MeshRenderer* particles = bar->particleMeshDrawer.Get()) particles->SetEnabled(false);
}

void CombatMagicFieldVisuals::ResetForTeardown() {
    if (MotionInkTrailVFX* ink = motionInkTrail.Get()) ink->Clear();
    CancelPull();
    if (HeroDureView* hero = heroDureView.Get()) hero->ResetToIdle();
    // Also ends the running stream and hides the beams, so no channel state carries over into the
    // next battle.
    ForgetChannel();
    _orbTouchActive = false;
}

void CombatMagicFieldVisuals::CancelPull() {
    if (GlintvaneStringVFX* str = glintvaneStringVfx.Get()) str->CancelPull();
}

// ---- sling ------------------------------------------------------------------------------------

void CombatMagicFieldVisuals::SlingDragBegan(engine::Vec2 startRefPx, bool inOrbZone) {
    // Remembered until the drag ends, because SlingDragEnded is not told where the touch began.
    _orbTouchActive = inOrbZone;
    if (inOrbZone) return;
    const engine::Vec2 pocket = MuzzleCalibration::ClampSlingPocketWorld(startRefPx);
    if (GlintvaneStringVFX* str = glintvaneStringVfx.Get()) str->BeginPull(pocket);
    if (HeroDureView* hero = heroDureView.Get()) hero->SetPulling(true, pocket);
}

void CombatMagicFieldVisuals::SlingDragUpdated(engine::Vec2 current, engine::Vec2 start, bool inOrbZone,
                                               bool isChanneling, float beamY) {
    if (inOrbZone) return;
    GlintvaneStringVFX* str = glintvaneStringVfx.Get();
    engine::Vec2 origin;
    if (isChanneling) {
        // During a channel the pocket stays pinned to the channel's origin and the string points
        // along its last angle; finger movement does not shift either. The finger's position
        // serves only when no origin is stored.
        origin = _hasActiveChannelOrigin ? _activeChannelOriginWorld : MuzzleCalibration::ClampSlingPocketWorld(current);
        if (str != nullptr) str->UpdatePull(origin, AimOf(_lastChannelAngleDeg));
    } else {
        const DragPose pose = ResolveDragPose(current, start, beamY);
        origin = pose.Origin;
        // An aim preview passes direction and tension on, while a plain pull passes a zero
        // direction and just moves the pocket.
        if (str != nullptr && pose.AimPreview)
            str->UpdateAimPreview(pose.Origin, pose.Aim, pose.Tension);
        else if (str != nullptr)
            str->UpdatePull(pose.Origin, engine::Vec2());
    }
    if (HeroDureView* hero = heroDureView.Get()) hero->SetPulling(true, origin);
}

void CombatMagicFieldVisuals::SlingDragEnded(bool didFire, engine::Vec2 launchOriginRefPx, float angleDeg) {
    // Read before it is cleared, since the choice below depends on it. A touch that began in the
    // orb zone cancels the pull even when it fired, yet the hero still plays the flourish.
    const bool wasOrb = _orbTouchActive;
    _orbTouchActive = false;
    if (GlintvaneStringVFX* str = glintvaneStringVfx.Get()) {
        if (didFire && !wasOrb)
            str->ReleasePull(AimOf(angleDeg));
        else
            str->CancelPull();
    }
    if (HeroDureView* hero = heroDureView.Get()) {
        hero->SetPulling(false, launchOriginRefPx);
        if (didFire) hero->TriggerCastFlourish(launchOriginRefPx, SlingReleaseFlourishTicks);
    }
}

// ---- channel ----------------------------------------------------------------------------------

engine::Vec2 CombatMagicFieldVisuals::ResolveActiveChannelPocketWorld(float fallbackXNorm, float fallbackYNorm) const {
    // The stored origin wins over the passed position, which counts only when no channel is active
    // and is then scaled and clamped.
    if (_hasActiveChannelOrigin) return _activeChannelOriginWorld;
    return MuzzleCalibration::ClampSlingPocketWorld({fallbackXNorm * RefW, fallbackYNorm * RefH});
}

void CombatMagicFieldVisuals::ChannelStarted(MagicSchool school, float xNorm, float yNorm, float intensity,
                                             bool hasAngle, float angleDeg, bool isElemental,
                                             CombatViewPoolManager* pool) {
    _activeChannelOriginWorld = MuzzleCalibration::ClampSlingPocketWorld({xNorm * RefW, yNorm * RefH});
    _hasActiveChannelOrigin = true;
    // Without an angle the previous one stays in force, even if it came from an earlier channel.
    if (hasAngle) _lastChannelAngleDeg = angleDeg;
    if (GlintvaneStringVFX* str = glintvaneStringVfx.Get()) str->UpdatePull(_activeChannelOriginWorld, AimOf(_lastChannelAngleDeg));
    // A school that does not stream gets only the string pull: no stream is started and no debug
    // shot recorded.
    if (!ChannelsStream(school)) return;
    // One stream at a time: a new channel never leaves the old one spawning.
    if (NapalmVFX* old = _activeNapalmVfx.Get()) old->EndSpawn();
    // Cleared before the pool is asked, so a missing pool leaves no reference to the old stream
    // behind.
    _activeNapalmVfx = nullptr;
    // Ice has its own stream type; every other school that gets this far uses the fire stream.
    const auto type = school == MagicSchool::Ice ? NapalmVFX::StreamType::Ice : NapalmVFX::StreamType::Fire;
    if (pool != nullptr)
        _activeNapalmVfx = pool->BeginNapalmVisual(type, _activeChannelOriginWorld, intensity, _lastChannelAngleDeg, isElemental);
    if (MuzzleCalibration::DebugDraw)
        MuzzleCalibration::RecordShot(SecondSpellShotLabel(school), _activeChannelOriginWorld, _lastChannelAngleDeg,
                                      VfxMeshUtility::GetMagicSchoolColor(static_cast<int32_t>(school), 1.f));
}

// Moves string, hero and stream to the same pocket, so they stay joined while the channel runs.
void CombatMagicFieldVisuals::ChannelUpdated(float xNorm, float yNorm, float intensity, bool hasAngle, float angleDeg) {
    if (hasAngle) _lastChannelAngleDeg = angleDeg;
    const engine::Vec2 pocket = ResolveActiveChannelPocketWorld(xNorm, yNorm);
    if (GlintvaneStringVFX* str = glintvaneStringVfx.Get()) str->UpdatePull(pocket, AimOf(_lastChannelAngleDeg));
    if (HeroDureView* hero = heroDureView.Get()) hero->SetPulling(true, pocket);
    // A stream that is no longer active is left alone, even though the reference may still
    // resolve.
    if (NapalmVFX* stream = _activeNapalmVfx.Get(); stream != nullptr && stream->IsActive()) {
        stream->SetOrigin(pocket);
        stream->UpdateAim(intensity, _lastChannelAngleDeg);
    }
}

void CombatMagicFieldVisuals::InputSecondSpellChannel(float xNorm, float yNorm, float angleDeg, float powerSpeed) {
    // Stored as well as applied, so the next drag update aims the string along this angle. Beyond
    // that only the stream is changed here, not the string or the hero.
    _lastChannelAngleDeg = angleDeg;
    if (NapalmVFX* stream = _activeNapalmVfx.Get(); stream != nullptr && stream->IsActive()) {
        stream->SetOrigin(ResolveActiveChannelPocketWorld(xNorm, yNorm));
        stream->UpdateAim(powerSpeed, angleDeg);
    }
}

void CombatMagicFieldVisuals::ChannelEnded(bool fingerStillOnSling) {
    ForgetChannel();
    // With the finger still down the drag goes on, so string and hero keep their pull and only the
    // channel ends.
    if (fingerStillOnSling) return;
    CancelPull();
    // ForgetChannel clears the flag but not the stored point, so the hero is still released at the
    // channel's last pocket.
    if (HeroDureView* hero = heroDureView.Get()) hero->SetPulling(false, _activeChannelOriginWorld);
}

void CombatMagicFieldVisuals::ForgetChannel() {
    _hasActiveChannelOrigin = false;
    // The stream's live particles finish on their own; the pool takes it back once drained.
    if (NapalmVFX* stream = _activeNapalmVfx.Get()) stream->EndSpawn();
    _activeNapalmVfx = nullptr;
    HideSpiritOverdriveBeams();
}

// Beams start at the channel's origin if there is one, else at the pocket of a pulled string, else
// at the sling's rest point.
engine::Vec2 CombatMagicFieldVisuals::OverdriveOrigin() const {
    if (_hasActiveChannelOrigin) return _activeChannelOriginWorld;
    if (IsStringPulling()) return PocketOrRest();
    return SlingRest;
}

void CombatMagicFieldVisuals::UpdateSpiritOverdriveBeams(const WorldModel* world, const CombatViewMirror& mirror,
                                                         float timeSeconds) {
    if (world == nullptr) {
        HideSpiritOverdriveBeams();
        return;
    }
    const engine::Vec2 origin = OverdriveOrigin();
    // Counts only the liches, not the summoners passed over, so beam slots stay contiguous. Two
    // liches among five summoners take slots 0 and 1, and HideFrom(2) hides the rest.
    int32_t k = 0;
    for (const auto& summoner : world->Summoners) {
        const BaseModel* model = summoner.get();
        // Exactly a lich: the other summoned figures get no beam.
        if (model == nullptr || !model->IsActive || model->IsDestroyed ||
            !mirror.IsOfKind(*model, CombatViewMirror::ModelKind::Lich))
            continue;
        engine::Vec2 target;
        // The view's position and height are preferred, so the beam meets the figure where it is
        // drawn. Without a view the target comes from the model, scaled to the field and at 1.5 px
        // per dp.
        if (const EntityViewBase* view = mirror.ViewFor(model->Id)) {
            const engine::Vec3 p = view->GetTransform()->Position();
            target = SpiritOverdriveBeams::TargetBelow({p.x, p.y}, view->LogicalHeight());
        } else {
            target = SpiritOverdriveBeams::TargetBelow({model->X * RefW, model->Y * RefH}, model->HeightDp * 1.5f);
        }
        k += 1;
        SpiritOverdriveBeams::ComputePoints(origin, target, k, timeSeconds, _beamPoints);
        // When a beam cannot be shown the loop stops, and the remaining liches get none in this
        // pass.
        if (!_overdriveBeams.Show(k - 1, _beamPoints)) break;
    }
    _overdriveBeams.HideFrom(k);
}

engine::Vec2 CombatMagicFieldVisuals::PocketOrRest() const {
    const GlintvaneStringVFX* str = glintvaneStringVfx.Get();
    return str != nullptr ? str->GetLaunchPocketWorldPos() : SlingRest;
}

bool CombatMagicFieldVisuals::IsStringPulling() const {
    const GlintvaneStringVFX* str = glintvaneStringVfx.Get();
    return str != nullptr && str->IsPulling();
}

// ---- ink --------------------------------------------------------------------------------------

void CombatMagicFieldVisuals::InkStrokeStarted(engine::Vec2 normPos, bool inkOn) {
    MotionInkTrailVFX* ink = motionInkTrail.Get();
    if (ink == nullptr || !inkOn) return;
    // Kept beyond the stroke, because the bloom for a recognised rune appears at the last inked
    // point. It does not move while ink is off.
    _lastInkWorldPos = {normPos.x * RefW, normPos.y * RefH};
    ink->BeginStroke(_lastInkWorldPos);
}

void CombatMagicFieldVisuals::InkStrokePointAdded(engine::Vec2 normPos, bool inkOn) {
    MotionInkTrailVFX* ink = motionInkTrail.Get();
    if (ink == nullptr || !inkOn) return;
    _lastInkWorldPos = {normPos.x * RefW, normPos.y * RefH};
    ink->AddPoint(_lastInkWorldPos);
}

void CombatMagicFieldVisuals::InkStrokeConfidenceUpdated(float confidence01, bool inkOn) {
    if (MotionInkTrailVFX* ink = motionInkTrail.Get(); ink != nullptr && inkOn) ink->SetMatchFeedback(confidence01);
}

// Takes no ink switch: any stroke that ends fizzles or succeeds. The bloom needs only the pool, so
// it appears even without an ink trail.
void CombatMagicFieldVisuals::InkStrokeEnded(bool recognized, int32_t school, CombatViewPoolManager* pool) {
    MotionInkTrailVFX* ink = motionInkTrail.Get();
    if (!recognized) {
        if (ink != nullptr) ink->TriggerFizzle();
        return;
    }
    if (ink != nullptr) ink->TriggerMatchSuccess();
    if (pool != nullptr) pool->SpawnBloom(_lastInkWorldPos, school, RuneBloomScale);
}

// ---- world events -----------------------------------------------------------------------------

void CombatMagicFieldVisuals::ManaChanged(float available, float max) {
    if (MagicFieldParticleBar* bar = magicFieldBar.Get()) {
        // The maximum goes in first, so that the amount is set against the new limit and not the
        // old one.
        bar->ConfigureMaxMana(RoundMana(max));
        bar->SetMana(FloorMana(available));
    }
    // Reaches the string directly whether or not it belongs to the bar, unlike the per-tick
    // update, which serves only an external one.
    if (GlintvaneStringVFX* str = glintvaneStringVfx.Get()) str->SetMana(FloorMana(available), RoundMana(max));
}

void CombatMagicFieldVisuals::OrbsChanged(int32_t leftCount, int32_t rightCount) {
    if (OrbGravityWellVFX* well = leftOrbWell.Get()) well->SetVisibleOrbs(leftCount);
    if (OrbGravityWellVFX* well = rightOrbWell.Get()) well->SetVisibleOrbs(rightCount);
}

// Recolours the lasting parts only. A stream already running keeps the type it was started with.
void CombatMagicFieldVisuals::SchoolSwitched(int32_t newSchool) {
    if (MagicFieldParticleBar* bar = magicFieldBar.Get()) bar->SetSchool(newSchool);
    if (GlintvaneStringVFX* str = glintvaneStringVfx.Get()) str->SetSchool(newSchool);
    if (MotionInkTrailVFX* ink = motionInkTrail.Get()) ink->SetSchoolTint(newSchool);
    if (HeroDureView* hero = heroDureView.Get()) hero->SetSchool(static_cast<MagicSchool>(newSchool), false);
}

void CombatMagicFieldVisuals::PylonPulse(bool isRightSide) {
    // The string pulses only when there is no bar, so one event does not set off both.
    if (MagicFieldParticleBar* bar = magicFieldBar.Get())
        bar->TriggerPylonPulse(isRightSide);
    else if (GlintvaneStringVFX* str = glintvaneStringVfx.Get())
        str->TriggerPylonPulse(isRightSide);
}

}  // namespace gv

namespace gv {

void CombatMagicFieldVisuals::CastFlourish(engine::Vec2 castWorldPos, int32_t durationTicks) {
    // Plays the flourish without touching the string or the pull state, unlike the one at the end
    // of a drag.
    if (HeroDureView* hero = heroDureView.Get()) hero->TriggerCastFlourish(castWorldPos, durationTicks);
}

void CombatMagicFieldVisuals::VictoryCheer() {
    if (HeroDureView* hero = heroDureView.Get()) hero->TriggerVictoryCheer();
}

}  // namespace gv
