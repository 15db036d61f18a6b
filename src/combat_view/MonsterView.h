#pragma once
// The pooled view of one creep: a walking or attacking monster of any archetype, or a whisp.
// It binds its art once by animation key (large multi-frame clips, a 2x2 sheet of still poses, or
// an animation set's clips; whisps take one sprite or loop by element), then mirrors the creep's
// direction, attack flag, slow and attack frame every tick. On top of the art it adds a small
// procedural motion (juice), keeps the feet of enlarged canvases on the ground, marks elites with
// a spinning rune ring, a crown and a rim light, and draws an enemy ice shield as a hex bubble.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "combat_view/EntityViewBase.h"
#include "combat_view/MonsterViewRules.h"
#include "combat_view/SpriteImageCache.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {

struct MonsterAnimCalibrationEntry;

class MonsterView : public EntityViewBase {
public:
    using Clip = SpriteImageCache::SpriteList;

    // Set on the template.
    MonsterArchetype archetype = MonsterArchetype::Simple;
    std::string monsterAnimKey = "orc_h";
    int walkFrameTicks = 4;
    int attackFrameTicks = 4;

    static constexpr int LargeClipFrameTicks = 5;

    // --- Binding --------------------------------------------------------------------------------
    void BindMonsterSet(const SpriteRegistrySO* registry, std::string_view animKey, MonsterArchetype monsterArchetype);
    void ConfigureWhisp(const SpriteRegistrySO* registry, ElementType element, bool isJoiningGroup);
    // The sprite key a whisp of that element shows.
    static std::string_view ResolveWhispSpriteKey(const SpriteRegistrySO* registry, ElementType element,
                                                  bool isJoiningGroup);

    // --- Per tick -------------------------------------------------------------------------------
    void SetAnimationState(AnimDirectionType direction, bool isAttacking, bool forceRestart, float slowFactor,
                           int simAnimIndex);
    void SetWorldTransform(float worldX, float worldY, float widthPx, float heightPx, float rotationDeg, bool flipX,
                           bool flipY) override;
    void StepAnimationTick() override;
    float GetAuraArchetypeOffsetY() override;
    void SetEliteAura(BossAuraTier tier, const SpriteRegistrySO* registry) override;
    void SetStatusEffects(bool burning, bool slowed, bool deadLandBuffed, bool shielded,
                          const SpriteRegistrySO* registry) override;
    void SetShieldRatio(float shieldNormalized, bool hasShield) override;
    void UpdateSortingOrder(float worldY) override;
    void LayoutChildVisuals() override;
    void ResetForPool() override;

    // --- Anchors --------------------------------------------------------------------------------
    engine::Vec2 GetStaffTipWorldPos() const;
    engine::Vec2 GetMeleeWeaponEdgeWorldPos() const;
    static engine::Vec2 GetDirectionVector(AnimDirectionType direction) {
        return MonsterViewRules::DirectionVector(direction);
    }

    // --- Read-outs ------------------------------------------------------------------------------
    MonsterArchetype Archetype() const { return archetype; }
    const std::string& MonsterAnimKey() const { return monsterAnimKey; }
    AnimDirectionType CurrentDirection() const { return _currentDir; }
    bool IsAttacking() const { return _isAttacking; }
    bool IsUsingHd2x2Sheet() const { return _useHd2x2Sheet; }
    bool IsUsingHdMultiFrame() const { return _useHdMultiFrame; }
    bool IsWhispMode() const { return _isWhispMode; }
    bool HasActiveClip() const { return _hasActiveClip; }
    int ActiveFrameTicks() const { return _activeFrameTicks; }
    float GetEffectiveHdMultiFrameCanvasBoost() const;
    float JuicePhase() const { return _juicePhase; }
    MonsterJuice CurrentJuice() const {
        return {_currentVisualOffsetX, _currentVisualOffsetY, _currentVisualTiltDeg, _currentUniformScalePulse,
                _currentShadowHeight};
    }
    float ShieldImpactPulse() const { return _shieldImpactPulse; }
    bool UsingShaderAuraRing() const { return _usingShaderAuraRing; }
    bool UsingShaderEnemyShield() const { return _usingShaderEnemyShield; }
    engine::SpriteRenderer* EliteCrownRenderer() const { return _eliteCrownRenderer.Get(); }
    // The clip a direction's slot holds (attack or walk) and whether it is drawn mirrored.
    const Clip* ClipFor(AnimDirectionType direction, bool attack) const;
    bool ClipMirrored(AnimDirectionType direction, bool attack) const;

