/*
 * Turns the world's live entity lists into plain records and builds new entities from such
 * records. Capture empties each record list and refills it, leaving out destroyed entities except
 * target houses, which carry a destroyed flag. Restore rebuilds houses, buildings, creeps and
 * summoners in turn, then passes on the dead land state, and bakes the navigation grid last so
 * that it sees the new buildings. Whisp groups and their members are separate creep records,
 * joined again through the group's id. List lengths are cut to SnapshotLimits on the way back.
 */
#include "levels/BattleSnapshotSerializer.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "ai/BuildingObstacleEntity.h"
#include "ai/CristalBorderEntity.h"
#include "ai/IceTowerEntity.h"
#include "ai/LichEntity.h"
#include "ai/MonsterKinds.h"
#include "ai/NavGridManager.h"
#include "ai/PortalEntity.h"
#include "ai/TargetHouseEntity.h"
#include "ai/WhispEntity.h"
#include "ai/WhispGroupEntity.h"
#include "ai/WhispsJoiningEntity.h"
#include "combat/ActiveSpellEffectsSim.h"
#include "combat/CreepBuffAura.h"
#include "combat/PassiveSkillCalculator.h"
#include "data/LevelEntry.h"
#include "levels/LevelLoader.h"
#include "levels/SnapshotLimits.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {
// Obstacles whose animation always loops, whatever the record says.
bool AlwaysLoops(const std::string& key) { return key == "h_mill" || key == "ch_f_smithy"; }

template <typename Record>
size_t Capped(const std::vector<Record>& list, int32_t limit) {
    // The limit must not be negative, as the cast would turn it into a huge number. With a limit
    // of 100, a list of 120 gives 100 and the last 20 records are ignored.
    return std::min(list.size(), static_cast<size_t>(limit));
}

// The placement and hit points every placed structure's record carries.
template <typename Record>
void CapturePlacement(const BaseModel& m, Record& r) {
    r.entityId = m.Id;
    r.resourceKey = m.ResourceKey();
    r.x = m.X;
    r.y = m.Y;
    r.width = m.WidthDp;
    r.height = m.HeightDp;
    r.rotation = m.RotationDeg;
    r.flipX = m.FlipX;
    r.flipY = m.FlipY;
    r.hp = m.Hp;
    r.maxHp = m.MaxHp;
}

// Back onto a structure built from the record's key and size.
template <typename Record>
void RestorePlacement(const Record& r, BaseModel& m) {
    // Key and size are left out because the constructor has taken them, and the id is left out
    // because the callers set it themselves.
    m.X = r.x;
    m.Y = r.y;
    m.RotationDeg = r.rotation;
    m.FlipX = r.flipX;
    m.FlipY = r.flipY;
    m.Hp = r.hp;
    m.MaxHp = r.maxHp;
}
}  // namespace

// Keeps the pointers without owning them. RestoreEntities does without the effects sim or the grid
// when they are null.
BattleSnapshotSerializer::BattleSnapshotSerializer(PassiveSkillCalculator* calc, NavGridManager* navGrid,
                                                   PathfinderGBFS* pathfinder, ActiveSpellEffectsSim* effectsSim,
                                                   const SpriteRegistrySO* spriteRegistry)
    : _calc(calc), _navGrid(navGrid), _pathfinder(pathfinder), _effectsSim(effectsSim), _spriteRegistry(spriteRegistry) {}

// A dynamic_cast also matches derived classes, so a class must be tested before any of its bases.
// Null matches none and gives "BaseModel". RestoreBuildings compares only the
// "CristalBorderEntity" name; portals and towers are told apart by their flags.
const char* BattleSnapshotSerializer::BuildingClassName(const BaseModel* b) {
    if (dynamic_cast<const PortalEntity*>(b)) return "PortalEntity";
    if (dynamic_cast<const IceTowerEntity*>(b)) return "IceTowerEntity";
    if (dynamic_cast<const CristalBorderEntity*>(b)) return "CristalBorderEntity";
    if (dynamic_cast<const BuildingObstacleEntity*>(b)) return "BuildingObstacleEntity";
    return "BaseModel";
}

