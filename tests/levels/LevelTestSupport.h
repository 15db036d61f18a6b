/*
 * Builds level data in memory and stands in for the mana controller, so a test can run without
 * catalogs or a real mana pool. The map object helpers all go through MapObject, MakeMap takes
 * ownership of the finished list, and fixture files are read whole as text.
 */
#pragma once
// Small maps, levels and a counting mana slot for the level, wave and session tests.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/LevelEntry.h"
#include "data/LevelMapDataSO.h"
#include "simulation/WorldControllers.h"

namespace gv::test {

// The position is stored as normalised coordinates, while the size is stored in raw units. The
// defaults give a 60 by 60 object.
inline MapObjectEntry MapObject(int32_t type, float x, float y, int32_t rawW = 60, int32_t rawH = 60,
                                std::string key = "h_house1") {
    MapObjectEntry o;
    o.objectType = type;
    o.normX = x;
    o.normY = y;
    o.rawWidth = rawW;
    o.rawHeight = rawH;
    o.textureName = std::move(key);
    return o;
}

inline MapObjectEntry House(float x, float y) { return MapObject(3, x, y, 90, 120, "h_tower1"); }
inline MapObjectEntry Enter(float x, float y) { return MapObject(11, x, y, 0, 0, ""); }
// Like Enter, it has zero size and no texture name, so only the type and the position carry
// meaning.
inline MapObjectEntry PortalPlace(float x, float y) { return MapObject(12, x, y, 0, 0, ""); }

inline std::shared_ptr<LevelMapDataSO> MakeMap(std::string id, std::vector<MapObjectEntry> objects) {
    auto map = std::make_shared<LevelMapDataSO>();
    map->levelId = std::move(id);
    map->objects = std::move(objects);
    return map;
}

inline LevelEntry MakeLevel(std::string id, int32_t biome = 1, int32_t goal = 1, int32_t waves = 3,
                            int32_t complexity = 30) {
    LevelEntry e;
    e.levelId = std::move(id);
    e.biomeType = biome;
    e.goalType = goal;
    e.waves = waves;
    e.complexity = complexity;
    return e;
}

inline std::string ReadLevelFixture(const std::string& name) {
    const std::string path = std::string(GLV_TEST_DATA_DIR) + "/levels/" + name;
    std::ifstream in(path, std::ios::binary);
    // This check does not stop the test: a missing file is reported with its path and the caller
    // then gets an empty text.
    EXPECT_TRUE(in.good()) << "missing fixture " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A mana slot that only records what it is paid.
class RecordingMana : public IManaController {
public:
    // A running sum that is not capped at MaxMana: restoring 60 twice leaves 120.
    float Restored = 0.f;
    float Regen = 0.01f;
    float AvailableMana() const override { return 0.f; }
    float MaxMana() const override { return 100.f; }
    float ManaRegenPerTick() const override { return Regen; }
    void UpdatePhysics(WorldModel*) override {}
    // Spending always succeeds, although AvailableMana reports 0, and nothing is deducted.
    bool HasEnoughMana(float) const override { return true; }
    bool TryConsume(float) override { return true; }
    void RestoreMana(float amount) override { Restored += amount; }
    bool TryDrainChannel(float) override { return true; }
    void CaptureSnapshot(ManaSnapshotData&) const override {}
    void RestoreSnapshot(const ManaSnapshotData&) override {}
};

}  // namespace gv::test
