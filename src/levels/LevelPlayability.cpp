/*
 * Judges a level's data before a battle and returns the first problem found. Cheap checks come
 * first: the entry's numbers, the map's objects, the wave configuration. Unless flyers come, the
 * map is then laid into a private world and nav grid, where a flood fill from each spawn in use
 * shows which houses can be struck. Later steps lean on earlier ones: the map pointer is used only
 * after its null check, and the walks run only once a house and the needed spawn places are known
 * to exist. CheckLevel resolves its inputs from the catalogs, then calls Check.
 */
#include "levels/LevelPlayability.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "ai/NavGridManager.h"
#include "ai/PathMovableComponent.h"
#include "ai/TargetHouseEntity.h"
#include "core/Enums.h"
#include "data/CatalogBuilder.h"
#include "data/LevelEntry.h"
#include "data/LevelMapDataSO.h"
#include "data/WaveConfigEntry.h"
#include "levels/GeneratorWavesManager.h"
#include "levels/LevelLoader.h"
#include "levels/SnapshotLimits.h"
#include "simulation/WorldModel.h"

namespace gv {
namespace {

// A scripted spawn larger than this would be cut short by the wave source.
static_assert(LevelPlayability::MaxSpawnCount == SnapshotLimits::MaxQueueRecordCount);

LevelPlayability::Result Refuse(std::string field, std::string reason) {
    return LevelPlayability::Result{false, std::move(field), std::move(reason)};
}

// No default case, so a compiler that warns about unhandled enumerators points here when a new
// type is added. Until it is listed, Check refuses a map that holds one.
bool IsKnownObjectType(int32_t type) {
    switch (static_cast<MapObjectConfigType>(type)) {
        case MapObjectConfigType::BackgroundTile:
        case MapObjectConfigType::Building:
        case MapObjectConfigType::TargetHouse:
        case MapObjectConfigType::MonsterEnterPoint:
        case MapObjectConfigType::PossiblePortal: return true;
    }
    return false;
}

// The answer also decides whether Check tests the object's position: a null name exempts it.
const char* PlaceName(int32_t type) {
    switch (static_cast<MapObjectConfigType>(type)) {
        case MapObjectConfigType::TargetHouse: return "house";
        case MapObjectConfigType::MonsterEnterPoint: return "monster enter point";
        case MapObjectConfigType::PossiblePortal: return "portal place";
        default: return nullptr;  // tiles and buildings may reach past the edges
    }
}

bool OnField(float v) { return std::isfinite(v) && v >= 0.f && v <= 1.f; }

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// The multiplier has no lower bound here, since 0 or less stands for 1, while its step is bounded
// on both sides: 0.5 and -0.5 pass, 0.6 and -0.6 are refused.
LevelPlayability::Result CheckWaveConfig(const WaveConfigEntry& config) {
    using P = LevelPlayability;
    // The finite test is needed because a NaN is never greater than the bound, so the upper limit
    // alone would let it through.
    if (!std::isfinite(config.hpMultiplier) || config.hpMultiplier > P::MaxHpMultiplier)
        return Refuse("hpMultiplier", "a hit-point multiplier of " + Number(config.hpMultiplier) + " is over " +
                                          Number(P::MaxHpMultiplier));
    if (!std::isfinite(config.hpMultiplierInc) || std::fabs(config.hpMultiplierInc) > P::MaxHpMultiplierInc)
        return Refuse("hpMultiplierInc", "a hit-point multiplier step of " + Number(config.hpMultiplierInc) +
                                             " is outside -" + Number(P::MaxHpMultiplierInc) + " to " +
                                             Number(P::MaxHpMultiplierInc));
    for (const CustomWaveEntry& wave : config.customWaves)
        for (const CustomWaveSpawnEntry& spawn : wave.spawns)
            if (spawn.count < 0 || spawn.count > P::MaxSpawnCount)
                return Refuse("count", "scripted wave " + std::to_string(wave.waveIdx) + " spawns " +
                                           std::to_string(spawn.count) + " monsters at once, not 0 to " +
                                           std::to_string(P::MaxSpawnCount));
    return {};
}

// The cells monsters get to from (x, y), stepping to any of the eight neighbours as the
// path finder does: free cells and houses (a house that falls frees its cells), and, when
// they break obstacles, the buildings that can be broken.
std::vector<bool> CellsReached(NavGridManager& grid, float x, float y, bool breakObstacles) {
    std::vector<bool> reached(static_cast<size_t>(grid.CellCount()), false);
    const NavCell* start = grid.GetCellAtNorm(x, y);
    // A point without a cell reaches nothing; the all-false result makes CheckWalks refuse the
    // spawn.
    if (start == nullptr) return reached;
    // A cell is seen once it has been queued or turned down, but reached only when it is taken
    // from the list, so blocked cells stay unreached.
    std::vector<bool> seen(reached.size(), false);
    std::vector<const NavCell*> open{start};
    // The starting cell is not tested, so a spawn that lies under an obstacle can still step out
    // to passable neighbours.
    seen[static_cast<size_t>(start->Index)] = true;
    // A holder that cannot be destroyed blocks everyone, house or not. One that can be destroyed
    // lets destroyers through, and walkers only if it is a house.
    auto passable = [&](const NavCell& cell) {
        if (cell.IsFree) return true;
        if (!cell.CanBeHolderDestroyed) return false;
        return breakObstacles || ModelAs<TargetHouseEntity>(cell.HolderObject.get()) != nullptr;
    };
    while (!open.empty()) {
        const NavCell* cell = open.back();
        open.pop_back();
        reached[static_cast<size_t>(cell->Index)] = true;
        for (int32_t dc = -1; dc <= 1; ++dc) {
            for (int32_t dr = -1; dr <= 1; ++dr) {
                const NavCell* next = grid.GetCell(cell->Col + dc, cell->Row + dr);
                if (next == nullptr || seen[static_cast<size_t>(next->Index)]) continue;
                // Marked before the test, so no cell is queued twice and the loop must end. The
                // middle of the 3 by 3 block, the cell itself, was marked earlier and is skipped
                // above.
                seen[static_cast<size_t>(next->Index)] = true;
                if (passable(*next)) open.push_back(next);
            }
        }
    }
    return reached;
}

// Whether monsters that got to the reached cells strike the house: they stand on a cell it
// holds, or on the cell under its hit box's centre, where they aim (a house covered by
// another holds no cell until that one falls).
bool StrikesHouse(NavGridManager& grid, const std::vector<bool>& reached, const BaseModel& house) {
    // Compared by address, so the house must come from the same world the grid was baked from.
    for (const NavCell& cell : grid.AllCells())
        if (reached[static_cast<size_t>(cell.Index)] && cell.HolderObject.get() == &house) return true;
    float x = 0.f, y = 0.f;
    PathMovableComponent::GetRealSizeCenterNorm(&house, x, y);
    const NavCell* aim = grid.GetCellAtNorm(x, y);
    return aim != nullptr && reached[static_cast<size_t>(aim->Index)];
}

// The map laid into a world and its nav grid baked, as the battle starts. Every spawn the
// waves use (the portals on a portals goal, else the enter points) must reach a house, and
// every house must be reached from some spawn: defeat needs every house down. Who comes
// decides the ways: flyers cross every wall, destroyers break through what can be broken,
// walkers keep to the free cells.
LevelPlayability::Result CheckWalks(const LevelEntry& level, const LevelMapDataSO& map,
                                    const GeneratorWavesManager::KindSet& coming) {
    if (coming.Has(MonsterArchetype::Fly)) return {};
    const bool breakObstacles = coming.Has(MonsterArchetype::Heavy);
    WorldModel world;
    NavGridManager grid;
    // The loader accepts missing sprites and skills, so both are passed as null; the world is the
    // one input it insists on. The cell count below is read only after this call has baked the
    // grid.
    LevelLoader(nullptr).LoadLevelIntoWorld(&world, &level, &map, GameMode::Normal, nullptr, &grid);
    const bool portals = level.goalType == static_cast<int32_t>(LevelGoalType::Portals);
    const char* spawnName = portals ? "portal place" : "monster enter point";
    std::vector<bool> reachedFromAny(static_cast<size_t>(grid.CellCount()), false);
    for (const MapPointMarker& spawn : portals ? world.PossiblePortals : world.EnterPoints) {
        const std::vector<bool> reached = CellsReached(grid, spawn.X, spawn.Y, breakObstacles);
        const bool strikesAny = std::any_of(world.TargetHouses.begin(), world.TargetHouses.end(),
                                            [&](const auto& house) { return StrikesHouse(grid, reached, *house); });
        if (!strikesAny)
            return Refuse("map", std::string("no walk leads from the ") + spawnName + " at (" + Number(spawn.X) + ", " +
                                     Number(spawn.Y) + ") to a house");
        // The union is enough for the second loop, since a house needs only one struck cell,
        // whoever gets there. With two spawns that both reach only house A, each passes this loop
        // and house B is refused below.
        for (size_t i = 0; i < reached.size(); ++i) reachedFromAny[i] = reachedFromAny[i] || reached[i];
    }
    for (const auto& house : world.TargetHouses) {
        if (!StrikesHouse(grid, reachedFromAny, *house))
            return Refuse("map", std::string("no walk leads from any ") + spawnName + " to the house '" +
                                     house->ResourceKey() + "' at (" + Number(house->X) + ", " + Number(house->Y) +
                                     "), so the battle could not be lost");
    }
    return {};
}

}  // namespace

LevelPlayability::Result LevelPlayability::Check(const LevelEntry& level, const LevelMapDataSO* map,
                                                 const WaveConfigEntry* waves) {
    const int32_t goal = level.goalType;
    const bool wavesGoal = goal == static_cast<int32_t>(LevelGoalType::Waves);
    const bool portalsGoal = goal == static_cast<int32_t>(LevelGoalType::Portals);
    if (!wavesGoal && !portalsGoal && goal != static_cast<int32_t>(LevelGoalType::Challenge))
        return Refuse("goalType", "goal type " + std::to_string(goal) + " is not one the game knows");
    // Stricter than the next test, which lets 0 waves through: with 0 a waves goal is refused
    // here, while a portals goal passes.
    if (wavesGoal && (level.waves < 1 || level.waves > MaxWaves))
        return Refuse("waves", "a waves goal needs 1 to " + std::to_string(MaxWaves) + " waves, not " +
                                   std::to_string(level.waves));
    if (level.waves < 0 || level.waves > MaxWaves)
        return Refuse("waves", "the level needs 0 (no end) to " + std::to_string(MaxWaves) + " waves, not " +
                                   std::to_string(level.waves));
    if (level.complexity < 0 || level.complexity > MaxComplexity)
        return Refuse("complexity", "a complexity of " + std::to_string(level.complexity) + " is outside 0 to " +
                                        std::to_string(MaxComplexity));
    if (level.maxDroppedOrbs < 0 || level.maxDroppedOrbs > MaxDroppedOrbs)
        return Refuse("maxDroppedOrbs", std::to_string(level.maxDroppedOrbs) + " elite squads is outside 0 to " +
                                            std::to_string(MaxDroppedOrbs));
    if (map == nullptr) {
        if (!level.mapFileId.empty()) return Refuse("mapFileId", "no map named '" + level.mapFileId + "'");
        return Refuse("map", "no map '" + level.ResolvedMapId() + "'");
    }
    if (map->objects.empty()) return Refuse("map", "the map '" + level.ResolvedMapId() + "' has no objects");
    bool house = false, enter = false, portalPlace = false;
    for (const MapObjectEntry& object : map->objects) {
        if (!IsKnownObjectType(object.objectType))
            return Refuse("objectType", "the map holds an object of unknown type " + std::to_string(object.objectType));
        // Tiles and buildings get a null name and skip the position test. When both coordinates
        // are off, x is the one reported.
        if (const char* place = PlaceName(object.objectType)) {
            const std::string what = std::string("a ") + place + " lies off the field, at ";
            if (!OnField(object.normX)) return Refuse("normX", what + "x " + Number(object.normX));
            if (!OnField(object.normY)) return Refuse("normY", what + "y " + Number(object.normY));
        }
        house = house || object.objectType == static_cast<int32_t>(MapObjectConfigType::TargetHouse);
        enter = enter || object.objectType == static_cast<int32_t>(MapObjectConfigType::MonsterEnterPoint);
        portalPlace = portalPlace || object.objectType == static_cast<int32_t>(MapObjectConfigType::PossiblePortal);
    }
    if (!house) return Refuse("map", "the map has no house to guard");
    // Needed for a portals goal as well, although CheckWalks then starts from the portal places.
    if (!enter) return Refuse("map", "the map has no monster enter point");
    if (portalsGoal && !portalPlace) return Refuse("map", "a portals goal needs a portal place on the map");
    if (waves != nullptr) {
        if (Result wrong = CheckWaveConfig(*waves); !wrong.playable) return wrong;
    }
    // A temporary manager answers which kinds may come and is gone after this statement; the set
    // is kept by value.
    const GeneratorWavesManager::KindSet coming =
        GeneratorWavesManager(&level, waves, nullptr, nullptr, nullptr).KindsItCanBring();
    // Other goals may have an empty set; CheckWalks then applies the walkers' rule.
    if (wavesGoal && coming.Empty())
        return Refuse("customWaves", "no wave brings a monster, so the battle would be won at once");
    return CheckWalks(level, *map, coming);
}

LevelPlayability::Result LevelPlayability::CheckLevel(const std::string& levelId, const LevelDatabaseSO* levels,
                                                      const LevelMapRegistrySO* maps,
                                                      const WaveConfigDatabaseSO* waves) {
    const std::shared_ptr<LevelEntry> entry = levels != nullptr ? levels->Get(levelId) : nullptr;
    if (entry == nullptr) {
        if (levels != nullptr) return Refuse("levelId", "the level catalog has no level '" + levelId + "'");
        return {};
    }
    // The map is looked up by the resolved map id and the waves by the level id, two ids that need
    // not be equal. Both results are held in locals so that the raw pointers given to Check stay
    // valid.
    const auto map = CatalogBuilder::ResolveLevelMap(maps, entry->ResolvedMapId());
    const auto config = CatalogBuilder::ResolveLevelWaveConfig(waves, entry->levelId);
    return Check(*entry, map.get(), config.get());
}

}  // namespace gv
