#pragma once
// One level map: its id and its objects in load order.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/MapObjectEntry.h"
#include "engine/platform/Json.h"

namespace gv {

struct LevelMapJson {
    std::string levelId;
    std::string sourceFile;
    std::vector<MapObjectEntry> objects;
};
GLV_JSON_RECORD(LevelMapJson, levelId, sourceFile, objects)

class LevelMapDataSO {
public:
    // Every object costs work on every battle tick: a map holds at most this many
    // (the shipped maps hold a few dozen); the rest of a larger one is dropped.
    static constexpr size_t MaxObjects = 1000;

    std::string levelId;
    std::string sourceFile;
    std::vector<MapObjectEntry> objects;

    // New list of the objects of that type, in map order.
    std::vector<MapObjectEntry> GetByObjectType(int32_t objectType) const;

    // One map from its text; none (one warning) when the text is unreadable or
    // names no map id. A missing source file name becomes levelId + ".lcfg". Objects
    // past MaxObjects are dropped with one warning.
    static std::shared_ptr<LevelMapDataSO> FromJson(std::string_view text, std::string_view resourceName);
};

}  // namespace gv