// RestoreCreeps compares only the names of the group and joining classes and picks the others by
// archetype. Changing either of those two strings here alone would send such records down the
// archetype path.
const char* BattleSnapshotSerializer::CreepClassName(const BaseModel* c) {
    if (dynamic_cast<const WhispGroupEntity*>(c)) return "WhispGroupEntity";
    if (dynamic_cast<const WhispsJoiningEntity*>(c)) return "WhispsJoiningEntity";
    if (dynamic_cast<const WhispEntity*>(c)) return "WhispEntity";
    if (dynamic_cast<const MageMonsterEntity*>(c)) return "MageMonsterEntity";
    if (dynamic_cast<const FlyMonsterEntity*>(c)) return "FlyMonsterEntity";
    if (dynamic_cast<const DestroyerMonsterEntity*>(c)) return "DestroyerMonsterEntity";
    if (dynamic_cast<const SimpleMonsterEntity*>(c)) return "SimpleMonsterEntity";
    return "CreepEntity";
}

void BattleSnapshotSerializer::CaptureEntities(WorldModel* world, BattleSnapshotData& snap) {
    if (!world) return;

    // Cleared first, so capturing twice into the same snapshot does not double the records.
    snap.targetHouses.clear();
    for (const auto& e : world->TargetHouses) {
        const auto* h = dynamic_cast<const TargetHouseEntity*>(e.get());
        if (!h) continue;
        TargetHouseSnapshotData r;
        CapturePlacement(*h, r);
        r.shieldRemainingTicks = h->IceShieldRemainingTicks;
        // Destroyed houses are recorded too. If they were skipped, a world with no house left
        // would give an empty list, which the restore reads as a reason to keep the loader's
        // houses.
        r.isDestroyed = h->IsDestroyed;
        snap.targetHouses.push_back(std::move(r));
    }

    snap.buildings.clear();
    for (const auto& b : world->Buildings) {
        // Destroyed buildings can be left out, because the restore clears the building list even
        // when there are no records.
        if (!b || b->IsDestroyed) continue;
        BuildingSnapshotData r;
        CapturePlacement(*b, r);
        r.buildingClass = BuildingClassName(b.get());
        r.damageStateIndex = b->DamageStateIndex;
        const auto* obstacle = dynamic_cast<const BuildingObstacleEntity*>(b.get());
        // Anything that is not an obstacle records one state. The value is positive, so the
        // restore uses it without a lookup by key.
        r.totalDamageStates = obstacle ? obstacle->MaxDamageStates : 1;
        r.isAnimatedLoop = b->AnimPlayMode == gv::AnimPlayMode::Loop;
        const auto* border = dynamic_cast<const CristalBorderEntity*>(b.get());
        r.isFinishedGrowing = border && border->IsFinishedGrowing();
        r.canBeDestroyed = b->CanBeDestroyed;
        r.isPortal = dynamic_cast<const PortalEntity*>(b.get()) != nullptr;
        const auto* tower = dynamic_cast<const IceTowerEntity*>(b.get());
        r.isIceTower = tower != nullptr;
        if (tower) {
            r.iceTowerLifeTicks = tower->RemainingLifeTicks;
            r.iceTowerFireCooldown = tower->FireCooldownTicks;
        }
        snap.buildings.push_back(std::move(r));
    }

    // Members learn their group's id, so each record names the group it belongs to.
    std::map<const WhispEntity*, int32_t> groupOf;
    // A pass of its own, because a whisp may stand before its group in the list and its record
    // needs the group's id.
    for (const auto& c : world->Creeps) {
        auto* group = dynamic_cast<WhispGroupEntity*>(c.get());
        if (!group || group->IsDestroyed) continue;
        for (const auto& member : group->Members) {
            if (!member) continue;
            // This writes to the live whisp as well, so a capture is not purely a read of the
            // world.
            member->GroupId = group->Id;
            groupOf[member.get()] = group->Id;
        }
    }

    snap.creeps.clear();
    for (const auto& c : world->Creeps) {
        const auto* creep = dynamic_cast<const CreepEntity*>(c.get());
        if (!creep || creep->IsDestroyed) continue;
        CreepSnapshotData r;
        r.entityId = creep->Id;
        r.creepClass = CreepClassName(creep);
        r.archetype = static_cast<int32_t>(creep->Archetype);
        r.biomeAct = creep->BiomeAct;
        r.bossTier = static_cast<int32_t>(creep->BossTier);
        r.elementType = static_cast<int32_t>(creep->ElementType);
        r.resourceKey = creep->ResourceKey();
        r.x = creep->X;
        r.y = creep->Y;
        r.width = creep->WidthDp;
        r.height = creep->HeightDp;
        r.hp = creep->Hp;
        r.maxHp = creep->MaxHp;
        r.shieldHp = creep->ShieldHp;
        r.maxShieldHp = creep->MaxShieldHp;
        r.speed = creep->BaseSpeed;
        r.damage = creep->MeleeDamage;
        r.animDirection = static_cast<int32_t>(creep->AnimDirection);
        if (const auto* whisp = dynamic_cast<const WhispEntity*>(creep)) {
            r.whispState = static_cast<int32_t>(whisp->State);
            r.isInGroup = whisp->IsInGroup;
            const auto it = groupOf.find(whisp);
            // A whisp that no live group lists keeps the id it already had. If that was 7 and
            // group 7 is destroyed, the record says 7, but no group record will claim it on
            // restore.
            r.whispGroupId = it != groupOf.end() ? it->second : whisp->GroupId;
        } else if (const auto* group = dynamic_cast<const WhispGroupEntity*>(creep)) {
            r.orbitAngleDeg = group->OrbitAngleDeg;
            r.orbitTimerTicks = group->OrbitTimerTicks;
            r.isCollapsing = group->IsCollapsing;
            r.collapseTicks = group->CollapseTicks;
        } else if (const auto* joining = dynamic_cast<const WhispsJoiningEntity*>(creep)) {
            r.whispRespawnAsGroup = joining->RespawnAsGroup();
            for (const auto& w : joining->Constituents()) {
                if (!w) continue;
                // Both lists grow together after the null check, so entry k in each describes the
                // same whisp.
                r.constituentElements.push_back(static_cast<int32_t>(w->ElementType));
                r.constituentHps.push_back(w->Hp);
            }
        }
        creep->Buffs.CaptureSnapshots(r.buffs);
        snap.creeps.push_back(std::move(r));
    }

    snap.summoners.clear();
    for (const auto& s : world->Summoners) {
        // Summoners of another type get no record, and the restore clears the whole list, so they
        // do not come back.
        const auto* lich = dynamic_cast<const LichEntity*>(s.get());
        if (!lich || lich->IsDestroyed) continue;
        SummonerSnapshotData r;
        r.entityId = lich->Id;
        r.lichTier = static_cast<int32_t>(lich->Tier);
        r.x = lich->X;
        r.y = lich->Y;
        r.width = lich->WidthDp;
        r.height = lich->HeightDp;
        r.lifeRemainingTicks = lich->RemainingLifeTicks;
        snap.summoners.push_back(std::move(r));
    }
}

