// Every catalog loader against unusable texts: it returns false without
// throwing, keeps its fallback state and writes exactly one warning naming
// the resource.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "CatalogFixtures.h"
#include "data/AssetManifestLoader.h"
#include "data/BalanceConfigSO.h"
#include "data/GestureLibrarySO.h"
#include "data/LevelDatabaseSO.h"
#include "data/LevelMapRegistrySO.h"
#include "data/MonsterAnimCalibrationSO.h"
#include "data/SpellDatabaseSO.h"
#include "data/WaveConfigDatabaseSO.h"
#include "data/WorldMapDatabaseSO.h"
#include "../support/LogCapture.h"

namespace gv {
namespace {

using test::ReadCatalogFixture;

// One row of the table that the failure test runs. The rows hide the different catalog types
// behind one function, so every loader meets the same texts and the same checks.
struct CatalogUnderTest {
    // Shown in failure messages to tell the rows apart.
    const char* name;
    const char* wrongType;  // valid JSON with one value of the wrong kind deep inside
    // Loads the text into a catalog that held good data; true when it is back in
    // its fallback state afterwards.
    std::function<bool(const std::string& text, bool& loaded)> loadAndCheckFallback;
};

// Differs from the loaders' own resource names, so a warning that contains it proves that the
// loader used the name passed in.
const std::string kResource = "RawData/test_resource";

// To cover a new catalog, add a row with a text that is wrong in one nested value and a function
// that fills the catalog, loads the bad text and checks the result. Data loaded first matters:
// without it, a loader that forgets to clear old entries would still pass.
std::vector<CatalogUnderTest> Catalogs() {
    return {
        {"levels", R"({"levels": [{"levelId": "h_1"}, {"levelId": "h_2", "orbPrice": 1.5e12}]})",
         [](const std::string& text, bool& loaded) {
             LevelDatabaseSO db;
             db.LoadFromJson(R"({"levels": [{"levelId": "h_9"}]})");
             loaded = db.LoadFromJson(text, kResource);
             // Both the list and the lookup by id are checked, since clearing one does not clear
             // the other.
             return db.levels.empty() && db.Get("h_9") == nullptr;
         }},
        {"orb overlay", R"({"entries": [{"levelId": "h_1", "orbPrice": true}]})",
         [](const std::string& text, bool& loaded) {
             LevelDatabaseSO db;
             db.LoadFromJson(R"({"levels": [{"levelId": "h_1", "orbPrice": 6}]})");
             loaded = db.ApplyOrbBalanceJson(text, kResource);
             // An overlay that fails must leave the base catalog alone, so here the fallback is
             // the loaded price of 6 and not an empty list.
             return db.Get("h_1") && db.Get("h_1")->orbPrice == 6;
         }},
        {"waves", R"({"waves": [{"waveConfigId": "h_1_waves", "customWaves": [{"spawns": [{"count": "3"}]}]}]})",
         [](const std::string& text, bool& loaded) {
             WaveConfigDatabaseSO db;
             db.LoadFromJson(R"({"waves": [{"waveConfigId": "h_9_waves"}]})");
             loaded = db.LoadFromJson(text, kResource);
             return db.waves.empty() && db.GetForLevel("h_9") == nullptr;
         }},
        {"level map", R"({"levelId": "h_1", "objects": [{"objectType": 2, "animIndex": 256}]})",
         [](const std::string& text, bool& loaded) {
             LevelMapRegistrySO registry;
             // The registry adds one map per call, so the check is that a rejected text adds
             // nothing. In the row's own text, 256 is one more than a byte can hold.
             loaded = registry.AddFromJson(text, kResource);
             return registry.maps.empty();
         }},
        {"spells", R"({"spells": [{"school": 1, "spellType": 1, "level": 1, "descKey": 7}]})",
         [](const std::string& text, bool& loaded) {
             SpellDatabaseSO db;
             db.LoadFromJson(R"({"spells": [{"school": 1, "spellType": 1, "level": 1}]})");
             loaded = db.LoadFromJson(text, kResource);
             // Spells are kept in several forms, by level, as base spells and behind a lookup, and
             // all three must be empty together.
             return db.levels.empty() && db.baseSpells.empty() && db.GetSpellLevel(1, 1, 1) == nullptr;
         }},
        {"world map", R"({"polygons": [{"levelId": "h_1", "points": [{"x": 1, "y": [2]}]}]})",
         [](const std::string& text, bool& loaded) {
             WorldMapDatabaseSO db;
             db.LoadFromJson(R"({"polygons": [{"levelId": "h_9"}]})");
             loaded = db.LoadFromJson(text, kResource);
             return db.polygons.empty() && db.Get("h_9") == nullptr;
         }},
        {"gestures", R"({"entries": [{"name": "ulti1", "gestures": [{"id": "one"}]}]})",
         [](const std::string& text, bool& loaded) {
             GestureLibrarySO lib;
             loaded = lib.LoadFromJson(text, kResource);
             // An empty gesture library still has settings, so the version and threshold must read
             // as their defaults as well.
             return lib.entries.empty() && lib.version == 1 && lib.recognitionScoreThreshold == 1.5f;
         }},
        {"balance", R"({"simpleHpByAct": [1, "two", 3]})",
         [](const std::string& text, bool& loaded) {
             BalanceConfigSO balance;
             balance.LoadFromJson(R"({"startingOrbs": 50})", "first");
             loaded = balance.LoadFromJson(text, kResource);
             // 50 from the first load must return to the default 5, and the array element that
             // held "two" must read 25.
             return balance.startingOrbs == 5 && balance.simpleHpByAct[1] == 25.f;
         }},
        {"monster calibration", R"({"schemaVersion": 1, "entries": [{"animKey": "heavy_v", "enabled": "yes"}]})",
         [](const std::string& text, bool& loaded) {
             MonsterAnimCalibrationSO catalog;
             catalog.LoadFromJson(R"({"entries": [{"animKey": "fly_v"}]})");
             loaded = catalog.LoadFromJson(text, kResource);
             return catalog.entries.empty() && catalog.GetActiveEntry("fly_v") == nullptr;
         }},
        {"asset manifest", R"({"textures": [{"name": "a", "groups": [1]}], "audio": []})",
         [](const std::string& text, bool& loaded) {
             SpriteRegistrySO sprites;
             AudioCatalogSO audio;
             AssetManifestLoader::LoadFromJson(R"({"textures": [{"name": "a"}], "audio": [{"name": "b"}]})", sprites,
                                               audio);
             loaded = AssetManifestLoader::LoadFromJson(text, sprites, audio, kResource);
             // The fault is in the textures alone, yet the audio catalog has to be emptied too,
             // because both come from one manifest.
             return sprites.sprites.empty() && audio.entries.empty() && sprites.GetEntry("a") == nullptr &&
                    audio.Get("b") == nullptr;
         }},
    };
}

// Runs ten catalogs against seven texts, 70 loads in all. Syntax errors, blank text and a wrong
// root type are shared by all rows; the wrong value deep inside has to fit each catalog.
TEST(CatalogLoadFailureTest, UnusableTextsLeaveFallbackWithOneWarning) {
    const std::string truncated = ReadCatalogFixture("levels_truncated.json");
    const std::string empty = ReadCatalogFixture("empty.json");
    for (const auto& catalog : Catalogs()) {
        const std::pair<const char*, std::string> texts[] = {
            {"wrong type", catalog.wrongType},
            {"truncated", truncated},
            {"empty", empty},
            {"blank", " \n\t "},
            {"array root", "[1, 2]"},
            {"null root", "null"},
            {"not json", "levels: none"},
        };
        for (const auto& [what, text] : texts) {
            // A new capture for each load starts the count at zero. It also covers the good data
            // loaded first, which therefore has to load without a warning.
            test::LogCapture log;
            // Both flags start at the failing answer, so a row that never sets them cannot pass by
            // accident.
            bool loaded = true;
            bool fallback = false;
            // An exception ends the whole test here, while the checks below record a failure and
            // go on to the next text.
            ASSERT_NO_THROW(fallback = catalog.loadAndCheckFallback(text, loaded)) << catalog.name << ", " << what;
            EXPECT_FALSE(loaded) << catalog.name << ", " << what;
            EXPECT_TRUE(fallback) << catalog.name << ", " << what;
            EXPECT_EQ(log.Warnings(), 1) << catalog.name << ", " << what;
            // Together with the total above, this means that the one warning is also the one that
            // names the resource.
            EXPECT_EQ(log.Warnings(kResource), 1) << catalog.name << ", " << what;
        }
    }
}

TEST(CatalogLoadFailureTest, WrongTypeLevelFixtureKeepsNoPartialCatalog) {
    LevelDatabaseSO db;
    test::LogCapture log;
    // No resource name is passed, so the warning has to carry the loader's default,
    // RawData/levels_desc.
    EXPECT_FALSE(db.LoadFromJson(ReadCatalogFixture("levels_wrong_type.json")));
    EXPECT_TRUE(db.levels.empty());
    // The lookup must be as empty as the list, so that no level read before the error can still be
    // found.
    EXPECT_EQ(db.Get("h_1"), nullptr);
    EXPECT_EQ(log.Warnings("[TMV:BOOT]"), 1);
    EXPECT_EQ(log.Warnings("RawData/levels_desc"), 1);
}

}  // namespace
}  // namespace gv
