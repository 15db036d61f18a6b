#pragma once
// The view of a target house, a tower the player defends: drawn at its art's spire height with its
// feet where the model stands, a glowing crystal at the apex (additive halo and point light coloured
// by the tower's art), a health bar and cracks, a red warning pulse below 35 % health, and a
// hexagonal ice-shield dome while the ice shield protects it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "combat_view/EntityViewBase.h"

namespace engine {
class Light2D;
}

namespace gv {

class TargetHouseView : public EntityViewBase {
public:
    static constexpr float RoofLightSizePx = 31.5f;
    static constexpr float IceShieldWidthPx = 127.5f;
    static constexpr float IceShieldHeightPx = 255.f;
    static constexpr float IceShieldOffsetYPx = 28.333334f;
    static constexpr float LowHpWarningThreshold = 0.35f;

    engine::Ref<engine::SpriteRenderer> roofLightRenderer;
    engine::Ref<SpriteSheetAnimator> roofLightAnimator;
    engine::Ref<engine::SpriteRenderer> iceShieldDomeRenderer;
    engine::Ref<SpriteSheetAnimator> iceShieldAnimator;
    engine::Vec2 roofLightOffsetFraction{0.f, 0.37f};

    bool IsIceShieldActive() const { return _iceShieldActive; }
    bool IsLowHpWarning() const { return _isLowHpWarning; }
    bool IsUsingHexShieldShader() const { return _usingHexShieldShader; }
    float ShieldImpactPulse() const { return _shieldImpactPulse; }
    engine::Light2D* CrystalPointLight() const;
    engine::Color HealthyCrystalColor() const { return _healthyCrystalColor; }
    const std::string& TowerTextureKey() const { return _towerTextureKey; }

    // Drawn height of a tower's art.
    static float ResolveNormalizedSpireVisualHeight(std::string_view texKey, float fallbackHeightPx);
    static bool IsLowHpWarningRatio(float hp) { return hp < LowHpWarningThreshold && hp > 0.f; }

    // The tower's own bar, above its drawn sprite: width 0.86 of the sprite within 52..84.
    struct HouseBarLayout {
        float rootY;
        float backgroundWidth;
        float backgroundHeight;
        float fillWidth;
        float fillHeight;
        float fillLocalX;
    };
    static HouseBarLayout ComputeHouseBar(float renderedW, float renderedH, float hp);

    // The crystal's breathing after `tick` pulse ticks.
    struct CrystalPulse {
        engine::Color haloColor;
        float haloSize;
        engine::Color lightColor;
        float lightIntensity;
        bool setsRim;
        engine::Color rimColor;
        float rimStrength;
    };
    static CrystalPulse ComputeCrystalPulse(int tick, bool warning, bool shieldUp, engine::Color healthy);

    void ConfigureHouse(const SpriteRegistrySO* registry, std::string_view textureName, float worldX, float worldY,
                        float widthPx, float heightPx, bool flipX, bool showRoofLight);
    void SetRoofLightActive(bool active);
    void SetIceShieldActive(bool active);
    engine::Vec2 GetCrystalApexWorldPos() const;

    void SetWorldTransform(float worldX, float worldY, float widthPx, float heightPx, float rotationDeg, bool flipX,
                           bool flipY) override;
    void SetHealthRatio(float hpNormalized) override;
    void StepAnimationTick() override;
    void UpdateSortingOrder(float worldY) override;
    void ResetForPool() override;
    void LayoutChildVisuals() override;

protected:
    void SetUpWhenCreated() override;

private:
    void PrepareApexHalo();
    void EnsureApexLight();
    void ApplyDomeShaderValues();
    float ApexSign() const;

    std::vector<std::shared_ptr<engine::Sprite>> _iceShieldFrames;
    bool _iceShieldActive = false;
    bool _usingHexShieldShader = false;
    engine::MaterialPropertyBlock _hexShieldPropBlock;
    float _shieldImpactPulse = 0.f;
    engine::Ref<engine::Light2D> _crystalPointLight;
    engine::Color _healthyCrystalColor{0.28f, 0.9f, 1.f, 1.f};
    std::string _towerTextureKey = "h_tower";
    int _warningPulseTick = 0;
    bool _isLowHpWarning = false;
};

}  // namespace gv
