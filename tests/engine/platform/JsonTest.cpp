/*
 * Converts sample records to JSON text and back and checks the rules that a record registered with
 * GLV_JSON_RECORD keeps. The defaults in the records are the expected values for whatever the text
 * leaves out, so changing one breaks the tests that compare against it. JsonFromText parses and
 * converts into a typed target, JsonToText writes one out, and JsonTryParse gives an untyped
 * document for looking at the text itself. A failed read must leave its target as it was.
 */
#include "engine/platform/Json.h"
#include "engine/platform/JsonLimits.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace jsontest {

// These numbers are what gets written: {Death, None} becomes [7,0]. Renumbering an entry changes
// the meaning of stored text.
enum class School : int32_t { None = 0, Fire = 1, Ice = 2, Death = 7 };

// Has to stay an aggregate with this member order, because tests build it by position, as in
// {"gem", 42, School::Ice}.
struct Reward {
    std::string id = "orbs";
    int32_t amount = 5;
    School school = School::Fire;
};
// The order of this list is the order of the keys in the output.
GLV_JSON_RECORD(Reward, id, amount, school)

struct Profile {
    int32_t schemaVersion = 1;
    std::string name = "Mage";
    int64_t savedAtMs = 1700000000000;
    float volume = 0.75f;
    double ratio = 0.5;
    bool tutorialDone = true;
    // Starts non-empty so that a null, which empties the list, can be told from a missing key,
    // which leaves {3, 2}.
    std::vector<int32_t> stars{3, 2};
    std::vector<std::string> tags{"a"};
    std::vector<School> schools{School::Ice};
    Reward main;
    std::vector<Reward> rewards;
    std::map<std::string, int32_t> counters;
};
GLV_JSON_RECORD(Profile, schemaVersion, name, savedAtMs, volume, ratio, tutorialDone, stars, tags, schools, main,
                rewards, counters)

// A wide record checks that the field list expands past a handful of fields.
struct Wide {
    int f01 = 1, f02 = 2, f03 = 3, f04 = 4, f05 = 5, f06 = 6, f07 = 7, f08 = 8, f09 = 9, f10 = 10;
    int f11 = 11, f12 = 12, f13 = 13, f14 = 14, f15 = 15, f16 = 16, f17 = 17, f18 = 18, f19 = 19, f20 = 20;
    int f21 = 21, f22 = 22, f23 = 23, f24 = 24, f25 = 25, f26 = 26, f27 = 27, f28 = 28, f29 = 29, f30 = 30;
    int f31 = 31, f32 = 32, f33 = 33, f34 = 34, f35 = 35, f36 = 36, f37 = 37, f38 = 38, f39 = 39, f40 = 40;
    int f41 = 41, f42 = 42, f43 = 43, f44 = 44, f45 = 45, f46 = 46, f47 = 47, f48 = 48;
};
GLV_JSON_RECORD(Wide, f01, f02, f03, f04, f05, f06, f07, f08, f09, f10, f11, f12, f13, f14, f15, f16, f17, f18,
                f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38,
                f39, f40, f41, f42, f43, f44, f45, f46, f47, f48)

} // namespace jsontest

namespace {

using engine::Json;
using engine::JsonFromText;
using engine::JsonToText;
using jsontest::Profile;
using jsontest::Reward;
using jsontest::School;

TEST(Json, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    Profile profile;
    ASSERT_TRUE(JsonFromText(R"({"name":"Ayla","unknown":[1,2],"main":{"amount":9}})", profile));
    EXPECT_EQ(profile.name, "Ayla");
    EXPECT_EQ(profile.schemaVersion, 1);
    EXPECT_EQ(profile.savedAtMs, 1700000000000);
    EXPECT_EQ(profile.volume, 0.75f);
    EXPECT_EQ(profile.stars, (std::vector<int32_t>{3, 2}));
    // Missing keys of a nested record keep that record's defaults.
    EXPECT_EQ(profile.main.amount, 9);
    EXPECT_EQ(profile.main.id, "orbs");
    EXPECT_EQ(profile.main.school, School::Fire);
}

TEST(Json, NullReadsAsEmptyForStringsAndListsAndKeepsOtherDefaults) {
    Profile profile;
    // The map is empty by default, so it needs an entry for the null to clear.
    profile.counters["x"] = 1;
    // Null empties strings, lists and maps, but numbers and records keep their defaults. Inside
    // rewards a null element still counts as an entry and gives a default Reward.
    ASSERT_TRUE(JsonFromText(R"({"name":null,"stars":null,"tags":null,"counters":null,"main":null,
                                 "volume":null,"schemaVersion":null,"rewards":[null,{"id":null}]})",
                             profile));
    EXPECT_EQ(profile.name, "");
    EXPECT_TRUE(profile.stars.empty());
    EXPECT_TRUE(profile.tags.empty());
    EXPECT_TRUE(profile.counters.empty());
    EXPECT_EQ(profile.main.id, "orbs");
    EXPECT_EQ(profile.volume, 0.75f);
    EXPECT_EQ(profile.schemaVersion, 1);
    ASSERT_EQ(profile.rewards.size(), 2u);
    EXPECT_EQ(profile.rewards[0].amount, 5);
    EXPECT_EQ(profile.rewards[1].id, "");
    EXPECT_EQ(profile.rewards[1].amount, 5);
}