// The four lists come first because the dead land call is given the world they fill. Baking the
// grid any earlier would use the buildings that are about to be replaced.
void BattleSnapshotSerializer::RestoreEntities(WorldModel* world, const BattleSnapshotData& snap) {
    if (!world) return;
    RestoreTargetHouses(world, snap);
    RestoreBuildings(world, snap);
    RestoreCreeps(world, snap);
    RestoreSummoners(world, snap);
    if (_effectsSim) _effectsSim->RestoreDeadLandState(snap.deadLandRemainingTicks, world);
    if (_navGrid) _navGrid->BakeGrid(world);
}

void BattleSnapshotSerializer::RestoreTargetHouses(WorldModel* world, const BattleSnapshotData& snap) const {
    // No record at all keeps the houses the level loader made.
    if (snap.targetHouses.empty()) return;
    world->TargetHouses.clear();
    for (size_t i = 0; i < Capped(snap.targetHouses, SnapshotLimits::MaxTargetHouses); ++i) {
        const auto& r = snap.targetHouses[i];
        // The old houses are already cleared, so when all the records are marked destroyed the
        // world ends up with no houses.
        if (r.isDestroyed) continue;
        // The number of damage states is not in a house record; it is looked up from the resource
        // key.
        auto house = std::make_shared<TargetHouseEntity>(
            r.resourceKey, r.width, r.height, _calc, LevelLoader::ResolveDamageStateCount(r.resourceKey, _spriteRegistry));
        house->Id = r.entityId;
        RestorePlacement(r, *house);
        if (r.shieldRemainingTicks > 0) {
            // Without a calculator the shield falls back to a reduction of 0.5 and a regeneration
            // of 0.005 per tick.
            house->ActivateIceShield(r.shieldRemainingTicks, _calc ? _calc->GetIceShieldDamageReductionFraction() : 0.5f,
                                     _calc ? _calc->GetIceShieldRegenPerTick() : 0.005f);
        }
        // Comes after the hit points are set, since the constructor was not given them.
        house->UpdateDamageVisualState();
        world->TargetHouses.push_back(std::move(house));
    }
}

