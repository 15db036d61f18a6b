#pragma once
// Per-animation corrections of the monster and lich clips. Readers go through
// ResolveActiveEntry and keep their built-in values when it returns none.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/CatalogIndex.h"
#include "engine/platform/Json.h"

namespace gv {

struct MonsterAnimCalibrationEntry {
    std::string animKey;
    bool enabled = true;
    float walkCanvasBoost = -1.f;
    float hitCanvasBoost = -1.f;
    float walkAnchorOffsetX = 0.f;
    float hitAnchorOffsetX = 0.f;
    float hitAnchorOffsetY = 0.f;
    float hitFootAnchorY = -1.f;
    float attackJuiceScale = -1.f;
    bool seamlessObstacleChain = false;
    std::string notes;
};
GLV_JSON_RECORD(MonsterAnimCalibrationEntry, animKey, enabled, walkCanvasBoost, hitCanvasBoost, walkAnchorOffsetX,
                hitAnchorOffsetX, hitAnchorOffsetY, hitFootAnchorY, attackJuiceScale, seamlessObstacleChain, notes)

struct MonsterAnimCalibrationJson {
    int32_t schemaVersion = 1;
    std::vector<MonsterAnimCalibrationEntry> entries;
};
GLV_JSON_RECORD(MonsterAnimCalibrationJson, schemaVersion, entries)

class MonsterAnimCalibrationSO {
public:
    static constexpr std::string_view ResourcesJsonPath = "RawData/monster_anim_calibration";

    std::vector<std::shared_ptr<MonsterAnimCalibrationEntry>> entries;

    void RebuildIndex();
    // The entry when present and enabled; rebuilds first when the list count
    // changed since the last indexing.
    std::shared_ptr<MonsterAnimCalibrationEntry> GetActiveEntry(std::string_view animKey) const;
    // Replaces the entries with those of the text (none for a bad text, with
    // one warning), then indexes.
    bool LoadFromJson(std::string_view json, std::string_view resourceName = ResourcesJsonPath);
    std::string ToJson(bool prettyPrint) const;

    static void SetRuntimeOverride(std::shared_ptr<MonsterAnimCalibrationSO> catalog);
    static void ClearCache();
    static void ResetStaticCache();
    static std::shared_ptr<MonsterAnimCalibrationSO> CreateFromResourcesJson();
    // Override, else the registered catalog, else a fallback built once from
    // the resource (kept even when empty).
    static MonsterAnimCalibrationSO* ResolveActive();
    static std::shared_ptr<MonsterAnimCalibrationEntry> ResolveActiveEntry(std::string_view animKey);

private:
    void BuildIndex() const;

    mutable CatalogIndex<MonsterAnimCalibrationEntry> _index;
    mutable int64_t _indexedCount = -1;
};

}  // namespace gv
