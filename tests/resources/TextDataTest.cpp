// The shipped texts: every key the code and the data name has its English
// text, and every language carries the same keys with the same placeholders.
#include <map>
#include <set>
#include <string>

#include "GameDataFixture.h"
#include "SourceKeyScanner.h"
#include "data/MonsterAnimCalibrationSO.h"
#include "services/HelpTopicDatabaseSO.h"
#include "services/LocalizationDatabaseSO.h"
#include "services/LocalizationRecords.h"

namespace gv::test {
namespace {

// Each code serves twice, as the resource file name under RawData/Localization and as the locale
// the parsed table has to declare. English stands in the list too, so it goes through the same
// checks for duplicates and empty texts.
constexpr const char* kLocales[] = {"en", "ru", "de", "fr", "it", "zh"};

class TextDataTest : public GameDataTest {
protected:
    // A static method hides the base one instead of overriding it, so the base setup has to be
    // called by name. GoogleTest runs this once, before the first test of the suite, and the tests
    // share what it loads.
    static void SetUpTestSuite() {
        GameDataTest::SetUpTestSuite();
        for (const char* code : kLocales) {
            LocalizationLocaleJson table;
            std::string error;
            const std::string text = ReadResource(std::string("RawData/Localization/") + code);
            // The outcome is stored, not asserted, so a broken file is reported by the language
            // test with its parser message. The table is kept and added to the catalog even when
            // parsing failed.
            Parsed[code] = engine::JsonFromText(text, table, &error);
            ParseErrors[code] = error;
            Tables[code] = table;
            Catalog.AddOrUpdateLocale(table);
        }
    }

    static std::set<std::string> Keys(const std::string& code) {
        std::set<std::string> keys;
        for (const auto& e : Tables[code].entries) keys.insert(e.key);
        return keys;
    }
    // An entry with an empty text counts as no English text, just like a key that is absent. The
    // first entry with the key decides.
    static bool HasEnglish(const std::string& key) {
        for (const auto& e : Tables["en"].entries)
            if (e.key == key) return !e.value.empty();
        return false;
    }
    // The "%2$s"-style and plain "%s"/"%d" arguments of a text.
    static std::multiset<std::string> Placeholders(const std::string& value) {
        // A multiset compares what is used and how often, but not where. "%1$s of %2$d" equals
        // "%2$d: %1$s", while "%s %s" differs from "%s".
        std::multiset<std::string> found;
        // Stopping one short of the end keeps value[i + 1] in range, so a lone "%" at the end is
        // ignored. An empty text never enters the loop.
        for (size_t i = 0; i + 1 < value.size(); ++i) {
            if (value[i] != '%') continue;
            // "%%" prints a percent sign. Both characters are stepped over, or the second one in
            // "%%s" would be read as the start of "%s".
            if (value[i + 1] == '%') {
                ++i;
                continue;
            }
            // For "%2$s" at i = 0, j moves past the digit to the "$" at 2, and substr(0, 4) takes
            // the whole argument. With no digits j stays at i + 1, which leaves only the plain
            // "%s" and "%d" forms.
            size_t j = i + 1;
            while (j < value.size() && value[j] >= '0' && value[j] <= '9') ++j;
            if (j > i + 1 && j + 1 < value.size() && value[j] == '$' && std::string("sdif").find(value[j + 1]) != std::string::npos)
                found.insert(value.substr(i, j + 2 - i));
            else if (j == i + 1 && (value[j] == 's' || value[j] == 'd'))
                found.insert(value.substr(i, 2));
        }
        return found;
    }

