/*
 * Tests of the gesture template library: loading it from JSON text, looking entries up by name,
 * and mapping template names to ultimate spell slots. A load fills the version and the entries,
 * while settings the text does not carry stay as they were. A text that fails to load must leave
 * the earlier contents whole, so the last test loads good text first and bad text after it.
 */
#include <gtest/gtest.h>

#include "data/GestureLibrarySO.h"
#include "../support/LogCapture.h"

namespace gv {
namespace {

// The first id is 2^53 + 1, which a double cannot hold, so it survives only if ids are read as
// integers. The rest covers gaps: a point without a timestamp, a stroke without points, a gesture
// without strokes, and a second "ulti2" for the duplicate rule.
constexpr const char* kLibrary = R"({
    "version": 3,
    "entries": [
        {"name": "ulti2", "gestures": [
            {"id": 9007199254740993, "strokes": [
                {"points": [{"x": 1.5, "y": 2, "timestamp": 1700000000123}, {"x": 3, "y": 4}]},
                {"points": []}
            ]},
            {"id": 2}
        ]},
        {"name": "scribble"},
        {"name": "ulti2", "gestures": []}
    ]
})";

TEST(GestureLibraryTest, LoadsTemplatesAndKeepsSettings) {
    GestureLibrarySO lib;
    lib.recognitionScoreThreshold = 2.5f;
    lib.temporalSampleCount = 32;
    ASSERT_TRUE(lib.LoadFromJson(kLibrary));
    EXPECT_EQ(lib.version, 3);
    EXPECT_FLOAT_EQ(lib.recognitionScoreThreshold, 2.5f);
    EXPECT_EQ(lib.temporalSampleCount, 32);
    EXPECT_EQ(lib.sequenceType, 2);
    EXPECT_EQ(lib.orientationStyle, 2);
    ASSERT_EQ(lib.entries.size(), 3u);

    auto rune = lib.GetByName("ulti2");
    ASSERT_EQ(rune, lib.entries[0]);  // the first of that name
    ASSERT_EQ(rune->gestures.size(), 2u);
    const auto& record = rune->gestures[0];
    EXPECT_EQ(record.id, 9007199254740993LL);
    ASSERT_EQ(record.strokes.size(), 2u);
    ASSERT_EQ(record.strokes[0].points.size(), 2u);
    EXPECT_FLOAT_EQ(record.strokes[0].points[0].x, 1.5f);
    EXPECT_EQ(record.strokes[0].points[0].timestamp, 1700000000123LL);
    EXPECT_TRUE(rune->gestures[1].strokes.empty());
    EXPECT_TRUE(lib.GetByName("scribble")->gestures.empty());
    EXPECT_EQ(lib.GetByName(""), nullptr);
    EXPECT_EQ(lib.GetByName("Ulti2"), nullptr);
}

TEST(GestureLibraryTest, SlotsOfTemplateNames) {
    const std::pair<const char*, SpellSlotType> cases[] = {
        {"ulti1", SpellSlotType::Ultimate1}, {"ulti2", SpellSlotType::Ultimate2},
        {"ulti3", SpellSlotType::Ultimate3}, {"ulti4", SpellSlotType::None},
        {"ULTI1", SpellSlotType::None},      {"", SpellSlotType::None},
    };
    for (const auto& [name, slot] : cases) {
        GestureTemplateEntry e;
        e.name = name;
        EXPECT_EQ(e.UltimateSlotType(), slot) << name;
    }
}

TEST(GestureLibraryTest, BadTextKeepsWhatWasLoaded) {
    GestureLibrarySO lib;
    ASSERT_TRUE(lib.LoadFromJson(kLibrary));
    test::LogCapture log;
    // The strokes value is an object where an array belongs. Version 4 comes before it in the
    // text, so finding version 3 afterwards shows that nothing of a failed load is kept.
    EXPECT_FALSE(lib.LoadFromJson(R"({"version": 4, "entries": [{"name": "ulti1", "gestures": [{"strokes": {}}]}]})"));
    EXPECT_FALSE(lib.LoadFromJson(""));
    EXPECT_EQ(log.Warnings("RawData/spells_gestures"), 2);
    EXPECT_EQ(lib.version, 3);
    EXPECT_EQ(lib.entries.size(), 3u);

    // A text without entries empties the library.
    EXPECT_TRUE(lib.LoadFromJson(R"({"version": 5})"));
    EXPECT_EQ(lib.version, 5);
    EXPECT_TRUE(lib.entries.empty());
}

}  // namespace
}  // namespace gv
