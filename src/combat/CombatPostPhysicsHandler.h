#pragma once
// The battle's own versions of the deferred world changes: hits, crystal borders,
// creep kills (mana siphon, elite orb drop), building and house removals, ice
// towers, burn-all, lich summoning and the lich-power switch. Every other action
// type is left to the world.
#include "simulation/WorldControllers.h"

namespace gv {

class PassiveSkillCalculator;
class ManaController;
class OrbSuperweaponManager;
class NavGridManager;
class BaseModel;

class CombatPostPhysicsHandler : public IPostPhysicsActionHandler {
public:
    CombatPostPhysicsHandler(PassiveSkillCalculator* calc, ManaController* mana, OrbSuperweaponManager* orbs,
                             NavGridManager* navGrid);

    bool HandleAction(PostAction* action, WorldModel* world) override;

private:
    void ApplyShootHit(const PostAction& action, WorldModel& world);
    void CreateBorder(const PostAction& action, WorldModel& world);
    void KillCreep(const PostAction& action, WorldModel& world);
    void CreateIceTower(WorldModel& world);
    void RemoveBuilding(const PostAction& action, WorldModel& world);
    void BurnAll(WorldModel& world);
    void SpawnLiches(const PostAction& action, WorldModel& world);
    void EnableLichPower(const PostAction& action, WorldModel& world);
    void DeleteTargetHouse(const PostAction& action, WorldModel& world);
    float PowerControlMultiplier() const;
    // The centre of a random free nav cell of the middle band; false without one.
    bool RandomFreeCellCentre(float& x, float& y) const;

    PassiveSkillCalculator* _calc;
    ManaController* _mana;
    OrbSuperweaponManager* _orbs;
    NavGridManager* _navGrid;
};

}  // namespace gv
