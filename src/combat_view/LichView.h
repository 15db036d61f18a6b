#pragma once
// The pooled view of a lich familiar: a levitating caster of tier Normal, Medium or Boss whose
// size comes from its tier. Large idle and cast clips (or a 2x2 sheet, or an animation set's cast
// clips) follow the simulation's attack frame, with a short follow-through on the last two frames
// after a long cast; a slow bob with a pop when summoned, a teal rim that turns violet with the
// lich power channel with the power buff glow, and a wand tip from which its shots leave.
#include <array>
#include <memory>

#include "combat_view/EntityViewBase.h"
#include "combat_view/SpriteImageCache.h"

namespace gv {

struct MonsterAnimCalibrationEntry;
class LichPowerBuffVFX;

class LichView : public EntityViewBase {
public:
    using Clip = SpriteImageCache::SpriteList;

    static constexpr float BaseTier1SizePx = 64.5f;
    static constexpr int MultiFrameIdleTicks = 5;
    static constexpr int FollowThroughFrameTicks = 5;
    static constexpr int FollowThroughTicks = 10;
    static constexpr engine::Color FamiliarRimColor{0.369f, 0.918f, 0.831f, 1.f};
    static constexpr engine::Color PoweredRimColor{0.753f, 0.518f, 0.988f, 1.f};

    // Set on the template.
    engine::Ref<LichPowerBuffVFX> powerBuffVfx;
    LichTier currentTier = LichTier::Normal;
    int attackFrameTicks = 3;

    // --- Pure rules -----------------------------------------------------------------------------
    static float GetTierVisualScale(LichTier tier);
    static float GetHdMultiFrameCanvasBoost(LichTier tier);
    static float TierRimStrength(LichTier tier);
    static float TierSizePx(LichTier tier) { return BaseTier1SizePx * GetTierVisualScale(tier); }
    static const char* TierKeyPart(LichTier tier);
    // Frame of an L-frame cast clip at simulation frame f, or in the follow-through.
    static int CastFrame(int clipFrames, int simFrame, bool casting, int followThroughTicksLeft);
    static float PopScale(int popTicksLeft);
    static int Pose2x2(AnimDirectionType direction, int frame, int poses);
    static engine::Vec2 WandTipOffset(AnimDirectionType direction, float w, float h);

    // --- Driver operations ----------------------------------------------------------------------
    void ConfigureLich(const SpriteRegistrySO* registry, LichTier tier, float worldX, float worldY, float widthPx,
                       float heightPx);
    void SetDirection(AnimDirectionType direction, bool forceRestart);
    void SetAnimationFrame(int frameIndex, bool isAttacking);
    void SetAnimationFrame(int frameIndex) { SetAnimationFrame(frameIndex, frameIndex > 0); }
    void SetSpellPower(float spellPower01);
    void TriggerCastFlourish();
    engine::Vec2 GetWandTipWorldPos() const;

    void SetWorldTransform(float worldX, float worldY, float widthPx, float heightPx, float rotationDeg, bool flipX,
                           bool flipY) override;
    void StepAnimationTick() override;
    void UpdateSortingOrder(float worldY) override;
    void ResetForPool() override;

    // --- Read-outs ------------------------------------------------------------------------------
    LichPowerBuffVFX* PowerBuffVfx() const { return powerBuffVfx.Get(); }
    LichTier CurrentTier() const { return currentTier; }
    AnimDirectionType CurrentDirection() const { return _currentDir; }
    bool IsUsingHd2x2Sheet() const { return _useHd2x2Sheet; }
    bool IsUsingHdMultiFrame() const { return _useHdMultiFrame; }
    bool IsAttacking() const { return _isAttacking || _attackFollowThroughTicks > 0; }
    bool IsShowingHitClip() const { return IsAttacking(); }
    float GetEffectiveSpriteCanvasBoost() const;
    int FollowThroughTicksLeft() const { return _attackFollowThroughTicks; }
    float VisualScalePulse() const { return _visualScalePulse; }
    engine::Vec2 VisualOffset() const { return {_visualOffsetX, _visualOffsetY}; }
    float BobPhase() const { return _bobPhase; }
    float SpellPower() const { return _spellPower01; }
    const Clip* IdleClip() const { return _hdMultiIdleClip; }
    const Clip* CastClip() const { return _hdMultiHitClip; }

private:
    void ClearBinding();
    void BindSprites(const SpriteRegistrySO* registry);
    void BindAs2x2(const Clip& poses);
    void ShowPoseForFrame();
    void ApplyLargeClipState(bool forceRebind);
    void ApplyLevitationJuice();
    void ConfigurePowerBuff();

    std::array<const Clip*, 4> _hitClips{};
    const Clip* _hd2x2Frames = nullptr;
    bool _useHd2x2Sheet = false;
    const Clip* _hdMultiIdleClip = nullptr;
    const Clip* _hdMultiHitClip = nullptr;
    bool _useHdMultiFrame = false;
    std::shared_ptr<MonsterAnimCalibrationEntry> _animCalibration;
    float _hdMultiIdleCanvasBoost = 1.f;
    float _hdMultiHitCanvasBoost = 1.f;
    AnimDirectionType _currentDir = AnimDirectionType::Front;
    bool _hasActiveClip = false;
    bool _isAttacking = false;
    bool _activeMultiAttackMode = false;
    int _currentAnimFrame = 0;
    int _lastAttackSimFrame = -1;
    int _attackFollowThroughTicks = 0;
    int _multiIdleTickCounter = 0;
    float _bobPhase = 0.f;
    float _spellPower01 = 0.f;
    float _visualOffsetX = 0.f;
    float _visualOffsetY = 0.f;
    float _visualScalePulse = 1.f;
    int _spawnPopTicks = 0;
};

}  // namespace gv
