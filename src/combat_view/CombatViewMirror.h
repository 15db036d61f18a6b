#pragma once
// The combat driver's mirror of the world's entity lists into pooled views, keyed by entity id:
// after every tick (and once at battle start) it rents and configures a view for each visible
// entity that has none, copies every entity's state into its view, and returns the views of
// entities that are gone or hidden. The model never knows its view and the view never reads the
// model. One pass walks the lists once and allocates nothing while the same entities live on.
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "combat_view/ProjectileKind.h"
#include "engine/core/Ref.h"
#include "simulation/WorldModel.h"

namespace gv {

class BaseModel;
class IceTowerEntity;
class EntityViewBase;
class LichView;
class CombatViewPoolManager;
class SpriteRegistrySO;
class PassiveSkillCalculator;
class CombatLightingManager;
class MageMonsterEntity;
class LichEntity;

class CombatViewMirror {
public:
    // The view row a model falls in: exact classes, except that any creep is a creep.
    enum class ModelKind : int32_t {
        TargetHouse,
        Portal,
        IceTower,
        CrystalBorder,
        Building,
        Lich,
        Creep,
        Meteor,
        LavaBall,
        IceBall,
        DeathStatue,
        SchoolSwitcher,
        StatueSpell,  // the soul of ice and the death spirit standing on the field
        Projectile,   // anything else
    };

    struct Entry {
        engine::Ref<EntityViewBase> View;
        ModelKind Kind = ModelKind::Projectile;
        bool IsWhispGroup = false;
        uint32_t SeenPass = 0;
        bool Typed = false;  // the view has the class its kind's row expects
    };

    CombatViewMirror();

    static ModelKind Classify(const BaseModel& model);
    static ProjectileKind ResolveProjectileKind(const BaseModel& model);
    // A map building's sprite key: the fire trials' fourth rock is their volcano when the catalog has it.
    static std::string_view ResolveBuildingKey(std::string_view resourceKey, std::string_view levelId,
                                               const SpriteRegistrySO* sprites);
    // The active ice tower whose crystal a new frost shot (normalised position) left from: the
    // nearest one within reach of its muzzle, or none.
    static IceTowerEntity* FindIceTowerForShot(const EntityList& buildings, float shotX, float shotY);
    // The active mage whose staff a new mage shot (normalised ground point) left: the nearest one
    // within reach, or none.
    static MageMonsterEntity* FindMageForShot(const EntityList& creeps, float shotX, float shotY);

    void Bind(WorldModel* world, CombatViewPoolManager* pool, const SpriteRegistrySO* sprites,
              const PassiveSkillCalculator* calculator);
    // The short lights of launches and of lava balls leaving their volcano; none: no lights.
    void SetLighting(CombatLightingManager* lighting) { _lighting = lighting; }
    // One pass over TargetHouses, Buildings, Creeps, Summoners, Shoots and OtherObjects.
    void SynchronizeAllEntities(bool stepAnimations);
    // Every view back to the pool (battle teardown) or only forgotten (the scene is going away).
    void ReleaseAll(bool returnToPool);

    const std::unordered_map<int32_t, Entry>& Views() const { return _entityViews; }
    EntityViewBase* ViewFor(int32_t entityId) const;
    // Whether the model is of that kind: read from its view's row when it has one (classified
    // once, when the view was made), classified now otherwise.
    bool IsOfKind(const BaseModel& model, ModelKind kind) const;

private:
    void SyncEntityList(EntityList& list, bool stepAnimations);
    EntityViewBase* CreateAndConfigureView(BaseModel& model, ModelKind kind, bool& isWhispGroup);
    void UpdateViewFromModel(EntityViewBase& view, const BaseModel& model, ModelKind kind, bool typed,
                             bool stepAnimations);
    void PulseIceTowerNear(const BaseModel& shot);
    // Where a new shot is shown to leave from (a mage's staff, a lich's wand) and the flash of its launch.
    void CalibrateNewProjectileView(const BaseModel& model, EntityViewBase& view, ProjectileKind kind, float wx, float wy);
    LichView* FindLichViewForShot(float shotX, float shotY) const;
    void Light(engine::Vec2 worldPos, engine::Color color, float outerRadius, float intensity, float durationSec) const;

    WorldModel* _world = nullptr;
    CombatViewPoolManager* _pool = nullptr;
    const SpriteRegistrySO* _sprites = nullptr;
    const PassiveSkillCalculator* _calculator = nullptr;
    CombatLightingManager* _lighting = nullptr;
    std::unordered_map<int32_t, Entry> _entityViews;
    std::vector<int32_t> _staleEntityIds;
    uint32_t _pass = 0;
};

}  // namespace gv
