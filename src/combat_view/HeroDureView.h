#pragma once
// Dure, the hero at the sling: one scene component per battle with a body, glowing eyes and a
// ground shadow. A small pose machine (idle, pulling the sling, casting, victory) is driven by the
// sling and cast events; she leans toward what she aims at, turns to face it with a little
// hysteresis, and her eyes and rim take the colour of the active school. With pose clips she plays
// them; with no art at all she is drawn from a procedural hood and a pair of eyes.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "combat_view/SpriteImageCache.h"
#include "core/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace gv {

class ContactShadowBinder;
class SpriteRegistrySO;

enum class DurePoseState : int { Idle = 0, Pulling = 1, Casting = 2, Victory = 3 };

// The height, size and sideways anchor of the body in a pose, and the shadow's height factor.
struct DurePoseTransform {
    float heightOffset = 0.f;
    float sizeFactor = 1.f;
    float anchorFraction = 0.f;
    float shadowHeight = 0.f;
};

class HeroDureView : public engine::Component {
public:
    static constexpr float AnchorWorldX = 240.f;
    static constexpr float AnchorWorldY = 50.f;
    static constexpr float DefaultSizePx = 70.f;
    static constexpr int LoopTicksPerFrame = 5;
    static constexpr float PullCanvasBoost = 1.08f;
    static constexpr float CastCanvasBoost = 1.71f;
    static constexpr float PullFootAnchorY = 0.457f;
    static constexpr float CastFootAnchorY = 0.452f;
    static constexpr float IdleAnchorOffsetX = 0.079f;
    static constexpr float PullAnchorOffsetX = 0.041f;
    static constexpr float CastAnchorOffsetX = 0.007f;
    static constexpr float VictoryAnchorOffsetX = 0.037f;
    static constexpr engine::Color EyeColorPyro{1.f, 0.831f, 0.278f, 1.f};
    static constexpr engine::Color EyeColorCryo{0.173f, 0.902f, 1.f, 1.f};
    static constexpr engine::Color EyeColorSpirit{0.753f, 0.518f, 0.988f, 1.f};

    // Set on the scene object (any may stay empty: they are found or made on initialisation).
    engine::Ref<engine::SpriteRenderer> bodyRenderer;
    engine::Ref<engine::SpriteRenderer> glowingEyesRenderer;
    engine::Ref<ContactShadowBinder> contactShadow;
    std::string sortingLayerName = "Effects";
    int baseSortingOrder = -2;
    float heroSizePx = DefaultSizePx;

    // --- Pure rules -----------------------------------------------------------------------------
    static engine::Color EyeColorFor(MagicSchool school);
    static int FlourishLength(int durationTicks, bool hasCastClip);
    // Lean target (offset x, tilt degrees) for a pose.
    static engine::Vec2 LeanTarget(DurePoseState pose, float targetX, int tickCounter, bool hasVictoryClip);
    static bool MirrorFor(DurePoseState pose, bool wasMirrored, float targetX);
    static float EyeGlow(DurePoseState pose, int tickCounter);
    static engine::Color EyeTint(engine::Color eye, float glow);
    static int ClipFrame(DurePoseState pose, int frames, int poseTickCounter, int flourishTicks, int durationTicks);
    static DurePoseTransform PoseTransform(DurePoseState pose, bool hasClip, int tickCounter, int poseTickCounter,
                                           int flourishTicks, int durationTicks, float sizePx);

    // --- Fallback art ---------------------------------------------------------------------------
    static const std::shared_ptr<engine::Sprite>& GetOrCreateFallbackHoodSprite();
    static const std::shared_ptr<engine::Sprite>& GetOrCreateFallbackEyesSprite();
    // RGBA of the 128 x 128 hood at column c, row r (rows from the bottom).
    static std::array<uint8_t, 4> HoodPixel(int column, int row);
    // Alpha of the 64 x 64 eyes at column c, row r.
    static uint8_t EyesAlpha(int column, int row);

    // --- Driver operations ----------------------------------------------------------------------
    void Initialize(const SpriteRegistrySO* registry, MagicSchool initialSchool);
    void SetSchool(MagicSchool school, bool immediate);
    void SetPulling(bool pulling, engine::Vec2 pocketWorldPos);
    void TriggerCastFlourish(engine::Vec2 castWorldPos, int durationTicks);
    void TriggerVictoryCheer();
    void ResetToIdle();
    void StepTick();
    engine::Vec2 GetWandFocusWorldPos() const;

    // --- Read-outs ------------------------------------------------------------------------------
    DurePoseState CurrentPose() const { return _pose; }
    MagicSchool ActiveSchool() const { return _activeSchool; }
    engine::Vec2 AnchorPosition() const { return {AnchorWorldX, AnchorWorldY}; }
    engine::SpriteRenderer* BodyRenderer() const { return bodyRenderer.Get(); }
    bool IsUsingHdMultiFrame() const { return HasAnyPoseAnimClip(); }
    bool IsCurrentPoseMultiFrame() const { return HasPoseAnimClip(_pose); }
    bool HasAllPoseAnimClips() const;
    bool HasPoseAnimClip(DurePoseState pose) const;
    bool HasAnyPoseAnimClip() const;
    bool IsUsingProceduralFallback() const { return _usingProceduralFallback; }
    bool IsFlippedLeft() const { return _isFlippedLeft; }
    engine::Vec2 Lean() const { return {_currentLeanX, _currentLeanAngle}; }
    engine::Color CurrentEyeColor() const { return _currentEyeColor; }
    int FlourishTicksLeft() const { return _castFlourishTicks; }
    int FlourishDuration() const { return _castDurationTicks; }

private:
    void EnsureRenderers();
    void ChangePose(DurePoseState pose);
    void ApplyPoseFrame();
    void ApplyEyeTint();
    void ApplyVisualTransform();
    const SpriteImageCache::SpriteList* PoseClip(DurePoseState pose) const;

    std::vector<std::shared_ptr<engine::Sprite>> _poseFrames;
    std::array<const SpriteImageCache::SpriteList*, 4> _poseAnimClips{};
    bool _usingProceduralFallback = false;
    MagicSchool _activeSchool = MagicSchool::Fire;
    DurePoseState _pose = DurePoseState::Idle;
    int _tickCounter = 0;
    int _poseTickCounter = 0;
    int _castFlourishTicks = 0;
    int _castDurationTicks = 18;
    bool _isPulling = false;
    bool _isFlippedLeft = false;
    engine::Vec2 _pullTargetWorld{240.f, 91.f};
    float _currentLeanX = 0.f;
    float _currentLeanAngle = 0.f;
    engine::Color _currentEyeColor = EyeColorPyro;
    engine::Color _targetEyeColor = EyeColorPyro;
    engine::MaterialPropertyBlock _bodyPropBlock;
};

}  // namespace gv
