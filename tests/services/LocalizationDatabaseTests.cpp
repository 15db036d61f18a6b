/*
 * Pins down how localized text is stored, looked up and formatted. The text tests call static
 * functions with inline strings, while the lookup tests fill a fresh LocalizationDatabaseSO
 * through AddOrUpdateLocale and read it back with GetRaw. FormatLocalized is checked as a chain:
 * the template is normalised, its percent placeholders become numbered braces, and composite
 * formatting then fills those in. No state is shared between the tests.
 */
#include <gtest/gtest.h>

#include "services/CompositeFormat.h"
#include "services/LocalizationDatabaseSO.h"

namespace gv {
namespace {

LocalizationLocaleJson Locale(std::string code, std::vector<LocalizedStringEntry> entries) {
    return LocalizationLocaleJson{std::move(code), std::move(entries)};
}

// Blanks next to a marker are swallowed with it, on either side, so "Hello {next_line} world"
// gives a single break, or a single space when breaks are turned off.
TEST(LocalizationText, NormalizeStripsQuotesAndTurnsMarkersIntoBreaksOrSpaces) {
    const std::string raw = "\"Hello {next_line} world\"";
    EXPECT_EQ(LocalizationDatabaseSO::NormalizeText(raw, true), "Hello\nworld");
    EXPECT_EQ(LocalizationDatabaseSO::NormalizeText(raw, false), "Hello world");
    EXPECT_EQ(LocalizationDatabaseSO::NormalizeText("a{next_line}b {next_line}c{next_line} d", true), "a\nb\nc\nd");
    EXPECT_EQ(LocalizationDatabaseSO::NormalizeText("\"", true), "\"") << "one quote is not a wrapping pair";
    EXPECT_EQ(LocalizationDatabaseSO::NormalizeText("\"\"", true), "");
    EXPECT_EQ(LocalizationDatabaseSO::NormalizeText("", true), "");
}

TEST(LocalizationText, FormatLocalizedCases) {
    struct Case {
        const char* name;
        std::string templ;
        std::vector<FormatArg> args;
        std::string expected;
    };
    // The converted template explains the odd results. "%1$s %2$s" becomes "{0} {1}"; with one
    // argument index 1 is out of range, formatting fails as a whole and the converted text comes
    // back, so even {0} stays unfilled. "{{%s}}" becomes "{{{0}}}", which reads as an escaped
    // brace, the argument and another escaped brace.
    const std::vector<Case> cases = {
        {"indexed arguments reorder", "%2$s then %1$s", {"A", "B"}, "B then A"},
        {"sequential arguments in order", "%s of %d", {3, 10}, "3 of 10"},
        {"sequential count apart from indexed", "%1$s %s %s", {"x", "y"}, "x x y"},
        {"doubled percent without arguments", "100%%", {}, "100%"},
        {"doubled percent with arguments", "%1$d%%", {50}, "50%"},
        {"index zero stays in the text", "%0$s and %1$s", {"A"}, "%0$s and A"},
        {"number too large to parse stays", "%99999999999$s", {"A"}, "%99999999999$s"},
        {"stray brace returns converted text", "{ %1$s", {"A"}, "{ {0}"},
        {"placeholder beyond the arguments", "%1$s %2$s", {"A"}, "{0} {1}"},
        {"float and bool arguments", "%1$f %2$s", {1.5f, true}, "1.5 True"},
        {"template is normalised first", "\"%s{next_line}%s\"", {"a", "b"}, "a\nb"},
        {"literal composite braces survive", "{{%s}}", {"v"}, "{v}"},
        {"empty template", "", {"A"}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalizationDatabaseSO::FormatLocalized(c.templ, c.args), c.expected) << c.name;
}

TEST(CompositeFormat, AlignmentAndErrors) {
    std::string out = "untouched";
    // "ab" is padded on the left to five columns, while the negative width pads on the right to
    // four. The N2 format has no effect on a string argument.
    EXPECT_TRUE(CompositeFormat::TryFormat("[{0,5}|{1,-4}|{0:N2}]", {"ab", "\u00e9"}, out));
    EXPECT_EQ(out, "[   ab|\u00e9   |ab]") << "width counts characters, not bytes";
    // "{1}" is well formed but points past the single argument; the rest are malformed. A failed
    // call must leave the output string as it was, without half-formatted text.
    for (const char* bad : {"{", "}", "{a}", "{0", "{0,}", "{1}", "x } y", "{0:{}"}) {
        std::string result = "untouched";
        EXPECT_FALSE(CompositeFormat::TryFormat(bad, {"v"}, result)) << bad;
        EXPECT_EQ(result, "untouched");
    }
}

TEST(LocalizationDatabase, LookupFallsBackToEnglishThenToKey) {
    LocalizationDatabaseSO db;
    db.AddOrUpdateLocale(Locale("en", {{"play", "Play"}, {"blank", ""}, {"only_en", "English only"}}));
    db.AddOrUpdateLocale(Locale("DE", {{"play", "Spielen"}, {"only_en", ""}, {"", "skipped"}}));

    EXPECT_EQ(db.GetRaw("de", "play"), "Spielen") << "locale matched ignoring case";
    EXPECT_EQ(db.GetRaw("de", "only_en"), "English only") << "an empty text falls back";
    EXPECT_EQ(db.GetRaw("de", "missing"), "missing");
    EXPECT_EQ(db.GetRaw("de", "blank"), "") << "the default table's empty text is still its text";
    EXPECT_EQ(db.GetRaw("xx", "play"), "Play");
    EXPECT_EQ(db.GetRaw("", "play"), "Play");
    EXPECT_EQ(db.GetRaw("de", ""), "");
    // The result here is the missing key itself, which happens to equal the English text. Matching
    // keys without regard to case would have given "Spielen".
    EXPECT_EQ(db.GetRaw("de", "Play"), "Play") << "keys are compared exactly";
    EXPECT_TRUE(db.HasLocale("De"));
    EXPECT_FALSE(db.HasLocale(""));
    EXPECT_FALSE(db.HasLocale("fr"));
}

TEST(LocalizationDatabase, UpdatesReplaceAndDuplicatesResolveToTheLast) {
    LocalizationDatabaseSO db;
    db.AddOrUpdateLocale(Locale("en", {{"k", "first"}, {"k", "second"}}));
    EXPECT_EQ(db.GetRaw("en", "k"), "second");
    // The code differs from "en" in case alone, so the whole table is replaced and the list does
    // not grow.
    db.AddOrUpdateLocale(Locale("EN", {{"k", "replaced"}}));
    EXPECT_EQ(db.locales.size(), 1u);
    EXPECT_EQ(db.GetRaw("en", "k"), "replaced");
    db.AddOrUpdateLocale(Locale("", {{"k", "ignored"}}));
    EXPECT_EQ(db.locales.size(), 1u);

    // A locale appended to the list directly is indexed on the next lookup.
    db.locales.push_back(LocaleTableEntry{"ru", {{"k", "ru text"}}});
    EXPECT_EQ(db.GetRaw("ru", "k"), "ru text");
}

TEST(LocalizationDatabase, NullValuesAndEntriesInAFileReadAsEmpty) {
    LocalizationLocaleJson parsed;
    ASSERT_TRUE(engine::JsonFromText(
        R"({"locale":"en","entries":[{"key":"a","value":null},null,{"key":"b","value":"B"}]})", parsed));
    LocalizationDatabaseSO db;
    db.AddOrUpdateLocale(parsed);
    // An empty result proves the entry exists, since a missing key would have come back as "a".
    EXPECT_EQ(db.GetRaw("en", "a"), "");
    EXPECT_EQ(db.GetRaw("en", "b"), "B");
}

}  // namespace
}  // namespace gv