TEST(Json, BadTextOrWrongTypesFailAndLeaveTheTargetUntouched) {
    // The empty, blank, truncated, trailing-comma and bad UTF-8 texts are not valid JSON; the
    // others parse and fail when converted to Profile. A bare null is refused here although a null
    // field is accepted.
    const char* cases[] = {
        "",
        "   ",
        "null",
        R"({"name":"Ayla")",             // truncated
        R"({"name":"Ayla",})",           // trailing comma
        R"({"schemaVersion":"1"})",      // string for an int
        R"({"name":12})",                // number for a string
        R"({"tutorialDone":1})",         // number for a bool
        R"({"stars":[1,"2"]})",          // wrong element
        R"({"stars":{"a":1}})",          // object for a list
        R"({"main":5})",                 // number for a record
        R"({"rewards":[{"amount":"x"}]})",
        R"({"counters":[1]})",
        R"({"schemaVersion":3000000000})",   // out of int32 range
        R"({"schemaVersion":1e300})",
        R"({"volume":1e300})",                // out of float range
        R"({"schools":[-3000000000]})",
        R"([1,2,3])",                         // array for a record
        "{\"name\":\"\xff\"}",                // invalid UTF-8
    };
    for (const char* text : cases) {
        Profile profile;
        // Differs from the default "Mage", so a target that was reset to defaults is caught as
        // well as one half filled.
        profile.name = "kept";
        std::string error;
        EXPECT_FALSE(JsonFromText(text, profile, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(profile.name, "kept") << text;
        EXPECT_EQ(profile.stars, (std::vector<int32_t>{3, 2})) << text;
    }
}

TEST(Json, FractionalNumberIntoIntegerTruncates) {
    Profile profile;
    // Fractions are cut toward zero: -2.9 gives -2, where rounding down would give -3. A whole
    // number is also accepted for a float field.
    ASSERT_TRUE(JsonFromText(R"({"schemaVersion":3.7,"savedAtMs":-2.9,"volume":2,"stars":[1.5]})", profile));
    EXPECT_EQ(profile.schemaVersion, 3);
    EXPECT_EQ(profile.savedAtMs, -2);
    EXPECT_EQ(profile.volume, 2.0f);
    EXPECT_EQ(profile.stars, (std::vector<int32_t>{1}));
}

TEST(Json, RecordsRoundTripWithNestingEnumsAndExactFloats) {
    Profile original;
    original.name = "Ведьма 魔法 🔥";
    // This is -(2^53 + 1), which a double cannot hold; a path through double would return
    // -9007199254740992.
    original.savedAtMs = -9007199254740993;
    original.volume = 0.1f;
    original.ratio = 1.0 / 3.0;
    original.tutorialDone = false;
    original.schools = {School::Death, School::None};
    original.main = {"gem", 42, School::Ice};
    original.rewards = {{"a", 1, School::Death}, {"b", -2, School::None}};
    original.counters = {{"wins", 3}, {"losses", 0}};

    const std::string text = JsonToText(original);
    Profile read;
    // Reading must replace the list, not append to it: with the stale entry kept, the size below
    // would be 3.
    read.rewards = {{"stale", 0, School::Fire}};
    ASSERT_TRUE(JsonFromText(text, read)) << text;
    EXPECT_EQ(read.name, original.name);
    EXPECT_EQ(read.savedAtMs, original.savedAtMs);
    EXPECT_EQ(read.volume, original.volume);
    EXPECT_EQ(read.ratio, original.ratio);
    EXPECT_EQ(read.tutorialDone, false);
    EXPECT_EQ(read.schools, original.schools);
    EXPECT_EQ(read.main.id, "gem");
    EXPECT_EQ(read.main.school, School::Ice);
    ASSERT_EQ(read.rewards.size(), 2u);
    EXPECT_EQ(read.rewards[1].id, "b");
    EXPECT_EQ(read.rewards[1].amount, -2);
    EXPECT_EQ(read.counters, original.counters);

    // Enumerations are plain integers on disk; UTF-8 is written as is.
    Json document;
    ASSERT_TRUE(engine::JsonTryParse(text, document, nullptr));
    EXPECT_EQ(document["schools"], Json::parse("[7,0]"));
    EXPECT_NE(text.find("Ведьма 魔法 🔥"), std::string::npos);
    // The float is written in its own short form; widened to double first it would print as
    // 0.10000000149011612.
    EXPECT_NE(text.find("\"volume\": 0.1,"), std::string::npos) << text;
}

TEST(Json, FloatsRoundTripBitExact) {
    // Covers both zeros, the smallest normal float, subnormals such as 1e-45f, the largest finite
    // value, and 16777217, which is 2^24 + 1 and already rounds to 16777216 as a float.
    const float values[] = {0.0f, -0.0f, 1.0f / 3.0f, 0.1f, 1e-38f, 1.17549435e-38f, 1e-45f, 3.4028235e38f,
                            16777217.0f, 123456.789f, -2.5e-7f, 0.3f};
    for (float value : values) {
        const std::string text = JsonToText(std::vector<float>{value}, false);
        std::vector<float> back;
        ASSERT_TRUE(JsonFromText(text, back)) << text;
        ASSERT_EQ(back.size(), 1u);
        // -0.0f == 0.0f is true, so the sign needs its own check.
        EXPECT_EQ(std::signbit(back[0]), std::signbit(value)) << text;
        EXPECT_EQ(back[0], value) << text;
    }
    // Sweep a spread of bit patterns; each must come back identical.
    for (uint32_t bits = 0x00000001u; bits < 0x7f800000u; bits += 0x000f4243u) {
        float value;
        // The sweep starts at the smallest subnormal and ends below 0x7f800000, the pattern of
        // infinity, so each value is finite and positive. The step of 1000003 gives 2140 values.
        std::memcpy(&value, &bits, sizeof value);
        float back = -1.0f;
        ASSERT_TRUE(JsonFromText(JsonToText(value, false), back));
        ASSERT_EQ(back, value) << bits;
    }
}

TEST(Json, PrettyOutputUsesFourSpacesInFieldOrder) {
    Reward reward{"gem", 3, School::Ice};
    EXPECT_EQ(JsonToText(reward), "{\n    \"id\": \"gem\",\n    \"amount\": 3,\n    \"school\": 2\n}");
    EXPECT_EQ(JsonToText(reward, false), R"({"id":"gem","amount":3,"school":2})");
}

TEST(Json, WideRecordMapsEveryField) {
    jsontest::Wide wide;
    wide.f01 = -1;
    wide.f48 = -48;
    const std::string text = JsonToText(wide, false);
    jsontest::Wide back;
    // Zeroed so that 25 can only come from the text, not from the default.
    back.f25 = 0;
    ASSERT_TRUE(JsonFromText(text, back));
    EXPECT_EQ(back.f01, -1);
    EXPECT_EQ(back.f25, 25);
    EXPECT_EQ(back.f48, -48);
    EXPECT_NE(text.find("\"f47\":47"), std::string::npos);
}

TEST(Json, InvalidUtf8IsReplacedOnWriteInsteadOfThrowing) {
    // The byte 0xff never occurs in UTF-8. It turns into EF BF BD, the encoding of U+FFFD, whereas
    // reading such a byte is an error.
    Reward reward{"bad\xff", 1, School::None};
    const std::string text = JsonToText(reward, false);
    EXPECT_EQ(text, "{\"id\":\"bad\xEF\xBF\xBD\",\"amount\":1,\"school\":0}");
}

TEST(Json, TryParseReportsErrorsAndKeepsTheDocument) {
    Json document = Json::parse(R"({"keep":true})");
    std::string error;
    EXPECT_FALSE(engine::JsonTryParse(R"({"a":)", document, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(document["keep"], true);
    ASSERT_TRUE(engine::JsonTryParse(R"({"b":1,"a":2})", document, &error));
    EXPECT_EQ(document.begin().key(), "b"); // insertion order kept

    // Deep nesting is refused (printing it would overflow the stack); brackets in
    // strings do not count.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_FALSE(engine::JsonTryParse(deep, document, &error));
    EXPECT_EQ(document["b"], 1);
    const int limit = engine::JsonMaxNesting;
    // Exactly at the limit, so it must pass. The string holds an escaped quote before four
    // brackets: a scan that took that quote for the end of the string would count them and refuse
    // the text.
    const std::string nested = std::string(limit, '[') + "\"\\\"[[[[\"" + std::string(limit, ']');
    EXPECT_TRUE(engine::JsonTryParse(nested, document, &error)) << error;
    const std::string over = std::string(limit + 1, '[') + std::string(limit + 1, ']');
    EXPECT_FALSE(engine::JsonTryParse(over, document, &error));
}

} // namespace
