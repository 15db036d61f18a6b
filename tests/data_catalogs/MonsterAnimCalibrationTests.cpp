/*
 * Tests of the monster animation calibration catalog: its lookup by animation key, its JSON form,
 * and the way the active catalog is chosen. A runtime override comes first, then a catalog
 * registered with the service locator, then a fallback that is built from resources on first use
 * and kept. The last two are static state, as is the override, so the fixture clears them around
 * each test.
 */
#include <gtest/gtest.h>

#include "../support/LogCapture.h"
#include "core/ServiceLocator.h"
#include "data/MonsterAnimCalibrationSO.h"
#include "engine/platform/Resources.h"

namespace gv {
namespace {

// Clears the locator and the static cache on both sides of a test, so that neither an earlier
// suite nor this one leaks a catalog into the next. The resource root is put back as well.
class MonsterAnimCalibrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServiceLocator::Clear();
        MonsterAnimCalibrationSO::ResetStaticCache();
    }
    void TearDown() override {
        ServiceLocator::Clear();
        MonsterAnimCalibrationSO::ResetStaticCache();
        engine::Resources::SetRoot("");
    }
};

TEST_F(MonsterAnimCalibrationTest, ActiveEntriesOnly) {
    MonsterAnimCalibrationSO catalog;
    ASSERT_TRUE(catalog.LoadFromJson(R"({"schemaVersion": 1, "entries": [
        {"animKey": "heavy_v", "walkCanvasBoost": 1.4, "seamlessObstacleChain": true},
        {"animKey": "mage_v", "enabled": false},
        {"animKey": "fly_v"}
    ]})"));
    auto heavy = catalog.GetActiveEntry("heavy_v");
    ASSERT_NE(heavy, nullptr);
    EXPECT_FLOAT_EQ(heavy->walkCanvasBoost, 1.4f);
    EXPECT_TRUE(heavy->seamlessObstacleChain);
    // A disabled entry is reported like one that does not exist.
    EXPECT_EQ(catalog.GetActiveEntry("mage_v"), nullptr);
    auto fly = catalog.GetActiveEntry("fly_v");
    ASSERT_NE(fly, nullptr);
    // Minus one is what a value reads as when its key is absent from the text.
    EXPECT_FLOAT_EQ(fly->hitCanvasBoost, -1.f);
    EXPECT_FLOAT_EQ(fly->hitFootAnchorY, -1.f);
    EXPECT_FLOAT_EQ(fly->attackJuiceScale, -1.f);
    EXPECT_EQ(catalog.GetActiveEntry(""), nullptr);

    auto added = std::make_shared<MonsterAnimCalibrationEntry>();
    added->animKey = "familiar_t2";
    catalog.entries.push_back(added);
    // An entry made in code counts as enabled by default and is found although lookups ran before
    // it was pushed.
    EXPECT_EQ(catalog.GetActiveEntry("familiar_t2"), added);
}

TEST_F(MonsterAnimCalibrationTest, JsonRoundTrip) {
    MonsterAnimCalibrationSO catalog;
    auto entry = std::make_shared<MonsterAnimCalibrationEntry>();
    entry->animKey = "familiar_t1";
    entry->hitAnchorOffsetY = 0.1f;
    entry->notes = "lich tier 1";
    catalog.entries = {entry, nullptr};
    const std::string text = catalog.ToJson(false);
    EXPECT_NE(text.find("\"schemaVersion\":1"), std::string::npos);

    MonsterAnimCalibrationSO copy;
    ASSERT_TRUE(copy.LoadFromJson(text));
    // The null entry is left out of the text, so one entry comes back.
    ASSERT_EQ(copy.entries.size(), 1u);
    // The comparison is exact on purpose: the written number must read back as the very same
    // float.
    EXPECT_EQ(copy.entries[0]->hitAnchorOffsetY, 0.1f);
    EXPECT_EQ(copy.entries[0]->notes, "lich tier 1");
    EXPECT_EQ(MonsterAnimCalibrationSO().ToJson(false), R"({"schemaVersion":1,"entries":[]})");
}

TEST_F(MonsterAnimCalibrationTest, ResolveChain) {
    // With no catalog resource under this root, the fallback is an empty catalog and not null, so
    // callers can use the result directly.
    engine::Resources::SetRoot(std::string(GLV_TEST_DATA_DIR) + "/data_catalogs/no_resources");
    MonsterAnimCalibrationSO* fallback = MonsterAnimCalibrationSO::ResolveActive();
    ASSERT_NE(fallback, nullptr);
    EXPECT_TRUE(fallback->entries.empty());
    EXPECT_EQ(MonsterAnimCalibrationSO::ResolveActive(), fallback);  // built once
    EXPECT_EQ(MonsterAnimCalibrationSO::ResolveActiveEntry("heavy_v"), nullptr);

    MonsterAnimCalibrationSO registered;
    registered.LoadFromJson(R"({"entries": [{"animKey": "heavy_v"}]})");
    // The locator is given the address of a local, so the registration must not be used after this
    // test; TearDown clears it.
    ServiceLocator::Register(&registered);
    EXPECT_EQ(MonsterAnimCalibrationSO::ResolveActive(), &registered);
    EXPECT_NE(MonsterAnimCalibrationSO::ResolveActiveEntry("heavy_v"), nullptr);

    // The name is legal, since "override" is a keyword only after a member function's declarator.
    auto override = std::make_shared<MonsterAnimCalibrationSO>();
    MonsterAnimCalibrationSO::SetRuntimeOverride(override);
    EXPECT_EQ(MonsterAnimCalibrationSO::ResolveActive(), override.get());
    // The override is empty, so null here shows that a miss does not fall through to the
    // registered catalog, which does have this key.
    EXPECT_EQ(MonsterAnimCalibrationSO::ResolveActiveEntry("heavy_v"), nullptr);
    EXPECT_EQ(MonsterAnimCalibrationSO::ResolveActiveEntry(""), nullptr);
}

TEST_F(MonsterAnimCalibrationTest, FallbackFromTheResource) {
    // The root has to be set before the first resolve, because the fallback is built once and then
    // reused.
    engine::Resources::SetRoot(std::string(GLV_TEST_DATA_DIR) + "/data_catalogs/resources");
    auto entry = MonsterAnimCalibrationSO::ResolveActiveEntry("heavy_v");
    ASSERT_NE(entry, nullptr);
    EXPECT_FLOAT_EQ(entry->walkCanvasBoost, 1.3f);
}

}  // namespace
}  // namespace gv