void BattleSnapshotSerializer::RestoreBuildings(WorldModel* world, const BattleSnapshotData& snap) const {
    world->Buildings.clear();
    const auto biome = world->LevelInfo ? static_cast<LevelBiomeType>(world->LevelInfo->biomeType) : LevelBiomeType::Human;
    for (size_t i = 0; i < Capped(snap.buildings, SnapshotLimits::MaxBuildings); ++i) {
        const auto& r = snap.buildings[i];
        std::shared_ptr<BaseModel> building;
        // The flags are tested before the class name, so a record with isPortal set becomes a
        // portal whatever class it names.
        if (r.isPortal) {
            auto portal = std::make_shared<PortalEntity>(r.x, r.y, biome, _calc, -1);
            portal->Hp = r.hp;
            portal->MaxHp = r.maxHp;
            building = portal;
        } else if (r.isIceTower) {
            auto tower = std::make_shared<IceTowerEntity>(r.x, r.y, _calc);
            tower->RemainingLifeTicks = r.iceTowerLifeTicks;
            tower->FireCooldownTicks = r.iceTowerFireCooldown;
            building = tower;
        } else if (r.buildingClass == "CristalBorderEntity") {
            auto border = std::make_shared<CristalBorderEntity>(r.x, r.y);
            border->MaxHp = r.maxHp;
            border->Hp = r.hp;
            // Lost hit points count as finished growing even if the flag is false: 40 of 100
            // forces it, while 100 of 100 with the flag false leaves the border as constructed.
            if (r.hp < r.maxHp || r.isFinishedGrowing) border->ForceFinishedGrowing();
            building = border;
        } else {
            // Records of no special kind, those named "BaseModel" included, become obstacles. A
            // state count of zero or less is replaced by a lookup on the resource key.
            const int32_t states =
                r.totalDamageStates > 0 ? r.totalDamageStates
                                        : LevelLoader::ResolveDamageStateCount(r.resourceKey, _spriteRegistry);
            // The two keys in AlwaysLoops loop even when the record says otherwise. A damage state
            // index of 300 becomes 255 and one of -1 becomes 0.
            auto obstacle = std::make_shared<BuildingObstacleEntity>(
                r.resourceKey, r.width, r.height, r.isAnimatedLoop || AlwaysLoops(r.resourceKey),
                std::clamp(r.damageStateIndex, 0, 255), states);
            RestorePlacement(r, *obstacle);
            building = obstacle;
        }
        building->Id = r.entityId;
        world->Buildings.push_back(std::move(building));
    }
}

