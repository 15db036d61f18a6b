/*
 * Carries out queued post actions on the world: damage, deaths, removals, and new borders, towers
 * and liches. HandleAction picks the handler by action type and tells the caller whether the
 * action is finished. The handlers that remove creeps, buildings and houses first take the subject
 * out of its list and stop if it was not there, then call OnDestroyed, and only then send the
 * events. The mana, orb and nav-grid helpers may be null, and their steps are then skipped.
 */
#include "combat/CombatPostPhysicsHandler.h"

#include <algorithm>
#include <memory>

#include "ai/CreepEntity.h"
#include "ai/CristalBorderEntity.h"
#include "ai/IceTowerEntity.h"
#include "ai/LichEntity.h"
#include "ai/NavGridManager.h"
#include "combat/CombatConstants.h"
#include "combat/CreepBuffBurn.h"
#include "combat/ManaController.h"
#include "combat/OrbSuperweaponManager.h"
#include "combat/PassiveSkillCalculator.h"
#include "core/MathUtils.h"
#include "core/Numeric.h"
#include "simulation/PostAction.h"
#include "simulation/RecycledBlocks.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {

constexpr float CellBandMin = 0.2f;
constexpr float CellBandMax = 0.8f;
// Used when a SpawnLiches action gives no count of at least 1.
constexpr int32_t DefaultLichCount = 3;

// Takes the subject out of the list; false when it was not there.
bool TakeOut(EntityList& list, const std::shared_ptr<BaseModel>& subject) {
    // Without this check a null subject would match any null entry in the list.
    if (!subject) return false;
    auto it = std::find(list.begin(), list.end(), subject);
    if (it == list.end()) return false;
    // Erasing keeps the order of the rest but shifts their indexes. It also means subject must not
    // be a reference to an element of this same list, since that element is overwritten or
    // destroyed here.
    list.erase(it);
    return true;
}

}  // namespace

CombatPostPhysicsHandler::CombatPostPhysicsHandler(PassiveSkillCalculator* calc, ManaController* mana,
                                                   OrbSuperweaponManager* orbs, NavGridManager* navGrid)
    : _calc(calc), _mana(mana), _orbs(orbs), _navGrid(navGrid) {}

// Without a calculator the factor is 1, so rewards pass through unscaled.
float CombatPostPhysicsHandler::PowerControlMultiplier() const {
    return _calc ? _calc->GetPowerControlMultiplier() : 1.f;
}

// On false x and y are left untouched, so each caller picks a random position of its own instead.
bool CombatPostPhysicsHandler::RandomFreeCellCentre(float& x, float& y) const {
    if (!_navGrid) return false;
    const NavCell* cell = _navGrid->GetRandomFreeCell(CellBandMin, CellBandMax);
    if (!cell) return false;
    x = cell->CenterNormX;
    y = cell->CenterNormY;
    return true;
}

bool CombatPostPhysicsHandler::HandleAction(PostAction* action, WorldModel* world) {
    // True means there is nothing left for the caller to do, which also holds for a missing action
    // or world.
    if (!action || !world) return true;
    switch (action->ActionType) {
        case PostActionType::ShootHit: ApplyShootHit(*action, *world); return true;
        case PostActionType::CreateBorder: CreateBorder(*action, *world); return true;
        case PostActionType::KillCreep: KillCreep(*action, *world); return true;
        case PostActionType::CreateIceTower: CreateIceTower(*world); return true;
        case PostActionType::RemoveBuilding: RemoveBuilding(*action, *world); return true;
        case PostActionType::AddBurn: BurnAll(*world); return true;
        case PostActionType::SpawnLiches: SpawnLiches(*action, *world); return true;
        case PostActionType::EnableLichPowerBuff: EnableLichPower(*action, *world); return true;
        case PostActionType::DeleteTargetHouse: DeleteTargetHouse(*action, *world); return true;
        // A mage's border past the cap is dropped here; every other building is the world's.
        case PostActionType::AddBuilding:
            // True, meaning swallowed, needs both a border as subject and no room left; a border
            // with room or any other building gives false and stays with the caller.
            return ModelAs<CristalBorderEntity>(action->Subject.get()) != nullptr &&
                   !CristalBorderEntity::HasRoomForAnother(*world);
        default: return false;
    }
}

void CombatPostPhysicsHandler::ApplyShootHit(const PostAction& action, WorldModel& world) {
    BaseModel* shot = action.Subject.get();
    BaseModel* target = action.Secondary.get();
    // The target may have died or been switched off between the queuing of the hit and this point;
    // such a hit does nothing.
    if (!shot || !target || !target->IsActive || target->IsDestroyed) return;
    const float damage = action.FloatArg;
    // The order matters: the shot acts before the damage lands, the target then reports what it
    // really took, and AfterDealingDamage gets that figure, not the damage asked for.
    shot->OnDealingDamage(target, damage, &world);
    const float dealt = target->OnDamage(damage, static_cast<ElementType>(action.IntArg), shot, &world);
    shot->AfterDealingDamage(target, dealt, &world);
}

void CombatPostPhysicsHandler::CreateBorder(const PostAction& action, WorldModel& world) {
    const auto& subject = action.Subject;
    if (!subject) return;
    // Past the cap a shot lands without leaving a border.
    if (CristalBorderEntity::HasRoomForAnother(world))
        world.InsertDirect(world.Buildings, MakeRecycled<CristalBorderEntity>(subject->X, subject->Y));
    // The shot is used up whether or not a border was made.
    TakeOut(world.Shoots, subject);
    subject->OnDestroyed(&world);
    world.Events.NotifyEntityRemoved(subject);
}

