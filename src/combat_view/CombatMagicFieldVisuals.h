#pragma once
// The magic field at the bottom of a battle as the combat driver shows it: the mana bar with its
// pylons, the energy string the player pulls like a sling, the hero standing at it, the two orb
// wells, the ink of a rune being drawn and the channelled second spell (a fire or ice stream
// from the sling pocket, or the Death school's beams to every lich). They outlive battles (each battle start initialises them again, teardown
// resets them) and are stepped by the battle tick, never by themselves. The driver turns the
// battle input, the rune recogniser and the channel events into the calls made here.
#include <cstdint>
#include <memory>
#include <string>

#include "combat_view/SpiritOverdriveBeams.h"
#include "engine/core/MathTypes.h"
#include "core/Enums.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Material;
}

namespace gv {

struct CombatPrefabCatalogSO;
class MagicFieldParticleBar;
class OrbGravityWellVFX;
class MotionInkTrailVFX;
class GlintvaneStringVFX;
class HeroDureView;
class SpriteRegistrySO;
class NapalmVFX;
class CombatViewPoolManager;
class CombatViewMirror;
class WorldModel;

class CombatMagicFieldVisuals {
public:
    static constexpr engine::Vec2 SlingRest{240.f, 91.f};
    static constexpr engine::Vec2 LeftAnchor{96.f, 91.f};
    static constexpr engine::Vec2 RightAnchor{384.f, 91.f};
    static constexpr float AimAboveStartPx = 8.f;
    static constexpr float FullTensionPx = 110.f;
    static constexpr float InkStepSeconds = 1.f / 60.f;
    static constexpr int32_t SlingReleaseFlourishTicks = 18;

    // Where the string goes while the sling is dragged: an aim preview from the beam line once
    // the pointer is more than 8 px above its start (a flick being aimed), else the pocket
    // follows the (clamped) finger.
    struct DragPose {
        bool AimPreview = false;
        engine::Vec2 Origin;
        engine::Vec2 Aim;
        float Tension = 0.f;
    };
    static DragPose ResolveDragPose(engine::Vec2 currentRefPx, engine::Vec2 startRefPx, float beamY);
    static engine::Vec2 AimOf(float angleDeg);
    // The debug shot label of a channel: "S2_" and the school's name.
    static std::string SecondSpellShotLabel(MagicSchool school);
    // Only the Fire and Ice schools channel a stream; Ice streams ice, anything else fire.
    static bool ChannelsStream(MagicSchool school) { return school == MagicSchool::Fire || school == MagicSchool::Ice; }
    static constexpr float RuneBloomScale = 1.45f;

    // Set in the scene, or made from the catalog at battle start.
    engine::Ref<MagicFieldParticleBar> magicFieldBar;
    engine::Ref<OrbGravityWellVFX> leftOrbWell;
    engine::Ref<OrbGravityWellVFX> rightOrbWell;
    engine::Ref<MotionInkTrailVFX> motionInkTrail;
    engine::Ref<GlintvaneStringVFX> glintvaneStringVfx;
    engine::Ref<HeroDureView> heroDureView;

    bool UsesExternalSlingString() const { return _usesExternalSlingStringVfx; }
    bool OrbTouchActive() const { return _orbTouchActive; }
    bool HasChannelOrigin() const { return _hasActiveChannelOrigin; }
    engine::Vec2 ChannelOrigin() const { return _activeChannelOriginWorld; }
    float LastChannelAngleDeg() const { return _lastChannelAngleDeg; }
    engine::Vec2 LastInkWorldPos() const { return _lastInkWorldPos; }

    NapalmVFX* ActiveStream() const { return _activeNapalmVfx.Get(); }
    const SpiritOverdriveBeams& OverdriveBeams() const { return _overdriveBeams; }