void BattleSnapshotSerializer::RestoreCreeps(WorldModel* world, const BattleSnapshotData& snap) const {
    world->Creeps.clear();
    // Group records wait here until the loop has built all the whisps, as a group's constructor
    // takes its finished members. The pointers stay valid because the snapshot is const and not
    // changed meanwhile.
    std::vector<const CreepSnapshotData*> groups;
    std::map<int32_t, std::vector<std::shared_ptr<WhispEntity>>> membersOf;

    for (size_t i = 0; i < Capped(snap.creeps, SnapshotLimits::MaxCreeps); ++i) {
        const auto& r = snap.creeps[i];
        if (r.creepClass == "WhispGroupEntity") {
            groups.push_back(&r);
            continue;
        }
        std::shared_ptr<CreepEntity> creep;
        if (r.creepClass == "WhispsJoiningEntity") {
            // A record without elements gets three constituents; otherwise one is made for each
            // recorded element, up to the member limit.
            const size_t n = r.constituentElements.empty()
                                 ? 3
                                 : std::min(r.constituentElements.size(), static_cast<size_t>(SnapshotLimits::MaxGroupMembers));
            std::vector<std::shared_ptr<WhispEntity>> constituents;
            constituents.reserve(n);
            for (size_t k = 0; k < n; ++k) {
                // The fallback is reached only when no elements were recorded, and k of 0, 1 and 2
                // then gives elements 1, 2 and 3.
                const int32_t element = k < r.constituentElements.size() ? r.constituentElements[k]
                                                                         : static_cast<int32_t>(k % 3) + 1;
                auto w = std::make_shared<WhispEntity>(r.biomeAct, static_cast<gv::ElementType>(element), _calc,
                                                       r.whispRespawnAsGroup, _navGrid, _pathfinder);
                // A missing or non-positive value leaves the hit points the constructor gave.
                if (k < r.constituentHps.size() && r.constituentHps[k] > 0.f) w->Hp = r.constituentHps[k];
                constituents.push_back(std::move(w));
            }
            creep = std::make_shared<WhispsJoiningEntity>(r.biomeAct, _calc, constituents, r.whispRespawnAsGroup,
                                                          _navGrid, _pathfinder);
        } else {
            // An archetype with no case of its own becomes a simple monster, so a creep is made
            // for whatever number the record holds.
            switch (static_cast<MonsterArchetype>(r.archetype)) {
                case MonsterArchetype::Heavy:
                    creep = std::make_shared<DestroyerMonsterEntity>(r.biomeAct, _calc, _navGrid, _pathfinder);
                    break;
                case MonsterArchetype::Fly:
                    creep = std::make_shared<FlyMonsterEntity>(r.biomeAct, _calc, _navGrid, _pathfinder);
                    break;
                case MonsterArchetype::Mage:
                    creep = std::make_shared<MageMonsterEntity>(r.biomeAct, _calc, _navGrid, _pathfinder);
                    break;
                case MonsterArchetype::Whisp: {
                    auto w = std::make_shared<WhispEntity>(r.biomeAct, static_cast<gv::ElementType>(r.elementType),
                                                           _calc, r.isInGroup, _navGrid, _pathfinder);
                    // Clamped before the cast so that the state stays within 0 to 4; a recorded 7
                    // becomes 4.
                    w->State = static_cast<WhispState>(std::clamp(r.whispState, 0, 4));
                    w->GroupId = r.whispGroupId;
                    // Both a positive group id and the in-group flag are needed for a whisp to be
                    // handed to a group.
                    if (r.whispGroupId > 0 && r.isInGroup) {
                        auto& members = membersOf[r.whispGroupId];
                        // A whisp past the member limit is still added to the world as a creep; it
                        // is just not passed to the group.
                        if (members.size() < static_cast<size_t>(SnapshotLimits::MaxGroupMembers)) members.push_back(w);
                    }
                    // The world and the group share this one object, so the values set below, such
                    // as id, place and hit points, reach the group's member too.
                    creep = w;
                    break;
                }
                default:
                    creep = std::make_shared<SimpleMonsterEntity>(r.biomeAct, _calc, _navGrid, _pathfinder);
                    break;
            }
        }
        creep->Id = r.entityId;
        creep->X = r.x;
        creep->Y = r.y;
        const auto tier = static_cast<BossAuraTier>(std::clamp(r.bossTier, 0, 2));
        // Applied before the recorded hit points and shield are written, so whatever the aura does
        // to those values is overwritten and a boss does not grow with each resume.
        if (tier != BossAuraTier::None) creep->ApplyBossAura(tier, world);
        creep->Hp = r.hp;
        creep->MaxHp = r.maxHp;
        creep->ShieldHp = r.shieldHp;
        creep->MaxShieldHp = r.maxShieldHp;
        creep->AnimDirection = static_cast<AnimDirectionType>(std::clamp(r.animDirection, 0, 3));
        // Copies just the first buffs up to the limit, because RestoreSnapshots takes a whole
        // list.
        std::vector<BuffSnapshotData> buffs(r.buffs.begin(),
                                            r.buffs.begin() + static_cast<std::ptrdiff_t>(
                                                                  Capped(r.buffs, SnapshotLimits::MaxBuffsPerCreep)));
        creep->Buffs.RestoreSnapshots(buffs, creep.get(), world);
        // The buff restore drops every buff it does not rebuild, the boss mark among them.
        if (tier != BossAuraTier::None) creep->Buffs.ApplyBuff(std::make_shared<CreepBuffAura>(tier), creep.get(), world);
        world->Creeps.push_back(std::move(creep));
    }

    for (const CreepSnapshotData* r : groups) {
        // A shared empty list lets the conditional below yield a reference in both cases without
        // copying the members.
        static const std::vector<std::shared_ptr<WhispEntity>> kNone;
        // The group's own id is the key its whisps recorded: whisps with whispGroupId 12 go to the
        // group whose entityId is 12. A group with no matching whisps is still built, with an
        // empty member list.
        const auto it = membersOf.find(r->entityId);
        auto group = std::make_shared<WhispGroupEntity>(r->biomeAct, _calc, it != membersOf.end() ? it->second : kNone,
                                                        _navGrid, _pathfinder);
        group->Id = r->entityId;
        group->X = r->x;
        group->Y = r->y;
        group->OrbitAngleDeg = r->orbitAngleDeg;
        group->OrbitTimerTicks = r->orbitTimerTicks;
        group->IsCollapsing = r->isCollapsing;
        group->CollapseTicks = r->collapseTicks;
        // Groups end up behind all the other creeps, whatever their place in the snapshot was.
        world->Creeps.push_back(std::move(group));
    }
}

void BattleSnapshotSerializer::RestoreSummoners(WorldModel* world, const BattleSnapshotData& snap) const {
    world->Summoners.clear();
    for (size_t i = 0; i < Capped(snap.summoners, SnapshotLimits::MaxSummoners); ++i) {
        const auto& r = snap.summoners[i];
        // The tier is held within 1 to 3 before the cast, so a record with 0 gives tier 1.
        auto lich = std::make_shared<LichEntity>(static_cast<LichTier>(std::clamp(r.lichTier, 1, 3)), r.x, r.y, _calc);
        lich->Id = r.entityId;
        lich->RemainingLifeTicks = r.lifeRemainingTicks;
        world->Summoners.push_back(std::move(lich));
    }
}

}  // namespace gv