void CombatPostPhysicsHandler::KillCreep(const PostAction& action, WorldModel& world) {
    // A copy of the shared pointer keeps the creep alive after it leaves the list, as its position
    // and the events below still need it.
    const auto creep = action.Subject;
    // A second kill action for the same creep stops here, so the kill count, mana, orb and events
    // happen once.
    if (!TakeOut(world.Creeps, creep)) return;
    creep->OnDestroyed(&world);
    ++world.Stats.monstersKilled;
    world.Events.RequestVfx("blood", creep->X, creep->Y, 1.f, 180.f);
    world.Events.RequestSfx("die", 1.f);
    // The siphon gets the plain reward, while the kill event below gets it times the power-control
    // factor: for a reward of 4 and a factor of 1.5, that is 4 and 6.
    if (action.FloatArg > 0.f && _mana) _mana->EnqueueManaSiphon(creep->X, creep->Y, action.FloatArg, &world);
    if (action.BoolArg && _orbs) _orbs->OnEliteOrbDropped(creep->X, creep->Y, &world);
    world.Events.NotifyCreepKilled(creep, action.FloatArg * PowerControlMultiplier(), action.BoolArg);
    world.Events.NotifyEntityRemoved(creep);
}

void CombatPostPhysicsHandler::CreateIceTower(WorldModel& world) {
    float x = 0.f, y = 0.f;
    // With no grid or no free cell the tower still appears, at a random point in the middle of the
    // field that is not checked against other buildings.
    if (!RandomFreeCellCentre(x, y)) {
        x = MathUtils::RandomRange(0.2f, 0.8f);
        y = MathUtils::RandomRange(0.3f, 0.7f);
    }
    world.InsertDirect(world.Buildings, std::make_shared<IceTowerEntity>(x, y, _calc));
}

void CombatPostPhysicsHandler::RemoveBuilding(const PostAction& action, WorldModel& world) {
    const auto building = action.Subject;
    if (!TakeOut(world.Buildings, building)) return;
    building->OnDestroyed(&world);
    // Frees the ground before the events go out, so listeners find the grid already updated.
    if (_navGrid) _navGrid->FreeSquare(building.get(), &world);
    const bool wasPortal = building->HasProperty(EntityPropertyFlags::IsPortal);
    // Only a portal releases mana particles, though the event below carries the scaled reward for
    // any building.
    if (wasPortal && action.FloatArg > 0.f && _mana)
        _mana->EnqueueManaSiphon(building->X, building->Y, action.FloatArg, &world);
    world.Events.NotifyBuildingDestroyed(building, wasPortal, action.FloatArg * PowerControlMultiplier());
    world.Events.NotifyEntityRemoved(building);
}

void CombatPostPhysicsHandler::BurnAll(WorldModel& world) {
    // Going by index and rereading the size keeps the loop valid if the list grows while a buff is
    // applied; an iterator could be left dangling.
    for (size_t i = 0; i < world.Creeps.size(); ++i) {
        auto* creep = AsCreep(world.Creeps[i].get());
        if (!creep || !creep->IsActive || creep->IsDestroyed || creep->HasProperty(EntityPropertyFlags::Invulnerable))
            continue;
        creep->Buffs.ApplyBuff(CreepBuffBurn::Create(_calc), creep, &world);
    }
}

void CombatPostPhysicsHandler::SpawnLiches(const PostAction& action, WorldModel& world) {
    // An IntArg of 0 or -2 gives three liches, 5 gives five.
    const int32_t count = action.IntArg < 1 ? DefaultLichCount : action.IntArg;
    // FloatArg carries the tier as a number: 2.0 selects tier value 2, and anything below 1 falls
    // back to Normal.
    const LichTier tier =
        action.FloatArg >= 1.f ? static_cast<LichTier>(SafeTruncToInt(action.FloatArg)) : LichTier::Normal;
    // Room is checked again before each lich, so a batch may end early: asked for three with two
    // places left, it raises two.
    for (int32_t i = 0; i < count && LichEntity::HasRoomForAnother(world); ++i) {
        float x = 0.f, y = 0.f;
        if (!RandomFreeCellCentre(x, y)) {
            x = MathUtils::RandomRange(0.15f, 0.85f);
            y = MathUtils::RandomRange(0.25f, 0.75f);
        }
        world.InsertDirect(world.Summoners, std::make_shared<LichEntity>(tier, x, y, _calc));
    }
}

void CombatPostPhysicsHandler::EnableLichPower(const PostAction& action, WorldModel& world) {
    const bool on = action.IntArg != 0;
    // Each lich has a flag of its own, so setting only the calculator's would leave those already
    // in the world unchanged.
    if (_calc) _calc->IsLichPowerBuffEnabled = on;
    for (const auto& e : world.Summoners)
        if (auto* lich = ModelAs<LichEntity>(e.get())) lich->IsPowerBuffEnabled = on;
}

void CombatPostPhysicsHandler::DeleteTargetHouse(const PostAction& action, WorldModel& world) {
    const auto house = action.Subject;
    // As with creeps, a repeated action finds nothing to remove, so a house is counted as lost
    // once.
    if (!TakeOut(world.TargetHouses, house)) return;
    house->OnDestroyed(&world);
    ++world.Stats.towersLost;
    if (_navGrid) _navGrid->FreeSquare(house.get(), &world);
    world.Events.NotifyTargetHouseDestroyed(house);
    world.Events.NotifyEntityRemoved(house);
}

}  // namespace gv
