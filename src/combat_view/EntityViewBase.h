#pragma once
// The common base of every pooled view of a battle entity: a body sprite with an optional clip, a
// contact or plain shadow, health and shield bars, the elite aura ring, burn, frost and shield
// overlays, depth sorting, and the combat shader state (hit flash, frost and burn tint, dissolve,
// damage crack, rim light) written through one property block, with a sprite-colour fallback for
// bodies whose material lacks the combat-lit properties. The battle driver mirrors a model into
// the view every tick; the view keeps no reference to the model and steps only from that tick.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

#include "combat_view/ContactShadowProfile.h"
#include "core/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {
class GameObject;
class Material;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace gv {

class ContactShadowBinder;
class SpriteRegistrySO;
class SpriteSheetAnimator;

class EntityViewBase : public engine::Component {
public:
    static constexpr std::string_view LayerPreEffects = "PreEffects";
    static constexpr std::string_view LayerBackground = "Background";
    static constexpr std::string_view LayerGroundEffects = "GroundEffects";
    static constexpr std::string_view LayerEntities = "Entities";
    static constexpr std::string_view LayerEffects = "Effects";
    static constexpr std::string_view LayerWorldOverlay = "WorldOverlay";
    static constexpr float AuraWorldWidth = 128.f;
    static constexpr float AuraWorldHeight = 256.f;
    static constexpr float BurnWorldWidth = 64.f;
    static constexpr float BurnWorldHeight = 128.f;
    static constexpr float SlowWorldWidth = 129.f;
    static constexpr float SlowWorldHeight = 64.5f;
    static constexpr int OnTopBand = 12000;

    // Set on the template (any may stay empty: the operations then skip that piece).
    engine::Ref<engine::SpriteRenderer> mainRenderer;
    engine::Ref<SpriteSheetAnimator> sheetAnimator;
    engine::Ref<engine::SpriteRenderer> shadowRenderer;
    engine::Ref<ContactShadowBinder> contactShadow;
    std::shared_ptr<engine::Material> combatLitMaterial;
    bool useCombatLitShader = true;
    engine::Ref<engine::GameObject> hpBarRoot;
    engine::Ref<engine::SpriteRenderer> hpBgRenderer;
    engine::Ref<engine::SpriteRenderer> hpFillRenderer;
    engine::Ref<engine::GameObject> shieldBarRoot;
    engine::Ref<engine::SpriteRenderer> shieldBgRenderer;
    engine::Ref<engine::SpriteRenderer> shieldFillRenderer;
    engine::Ref<engine::SpriteRenderer> auraRingRenderer;
    engine::Ref<SpriteSheetAnimator> auraAnimator;
    engine::Ref<engine::SpriteRenderer> burnOverlayRenderer;
    engine::Ref<SpriteSheetAnimator> burnAnimator;
    engine::Ref<engine::SpriteRenderer> slowOverlayRenderer;
    engine::Ref<SpriteSheetAnimator> slowAnimator;
    engine::Ref<engine::SpriteRenderer> shieldOverlayRenderer;
    std::string sortingLayerName{LayerEntities};
    bool drawOnTop = false;
    float logicalWidth = 64.f;
    float logicalHeight = 64.f;
    float hpBarOffsetYFraction = 0.5f;

    // View state.
    engine::Color BaseTint = engine::Color::White();
    int CurrentBaseSortingOrder = 0;
    BossAuraTier ActiveAuraTier = BossAuraTier::None;
    bool IsBurning = false;
    bool IsSlowed = false;
    bool IsDeadLandBuffed = false;
    bool IsShielded = false;
    float LastHpNormalized = 1.f;
    float LastShieldNormalized = 0.f;
    bool HasInitializedHealth = false;
    bool HasInitializedShield = false;
    bool ManualMainFrameDriven = false;
    engine::MaterialPropertyBlock CombatPropBlock;

    engine::SpriteRenderer* MainRenderer() const;
    SpriteSheetAnimator* SheetAnimator() const;
    engine::SpriteRenderer* ShadowRenderer() const;
    ContactShadowBinder* ContactShadow() const;
    float LogicalWidth() const { return logicalWidth; }
    float LogicalHeight() const { return logicalHeight; }
    int BaseSortingOrder() const { return CurrentBaseSortingOrder; }
    float CurrentDamageCrack() const { return _damageCrackAmount; }
    bool HasCombatLitProperties() const { return _hasCombatLitProperties; }

    // --- Pure rules -----------------------------------------------------------------------------
    // (clamp(800 - round(y), -200, 1200)) x 10, plus the on-top band.
    static int ComputeBaseSortingOrder(float worldY, bool onTop);
    // Bar pieces: width W = half the logical width, height max(width / 15, 3), and the fill's
    // width and centre for a ratio (clamped), so the fill keeps to the bar's left end.
    struct BarLayout {
        float width;
        float height;
        float fillWidth;
        float fillLocalX;
    };
    static BarLayout ComputeBarLayout(float logicalWidthPx, float ratio);
    // Colour of the composite tint from the status looks; k weakens it on combat-lit bodies.
    static engine::Color ComputeCompositeTint(engine::Color baseTint, bool slowed, bool burning, bool deadLand,
                                              bool combatLit, int hitFlashTicks, int hitFlashDurationTicks);
    static float ComputeFlashAmount(int hitFlashTicks, int hitFlashDurationTicks);
    static float ComputeRimStrength(float baseStrength, float pulseStrength, int pulseTicks, int pulseTotalTicks);

