#pragma once
// The view of a map building or obstacle, of the ice school's crystal barrier and of the two statue
// spells. A building shows a looping clip or one sprite per damage stage and cracks as it is hit; a
// crystal barrier grows out of the ground and shows the frame its model picks; a statue fades in
// through a short dissolve on the effects layer.
#include <memory>
#include <string>
#include <vector>

#include "combat_view/EntityViewBase.h"

namespace gv {

struct MapObjectEntry;

class BuildingObstacleView : public EntityViewBase {
public:
    static constexpr std::string_view CrystalBarrierSpriteKey = "ice_border";
    static constexpr int StatueDissolveTicks = 14;

    std::string textureName;
    bool animateLoop = false;
    int animFrameTicks = 3;
    bool isCrystalBarrier = false;

    const std::string& TextureName() const { return textureName; }
    bool IsCrystalBarrier() const { return isCrystalBarrier; }
    int CurrentDamageStage() const { return _currentDamageStage; }
    int DamageStageCount() const;

    static bool IsStatueKey(std::string_view key);
    // Share of its full size a growing barrier is drawn at, by its model's animation index.
    static float CrystalBarrierGrowth(int animIndex);
    // Crack of a damage stage: a share of the stages, or a fixed crack when there is only one.
    static float DamageStageCrack(int damageStageIndex, int stageCount);
    // Damage stage for a health ratio with `count` damage sprites.
    static int DamageStageForHealth(float hpNormalized, int count);

    void ConfigureBuilding(const SpriteRegistrySO* registry, std::string_view spriteKey, float worldX, float worldY,
                           float widthPx, float heightPx, float rotationDeg, bool flipX, bool flipY,
                           bool loopAnimation, int frameTicks);
    void ConfigureCrystalBarrier(const SpriteRegistrySO* registry, float worldX, float worldY, float widthPx,
                                 float heightPx, int frameTicks);
    void ConfigureFromMapObject(const SpriteRegistrySO* registry, const MapObjectEntry* mapObj);
    // A barrier's tick from its model: growth while it rises, then the crack of its health and the
    // frame its model chose (the animation step stays the caller's).
    void UpdateCrystalBarrier(float worldX, float worldY, float widthPx, float heightPx, int animIndex,
                              float healthRatio);

    void SetDamageStage(int damageStageIndex, int maxDamageStatesOverride);
    void SetHealthRatio(float hpNormalized) override;
    void UpdateDamageStageFromHealth(float hpNormalized);
    void SetHealthRatioWithDamageStage(float hpNormalized) { SetHealthRatio(hpNormalized); }

    void StepAnimationTick() override;
    void ResetForPool() override;

protected:
    void SetUpWhenCreated() override;

private:
    int DamageSpriteCount() const { return _damageSprites ? static_cast<int>(_damageSprites->size()) : 0; }

    const std::vector<std::shared_ptr<engine::Sprite>>* _damageSprites = nullptr;
    int _currentDamageStage = 0;
    int _totalDamageStates = 1;
    // The body's material as the template made it: a statue shows it, never a combat-lit one
    // left over from a building that used the same view.
    std::shared_ptr<engine::Material> _templateBodyMaterial;
};

}  // namespace gv