    // --- Procedural art -------------------------------------------------------------------------
    static const std::shared_ptr<engine::Sprite>& GetOrCreateUnitQuadSprite();
    static const std::shared_ptr<engine::Sprite>& GetOrCreateProceduralCrownSprite(bool isAura2);
    // Pixel of the 64 x 64 crown at column c, row r (rows from the bottom).
    static Color32 ProceduralCrownPixel(int column, int row, bool isAura2);

protected:
    void SetUpWhenCreated() override;

private:
    void ClearBinding();
    bool TryBindLargeClips(const SpriteRegistrySO* registry, std::string_view key);
    void BindAs2x2(const Clip& poses);
    void Pose2x2Sheet(AnimDirectionType direction, bool attacking, int simIndex);
    void SeedJuicePhase(float factor);
    bool BodyMirrored() const;

    void ComputeProceduralJuice();
    void ApplyProceduralJuiceToMainRenderer();
    void ConfigureEliteRuneRingShader(BossAuraTier tier);
    void EnsureEliteCrownRenderer(BossAuraTier tier, const SpriteRegistrySO* registry);
    void LayoutEliteCrown();
    void ConfigureEnemyShieldShader(bool active);
    void UpdateEnemyShieldShaderProperties();
    void FitShieldBubble();

    // Binding.
    std::array<const Clip*, 4> _moveClips{};
    std::array<const Clip*, 4> _hitClips{};
    const Clip* _hd2x2Frames = nullptr;
    bool _useHd2x2Sheet = false;
    bool _useHdMultiFrame = false;
    std::array<bool, 4> _moveFlipX{};
    std::array<bool, 4> _hitFlipX{};
    bool _currentMultiFrameFlipX = false;
    float _hdMultiWalkCanvasBoost = 1.f;
    float _hdMultiHitCanvasBoost = 1.f;
    std::shared_ptr<MonsterAnimCalibrationEntry> _animCalibration;

    // Animation state.
    AnimDirectionType _currentDir = AnimDirectionType::Front;
    bool _isAttacking = false;
    bool _hasActiveClip = false;
    bool _isWhispMode = false;
    bool _isJoiningWhisp = false;
    bool _whispFacesLeftNative = false;
    bool _whispFlipX = false;
    int _activeFrameTicks = 4;
    int _lastSimAnimIndex = -1;
    ElementType _whispElement = ElementType::Neutral;
    AnimDirectionType _lastDirectionApplied = AnimDirectionType::Front;
    bool _lastAttackApplied = false;

    // Juice and looks.
    float _juicePhase = 0.f;
    float _currentVisualOffsetX = 0.f;
    float _currentVisualOffsetY = 0.f;
    float _currentVisualTiltDeg = 0.f;
    float _currentUniformScalePulse = 1.f;
    float _currentShadowHeight = 0.f;
    engine::Ref<engine::SpriteRenderer> _eliteCrownRenderer;
    engine::MaterialPropertyBlock _auraPropBlock;
    engine::MaterialPropertyBlock _shieldPropBlock;
    bool _usingShaderAuraRing = false;
    bool _usingShaderEnemyShield = false;
    float _shieldImpactPulse = 0.f;
    BossAuraTier _eliteTierInForce = BossAuraTier::None;
    // Resolved once per view, so the per-tick elite and shield calls stay free of look-ups.
    std::shared_ptr<engine::Material> _runeRingMaterial;
    std::shared_ptr<engine::Material> _hexShieldMaterial;
    bool _runeRingMaterialResolved = false;
    bool _hexShieldMaterialResolved = false;
    BossAuraTier _crownSpriteTier = BossAuraTier::None;
    const SpriteRegistrySO* _crownSpriteRegistry = nullptr;
};

}  // namespace gv