    // --- Transform and sorting ------------------------------------------------------------------
    virtual float GetSortReferenceWorldY(float centerWorldY);
    virtual float GetAuraArchetypeOffsetY();
    virtual void SetWorldTransform(float worldX, float worldY, float widthPx, float heightPx, float rotationDeg,
                                   bool flipX, bool flipY);
    void SetNormalizedTransform(float normX, float normY, float widthPx, float heightPx, float rotationDeg, bool flipX,
                                bool flipY);
    virtual void UpdateSortingOrder(float worldY);
    void SetSortingLayer(std::string_view layerName, bool onTop);
    void ApplySortingLayerNames();

    // --- Body and fitting -----------------------------------------------------------------------
    void SetBaseSprite(const std::shared_ptr<engine::Sprite>& sprite);
    void GetRenderedMainSpriteSize(float& renderedW, float& renderedH) const;
    static void FitSpriteRendererToSize(engine::SpriteRenderer* renderer, float targetW, float targetH,
                                        bool preserveAspect);
    static void FitBarRenderer(engine::SpriteRenderer* renderer, float targetW, float targetH, engine::Color color,
                               float localX);

    // --- Children, bars and looks ---------------------------------------------------------------
    virtual void LayoutChildVisuals();
    void EnsureContactShadow(ContactShadowProfile profile, const SpriteRegistrySO* registry);
    void DisableAutoStepOnChildAnimators();
    void HideAllBarsAndOverlays();
    virtual void SetHealthRatio(float hpNormalized);
    virtual void SetShieldRatio(float shieldNormalized, bool hasShield);
    virtual void SetEliteAura(BossAuraTier tier, const SpriteRegistrySO* registry);
    virtual void SetStatusEffects(bool burning, bool slowed, bool deadLandBuffed, bool shielded,
                                  const SpriteRegistrySO* registry);

    // --- Ticks and pool -------------------------------------------------------------------------
    virtual void StepAnimationTick();
    virtual void ResetForPool();

    // --- Combat shader state and tint -----------------------------------------------------------
    void ApplyCombatLitMaterialIfAvailable();
    static std::shared_ptr<engine::Material> ResolveSharedShaderMaterial(
        std::string_view cacheKey, std::initializer_list<std::string_view> shaderNameCandidates,
        std::initializer_list<std::string_view> resourceMaterialPaths);
    static std::shared_ptr<engine::Material> ResolveSharedCombatLitMaterial();
    static void ClearSharedMaterialCacheForTests();
    void SetBaseTint(engine::Color color);
    void ApplyCompositeTint();
    void ApplyCombatShaderState();
    void StepCombatShaderTimers();
    void TriggerHitFlash(std::optional<engine::Color> flashColor, int durationTicks);
    void SetDamageCrack(float crackNormalized01);
    void SetDissolve(float amount01, std::optional<engine::Color> edgeColor);
    void StartSpawnDissolve(engine::Color edgeColor, int durationTicks);
    void SetPersistentRimLight(engine::Color rimColor, float strength);
    void PulseRimLight(engine::Color rimColor, float strength, int durationTicks);

    // Read-outs of the shader state (what the block was last written with comes from the block).
    int HitFlashTicks() const { return _hitFlashTicks; }
    float DissolveAmount() const { return _dissolveAmount; }
    engine::Color RimColor() const { return _rimColor; }
    float RimBaseStrength() const { return _rimBaseStrength; }

    void Awake() override;

protected:
    // Runs once, when the view's object first wakes (the pool made it from its template).
    virtual void SetUpWhenCreated();
    // Whether the body renderer sits on a node of its own below the view.
    bool BodyOnChildNode() const;
    // Places an overlay renderer's node and fits it.
    static void PlaceAndFit(engine::SpriteRenderer* renderer, float x, float y, float w, float h);
    void PlayFrostLoop();

    ContactShadowProfile _lastShadowProfile = ContactShadowProfile::None;
    float _lastShadowConfiguredW = -1.f;
    float _lastShadowConfiguredH = -1.f;

    bool _hasCombatLitProperties = false;
    int _hitFlashTicks = 0;
    int _hitFlashDurationTicks = 4;
    engine::Color _hitFlashColor = engine::Color::White();
    float _dissolveAmount = 0.f;
    int _dissolveTicksRemaining = 0;
    int _dissolveTotalTicks = 0;
    engine::Color _dissolveEdgeColor{0.55f, 0.9f, 1.f, 1.f};
    float _damageCrackAmount = 0.f;
    engine::Color _rimColor{0.f, 0.f, 0.f, 0.f};
    float _rimBaseStrength = 0.f;
    float _rimPulseStrength = 0.f;
    int _rimPulseTicks = 0;
    int _rimPulseTotalTicks = 0;
    bool _shaderBlockDirty = true;

    // The renderers below keep the orders they were last given; they are written again only
    // for a new base order, or after anything else may have touched their layers.
    void ForgetWrittenSorting() { _writtenSortingBase = NoWrittenSorting; }

private:
    static constexpr int NoWrittenSorting = -2147483647 - 1;
    const std::vector<std::shared_ptr<engine::Sprite>>* _frostLoopClip = nullptr;
    int _writtenSortingBase = NoWrittenSorting;
};

}  // namespace gv
