/*
 * Checks a level's goal, wave count and map in turn and returns the first problem as a field name
 * and a reason. The goal and waves are judged before the map, so a level with several problems
 * reports the earliest one. Reaching the end returns the default result, which means playable.
 */
#include "data/LevelPlayability.h"

#include "core/Enums.h"
#include "data/LevelEntry.h"
#include "data/LevelMapDataSO.h"

namespace gv {
namespace {

LevelPlayability::Result Refuse(std::string field, std::string reason) {
    return LevelPlayability::Result{false, std::move(field), std::move(reason)};
}

// Numbers that match none of the cases drop out of the switch to false. A new object type has to
// be listed here, or Check refuses the maps that hold it.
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

}  // namespace

LevelPlayability::Result LevelPlayability::Check(const LevelEntry& level, const LevelMapDataSO* map) {
    const int32_t goal = level.goalType;
    if (goal != static_cast<int32_t>(LevelGoalType::Waves) && goal != static_cast<int32_t>(LevelGoalType::Portals) &&
        goal != static_cast<int32_t>(LevelGoalType::Challenge))
        return Refuse("goalType", "goal type " + std::to_string(goal) + " is not one the game knows");
    // The wave count is tested for the waves goal alone; the other two goals pass with 0 waves.
    // For this goal 1 and 100 pass, while 0 and 101 are refused.
    if (goal == static_cast<int32_t>(LevelGoalType::Waves) && (level.waves < 1 || level.waves > MaxWaves))
        return Refuse("waves", "a waves goal needs 1 to " + std::to_string(MaxWaves) + " waves, not " +
                                   std::to_string(level.waves));
    if (map == nullptr) {
        // An explicit map id is blamed on its own field; otherwise the message gives the id worked
        // out from the level.
        if (!level.mapFileId.empty()) return Refuse("mapFileId", "no map named '" + level.mapFileId + "'");
        return Refuse("map", "no map '" + level.ResolvedMapId() + "'");
    }
    if (map->objects.empty()) return Refuse("map", "the map '" + level.ResolvedMapId() + "' has no objects");
    bool house = false, enter = false;
    for (const MapObjectEntry& object : map->objects) {
        if (!IsKnownObjectType(object.objectType))
            return Refuse("objectType", "the map holds an object of unknown type " + std::to_string(object.objectType));
        // The flags accumulate over the whole list, so one house and one enter point anywhere in
        // it are enough.
        house = house || object.objectType == static_cast<int32_t>(MapObjectConfigType::TargetHouse);
        enter = enter || object.objectType == static_cast<int32_t>(MapObjectConfigType::MonsterEnterPoint);
    }
    if (!house) return Refuse("map", "the map has no house to guard");
    if (!enter) return Refuse("map", "the map has no monster enter point");
    return {};
}

}  // namespace gv
