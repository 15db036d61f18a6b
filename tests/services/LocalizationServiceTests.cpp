/*
 * Exercises LocalizationService from language choice to displayed text. The fixture fills a small
 * catalog, points the resource root at a chosen data directory and records language events; tests
 * then build a service with Make, switch languages and compare texts, locale codes, events and
 * saved settings. GameConfig, GameEventBus and the resource root are process-wide, so they are
 * reset around each test. The selected language and the locale actually used are checked
 * separately, because they differ when a table is missing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <unistd.h>
#include <vector>

#include "../support/LogCapture.h"
#include "FakeSaveService.h"
#include "core/GameConfig.h"
#include "core/GameEventBus.h"
#include "engine/platform/Resources.h"
#include "services/LocalizationService.h"
#include "services/SaveService.h"

namespace gv {
namespace {

// The service keeps its Chinese value as its own constant; the cast lets tests pass it wherever a
// LanguageType is expected.
constexpr auto Chinese = static_cast<LanguageType>(LocalizationService::ChineseLanguage);

class LocalizationServiceTest : public ::testing::Test {
protected:
    // English holds all the keys and the other locales just "play", so a lookup of another key
    // under German shows the fallback. The root starts at a directory without a Chinese table, and
    // tests that need one move it before building their service.
    void SetUp() override {
        GameConfig::ResetForTests();
        GameEventBus::Clear();
        engine::Resources::SetRoot(std::string(GLV_TEST_DATA_DIR) + "/services/none");
        db.AddOrUpdateLocale({"en", {{"play", "Play"}, {"hello", "\"Hello {next_line} world\""}, {"score", "%2$s: %1$d"},
                                     {"only_en", "English only"}, {"sys", "System"}}});
        db.AddOrUpdateLocale({"de", {{"play", "Spielen"}}});
        db.AddOrUpdateLocale({"ru", {{"play", "Играть"}}});
        // The handler captures the fixture, so it must be gone before the fixture is destroyed;
        // clearing the bus in TearDown sees to that.
        GameEventBus::Subscribe(EventHandler<LanguageChangedEvent>(
            this, EventHandler<LanguageChangedEvent>::KeyOf(1),
            [this](const LanguageChangedEvent& e) { events.push_back(e); }));
    }
    void TearDown() override {
        GameEventBus::Clear();
        GameConfig::ResetForTests();
        engine::Resources::SetRoot("");
    }
    // The service gets a pointer to db and a callback that captures the fixture, so it must not
    // outlive the test. The callback reads deviceOverride when it is called, not when the service
    // is built, which lets a test change the device language afterwards.
    LocalizationService Make(ISaveService* save = nullptr, SystemLanguageKind device = SystemLanguageKind::English) {
        return LocalizationService(&db, save, [this, device] { return deviceOverride.value_or(device); });
    }

    LocalizationDatabaseSO db;
    std::vector<LanguageChangedEvent> events;
    // When set, takes precedence over the device language passed to Make.
    std::optional<SystemLanguageKind> deviceOverride;
};

TEST_F(LocalizationServiceTest, LookupsNormaliseAndFallBack) {
    auto loc = Make();
    EXPECT_EQ(loc.Get("hello"), "Hello\nworld");
    EXPECT_EQ(loc.GetSingleLine("hello"), "Hello world");
    // The arguments are given as number, then name, and the template "%2$s: %1$d" swaps them.
    EXPECT_EQ(loc.GetFormatted("score", {7, "Wave"}), "Wave: 7");
    loc.SetLanguage(LanguageType::German);
    EXPECT_EQ(loc.CurrentLocaleCode(), "de");
    EXPECT_EQ(loc.Get("play"), "Spielen");
    EXPECT_EQ(loc.Get("only_en"), "English only");
    EXPECT_EQ(loc.Get("nowhere"), "nowhere");
    EXPECT_EQ(loc.Get(""), "");
    EXPECT_EQ(loc.GetFormatted("", {1}), "");

    LocalizationService noCatalog(nullptr, nullptr, [] { return SystemLanguageKind::English; });
    EXPECT_EQ(noCatalog.Get("play"), "play");
}

TEST_F(LocalizationServiceTest, LocalesTheCatalogLacksFallBackToEnglish) {
    auto loc = Make();
    loc.SetLanguage(LanguageType::French);
    // The player's choice is kept although the text is English; replacing it with the fallback
    // would lose the choice.
    EXPECT_EQ(loc.CurrentLanguage(), LanguageType::French);
    EXPECT_EQ(loc.CurrentLocaleCode(), "en");
    EXPECT_EQ(GameConfig::Language(), LanguageType::French);

    // Choosing System asks for the device language again, so the value set after construction is
    // the one that counts.
    deviceOverride = SystemLanguageKind::Russian;
    loc.SetLanguage(LanguageType::System);
    EXPECT_EQ(loc.CurrentLocaleCode(), "ru");
    EXPECT_EQ(loc.Get("play"), "Играть");
}

// Each block builds its own service after the root or the catalog has been set up, so no result of
// an earlier Chinese table load carries over.
TEST_F(LocalizationServiceTest, ChineseComesFromTheCatalogOrTheRuntimeTable) {
    {
        auto loc = Make(nullptr, SystemLanguageKind::Chinese);
        loc.SetLanguage(LanguageType::System);
        EXPECT_EQ(loc.CurrentLocaleCode(), "en") << "no Chinese text anywhere";
        loc.SetLanguage(Chinese);
        EXPECT_EQ(loc.CurrentLocaleCode(), "en");
        EXPECT_EQ(loc.CurrentLanguage(), Chinese);
        EXPECT_FALSE(loc.IsChineseActive());
    }
    engine::Resources::SetRoot(std::string(GLV_TEST_DATA_DIR) + "/services/zh_ok");
    {
        auto loc = Make(nullptr, SystemLanguageKind::Chinese);
        loc.SetLanguage(LanguageType::System);
        EXPECT_EQ(loc.CurrentLocaleCode(), "zh");
        EXPECT_TRUE(loc.IsChineseActive());
        EXPECT_EQ(loc.Get("play"), "开始");
        EXPECT_EQ(loc.Get("only_en"), "English only") << "keys the Chinese table lacks read English";
        EXPECT_EQ(loc.GetLanguageShortLabel(Chinese), "简体中文");
    }
    {
        // The upper-case code also shows that the catalog is searched for Chinese without regard
        // to case.
        db.AddOrUpdateLocale({"ZH", {{"play", "catalog zh"}}});
        auto loc = Make();
        loc.SetLanguage(Chinese);
        EXPECT_EQ(loc.Get("play"), "catalog zh") << "the catalog's table goes first";
        EXPECT_EQ(loc.Get("empty"), "empty") << "an empty runtime text falls through to the key";
    }
}

TEST_F(LocalizationServiceTest, UnreadableRuntimeChineseWarnsOnceAndIsNotRetried) {
    engine::Resources::SetRoot(std::string(GLV_TEST_DATA_DIR) + "/services/zh_bad");
    test::LogCapture log;
    auto loc = Make();
    loc.SetLanguage(Chinese);
    // The repeated selection is the point of the test: another attempt at loading would log a
    // second warning.
    loc.SetLanguage(Chinese);
    EXPECT_EQ(loc.Get("play"), "Play");
    EXPECT_EQ(log.Warnings("[TMV:LOC] Failed to load runtime zh.json fallback: "), 1);
    EXPECT_EQ(loc.CurrentLocaleCode(), "en");
}

TEST_F(LocalizationServiceTest, LocaleCodesAndCyclesSelectLanguages) {
    auto loc = Make();
    // Codes match without regard to case, several codes lead to Chinese, and an unknown or empty
    // code selects English instead of keeping the previous language.
    const std::vector<std::pair<const char*, LanguageType>> codes = {
        {"ZH-HANS", Chinese}, {"zh-cn", Chinese}, {"pt", LanguageType::English}, {"", LanguageType::English},
        {"SYS", LanguageType::System}, {"It", LanguageType::Italian}, {"ru", LanguageType::Russian}};
    for (const auto& [code, language] : codes) {
        loc.SetLocaleCode(code);
        EXPECT_EQ(loc.CurrentLanguage(), language) << code;
    }

    // Pairs of current and next language. Chinese sits between English and Russian, Italian wraps
    // round to System, and a value outside the cycle, such as 0, restarts at System.
    const std::vector<std::pair<LanguageType, LanguageType>> withChinese = {
        {LanguageType::System, LanguageType::English}, {LanguageType::English, Chinese},
        {Chinese, LanguageType::Russian},              {LanguageType::Russian, LanguageType::German},
        {LanguageType::French, LanguageType::Italian}, {LanguageType::Italian, LanguageType::System},
        {static_cast<LanguageType>(0), LanguageType::System}};
    for (const auto& [from, to] : withChinese) {
        loc.SetLanguage(from);
        EXPECT_EQ(loc.CycleNextLanguageWithChinese(), to) << static_cast<int>(from);
    }
    // The plain cycle has no place for Chinese, so leaving it also restarts at System.
    const std::vector<std::pair<LanguageType, LanguageType>> plain = {
        {LanguageType::System, LanguageType::English}, {LanguageType::French, LanguageType::Italian},
        {LanguageType::Italian, LanguageType::System}, {Chinese, LanguageType::System}};
    for (const auto& [from, to] : plain) {
        loc.SetLanguage(from);
        EXPECT_EQ(loc.CycleNextLanguage(), to) << static_cast<int>(from);
    }
    // The last cycle step above left the service on System with an English device, so labels that
    // come from the catalog are read from the English table.
    EXPECT_EQ(loc.GetLanguageShortLabel(LanguageType::System), "System");
    EXPECT_EQ(loc.GetLanguageShortLabel(LanguageType::Russian), "rus") << "a key without text reads as the key";
    EXPECT_EQ(loc.GetLanguageShortLabel(LanguageType::French), "Français");
    EXPECT_EQ(loc.GetLanguageShortLabel(static_cast<LanguageType>(99)), "English");
}

TEST_F(LocalizationServiceTest, EveryAppliedChangeIsAnnouncedOnceAndSaved) {
    auto silent = Make();
    EXPECT_TRUE(events.empty()) << "construction applies silently";
    silent.SetLanguage(LanguageType::German);
    ASSERT_EQ(events.size(), 1u) << "announced without a save service too";
    EXPECT_EQ(events[0].Language, LanguageType::German);
    EXPECT_EQ(events[0].LocaleCode, "de");

    test::FakeSaveService save;
    auto loc = Make(&save);
    // Drops the event from the first service so that the three changes below are counted alone.
    events.clear();
    loc.SetLocaleCode("ru");
    loc.CycleNextLanguage();
    loc.CycleNextLanguageWithChinese();
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(save.settingsSaves, 3);
    // The steps run Russian, German, French, and the last one is what stays saved.
    EXPECT_EQ(save.settings.languageType, static_cast<int>(LanguageType::French));
}

TEST_F(LocalizationServiceTest, StartsFromTheSavedLanguageWhenItIsValid) {
    test::FakeSaveService save;
    save.settings.languageType = static_cast<int>(LanguageType::German);
    EXPECT_EQ(Make(&save).CurrentLocaleCode(), "de");
    // A value that stands for no known language. GameConfig is set to Russian next, so the test
    // can tell that its language is kept rather than a default chosen.
    save.settings.languageType = 9;
    GameConfig::SetLanguage(LanguageType::Russian);
    auto loc = Make(&save);
    EXPECT_EQ(loc.CurrentLanguage(), LanguageType::Russian) << "an unknown saved value is ignored";
    // Starting up must not write: reading the saved language back is not a change.
    EXPECT_EQ(save.settingsSaves, 0);
}

TEST_F(LocalizationServiceTest, TheRealSaveServiceStoresTheLanguageWithoutACloudNotice) {
    // The process id keeps parallel runs apart, and removing the directory first clears leftovers
    // from a run that had the same id.
    auto dir = std::filesystem::temp_directory_path() / ("glv_loc_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    SaveService save(dir.string());
    int notices = 0;
    save.OnAccountDataSaved.Subscribe([&](const std::string&) { ++notices; });
    auto loc = Make(&save);
    loc.SetLanguage(LanguageType::Italian);
    EXPECT_EQ(notices, 0);
    // A second service reads the directory afresh, so the check covers what reached the disk and
    // not what the first one holds in memory.
    SaveService reloaded(dir.string());
    reloaded.LoadAll();
    EXPECT_EQ(reloaded.GlobalSettings().languageType, static_cast<int>(LanguageType::Italian));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gv