    // These maps are filled in SetUpTestSuite and keyed by language code. The tests read them with
    // operator[], so an unknown code would give an empty entry, not an error.
    static inline std::map<std::string, bool> Parsed;
    static inline std::map<std::string, std::string> ParseErrors;
    static inline std::map<std::string, LocalizationLocaleJson> Tables;
    static inline LocalizationDatabaseSO Catalog;
};

TEST_F(TextDataTest, EveryLanguageParsesAndHoldsTheEnglishKeysWithTheirPlaceholders) {
    std::map<std::string, std::string> english;
    for (const auto& e : Tables["en"].entries) english[e.key] = e.value;
    ASSERT_FALSE(english.empty());
    for (const char* code : kLocales) {
        SCOPED_TRACE(code);
        // A fatal check inside the loop ends the whole test, so languages after a broken one are
        // not looked at in that run.
        ASSERT_TRUE(Parsed[code]) << ParseErrors[code];
        EXPECT_EQ(Tables[code].locale, code);
        std::set<std::string> seen;
        for (const auto& e : Tables[code].entries) {
            EXPECT_TRUE(seen.insert(e.key).second) << "duplicate key " << e.key;
            EXPECT_FALSE(e.value.empty()) << e.key;
            const auto en = english.find(e.key);
            // This has to be fatal, because the iterator is dereferenced on the next line.
            ASSERT_NE(en, english.end()) << "key not in English: " << e.key;
            EXPECT_EQ(Placeholders(e.value), Placeholders(en->second)) << e.key;
        }
        // Every key in seen was found in English above, so equal sizes mean equal sets. A missing
        // translation therefore shows up as a lower count.
        EXPECT_EQ(seen.size(), english.size()) << "missing keys";
        EXPECT_TRUE(Catalog.HasLocale(code));
    }
}

TEST_F(TextDataTest, SourceScannerFindsKeysByHowTheyAreUsed) {
    // The sample mixes uses that count with ones that must be passed over: effect and animation
    // keys, a Get on something other than the texts, a commented-out call, and returns from
    // functions whose names do not mark a text key.
    const std::string sample = R"(
        label->SetText(_loc->Get("fight"));
        auto t = localization.GetFormatted("you_received_orbs", {n});
        text = ResolveLocalized("back");
        failReasonKey = "req_lvl";
        HitEffectKey = "explosion";
        MonsterAnimKey = "whisp";
        auto w = waves.Get("h_1_waves");
        // loc->Get("commented_out");
        std::string GetTitleKey(RankType r) { switch (r) { case A: return "r_adept"; default: return ""; } }
        std::string Describe() { return "not_a_key"; }
        const char* ResolveSpriteKey() { return "orb_bg"; }
    )";
    std::set<std::string> keys;
    for (const auto& use : SourceKeyScanner::ScanText(sample, "ui/Sample.cpp")) keys.insert(use.key);
    // The whole set is compared, so a key reported wrongly fails as surely as one that was
    // overlooked. The empty return in GetTitleKey must not appear either.
    EXPECT_EQ(keys, (std::set<std::string>{"fight", "you_received_orbs", "back", "req_lvl", "r_adept"}));
}

TEST_F(TextDataTest, EveryKeyTheCodeUsesHasEnglishText) {
    const auto uses = SourceKeyScanner::ScanTree(std::string(GLV_SOURCE_DIR) + "/src");
    // With no uses found, the loop below would check nothing and still pass.
    ASSERT_FALSE(uses.empty());
    for (const auto& use : uses) EXPECT_TRUE(HasEnglish(use.key)) << use.key << " at " << use.where;
}

TEST_F(TextDataTest, EveryKeyTheDataNamesHasEnglishText) {
    for (const auto& level : Levels->levels) {
        EXPECT_TRUE(HasEnglish(level->nameKey)) << level->levelId << " " << level->nameKey;
        EXPECT_TRUE(HasEnglish(level->goalDescKey)) << level->levelId << " " << level->goalDescKey;
    }
    HelpTopicDatabaseJson help;
    ASSERT_TRUE(engine::JsonFromText(ReadResource("RawData/help_topics"), help));
    HelpTopicDatabaseSO topics;
    topics.topics = help.topics;
    // The ids run from 1 to 15 without gaps; a missing one stops the test before the pointer is
    // used.
    for (int id = 1; id <= 15; ++id) {
        const HelpTopicEntry* topic = topics.Get(id);
        ASSERT_TRUE(topic) << "help topic " << id;
        EXPECT_TRUE(HasEnglish(topic->TitleKey())) << id;
        EXPECT_TRUE(HasEnglish(topic->descKey)) << id;
        EXPECT_FALSE(topic->ImageName().empty()) << id;
    }
    ASSERT_TRUE(Spells);
    for (const auto& row : Spells->levels) {
        EXPECT_TRUE(HasEnglish(row->descKey)) << row->descKey;
        // A next-level line is a key, then literal text after the first blank.
        for (const std::string& line : {row->nextLvlDesc1, row->nextLvlDesc2}) {
            if (line.empty()) continue;
            // For "dmg_up +5" the key is "dmg_up". Without a blank, find gives npos and substr
            // returns the whole line.
            const std::string key = line.substr(0, line.find(' '));
            EXPECT_TRUE(HasEnglish(key)) << line;
        }
    }
}

TEST_F(TextDataTest, RuneHelpPagesNameTheRunesAsTheHudShowsThem) {
    HelpTopicDatabaseJson help;
    ASSERT_TRUE(engine::JsonFromText(ReadResource("RawData/help_topics"), help));
    HelpTopicDatabaseSO topics;
    topics.topics = help.topics;
    const struct {
        int topic;
        const char* word;
    } pages[] = {{6, "circle"}, {7, "chevron"}, {8, "infinity"}};
    for (const auto& page : pages) {
        const HelpTopicEntry* topic = topics.Get(page.topic);
        ASSERT_TRUE(topic) << page.topic;
        std::string text;
        // If the description key has no English entry, text stays empty and the search below fails
        // for that page.
        for (const auto& e : Tables["en"].entries)
            if (e.key == topic->descKey) text = e.value;
        // The search is case-sensitive, so the word has to appear in lower case somewhere in the
        // text.
        EXPECT_NE(text.find(page.word), std::string::npos) << text;
    }
}

TEST_F(TextDataTest, MonsterCalibrationNamesOnlyRealAnimations) {
    MonsterAnimCalibrationSO calibration;
    ASSERT_TRUE(calibration.LoadFromJson(ReadResource("RawData/monster_anim_calibration")));
    ASSERT_FALSE(calibration.entries.empty());
    const std::set<std::string> known{"orc_h",  "scorpion_a", "simple_v",    "heavy_h",     "heavy_a",
                                      "heavy_v", "fly_h",      "fly_a",       "fly_v",       "mage_h",
                                      "mage_a",  "mage_v",     "familiar_t1", "familiar_t2", "familiar_t3"};
    for (const auto& entry : calibration.entries) {
        // The check goes one way: an entry must use a known name, but a known name may be without
        // an entry.
        EXPECT_TRUE(known.count(entry->animKey)) << entry->animKey;
        EXPECT_TRUE(calibration.GetActiveEntry(entry->animKey)) << entry->animKey;
    }
}

}  // namespace
}  // namespace gv::test