    // The beams are made under the effects root with the driver's runtime line material.
    void EnsurePersistent(const CombatPrefabCatalogSO* catalog, engine::GameObject* effectsRoot,
                          engine::GameObject* worldOverlayRoot, std::shared_ptr<engine::Material> lineMaterial);
    void Initialize(const SpriteRegistrySO* sprites, int32_t school, int32_t maxMana, int32_t initialMana,
                    bool skipIntro, int32_t leftOrbs, int32_t rightOrbs);
    // One battle tick of the bar and the string, of the hero, then of the wells (the driver orders them).
    void StepBarAndString(bool hasMana, float availableMana, float maxMana);
    void StepHero();
    void StepWells();
    // Whole 1/60 s steps of the ink from the frame's scaled time.
    void AdvanceInk(float scaledDeltaSeconds);
    void SuppressLegacyFlatBeam(bool stringVisible);
    // Teardown: nothing shown stays pulled, drawn or aimed.
    void ResetForTeardown();
    void CancelPull();

    void SlingDragBegan(engine::Vec2 startRefPx, bool inOrbZone);
    void SlingDragUpdated(engine::Vec2 currentRefPx, engine::Vec2 startRefPx, bool inOrbZone, bool isChanneling,
                          float beamY);
    void SlingDragEnded(bool didFire, engine::Vec2 launchOriginRefPx, float angleDeg);

    // The channel's pocket: where it started, else the clamped fallback.
    engine::Vec2 ResolveActiveChannelPocketWorld(float fallbackXNorm, float fallbackYNorm) const;
    // A channel's start pulls the string to its origin along its angle; a Fire or Ice channel
    // (re)starts its stream there from the pool (none without one).
    void ChannelStarted(MagicSchool school, float xNorm, float yNorm, float intensity, bool hasAngle, float angleDeg,
                        bool isElemental, CombatViewPoolManager* pool);
    void ChannelUpdated(float xNorm, float yNorm, float intensity, bool hasAngle, float angleDeg);
    // The input's own report of the pull, every frame of it.
    void InputSecondSpellChannel(float xNorm, float yNorm, float angleDeg, float powerSpeed);
    void ChannelEnded(bool fingerStillOnSling);
    // A battle's end: no channel origin, the stream stops spawning and is forgotten, no beams.
    void ForgetChannel();
    // Every tick: the beams from the channel's pocket to every lich while a Death channel runs
    // (world given), else none (world null). The mirror gives the liches' views.
    void UpdateSpiritOverdriveBeams(const WorldModel* world, const CombatViewMirror& mirror, float timeSeconds);
    void HideSpiritOverdriveBeams() { _overdriveBeams.HideAll(); }
    // Where the beams start: the channel's origin, else the pulled pocket, else the rest point.
    engine::Vec2 OverdriveOrigin() const;
    // The pocket of the string, or the rest point without one.
    engine::Vec2 PocketOrRest() const;
    bool IsStringPulling() const;

    void InkStrokeStarted(engine::Vec2 normPos, bool inkOn);
    void InkStrokePointAdded(engine::Vec2 normPos, bool inkOn);
    void InkStrokeConfidenceUpdated(float confidence01, bool inkOn);
    // A recognised rune also blooms in the school's colour where its ink last stood.
    void InkStrokeEnded(bool recognized, int32_t school, CombatViewPoolManager* pool);

    void ManaChanged(float available, float max);
    void OrbsChanged(int32_t leftCount, int32_t rightCount);
    void SchoolSwitched(int32_t newSchool);
    void PylonPulse(bool isRightSide);
    // The hero's cast pose toward a cast or an orb throw, and her cheer at a won battle.
    void CastFlourish(engine::Vec2 castWorldPos, int32_t durationTicks);
    void VictoryCheer();

private:
    bool _usesExternalSlingStringVfx = false;
    bool _orbTouchActive = false;
    bool _hasActiveChannelOrigin = false;
    engine::Vec2 _activeChannelOriginWorld;
    float _lastChannelAngleDeg = 90.f;
    engine::Vec2 _lastInkWorldPos;
    float _inkStepAccum = 0.f;
    engine::Ref<NapalmVFX> _activeNapalmVfx;
    SpiritOverdriveBeams _overdriveBeams;
    SpiritOverdriveBeams::Points _beamPoints{};
};

}  // namespace gv
