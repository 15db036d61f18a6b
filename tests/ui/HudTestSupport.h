/*
 * Lets a test decide what a widget reads and look at what it asked for, without the real services
 * behind it. The progress fake answers from plain public fields, the router writes calls into a
 * list, and the localization returns marked keys. The sprite catalog works in two steps: Add
 * collects entries, then Install makes them reachable through the sprite loader and the service
 * locator.
 */
#pragma once
// Stand-ins for the services the HUD widgets and the skills dialog read, and a catalog of
// blank sprites under chosen keys.
#include <any>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "core/ILocalizationService.h"
#include "core/IProgressService.h"
#include "core/IScreenRouter.h"
#include "data/SpriteRegistrySO.h"

namespace gv::test {

// A progress service whose numbers the test sets; spell rules are not used through it.
class FakeProgress final : public IProgressService {
public:
    // The profile is separate from the fields below: changing profile.orbs does not change what
    // Orbs() returns, and AddOrbs does not touch the profile.
    ProfileSaveData& Profile() override { return profile; }
    int HeroLevel() const override { return heroLevel; }
    int CurrentExp() const override { return 0; }
    int NextLevelExp() const override { return 0; }
    int LevelExpDiff() const override { return 0; }
    int Orbs() const override { return orbs; }
    GameMode ActiveGameMode() const override { return GameMode::Normal; }
    void SetActiveGameMode(GameMode) override {}
    int GetSpellLevel(MagicSchool, int) const override { return 0; }
    const SpellLevelEntry* GetSpellLevelData(MagicSchool, int) const override { return nullptr; }
    const SpellLevelEntry* GetNextSpellLevelData(MagicSchool, int) const override { return nullptr; }
    // The comma first stores the reason in key, then yields false, so a caller finds both a
    // refusal and a text key for it.
    bool CanUpgradeSpell(MagicSchool, int, std::string& key) const override { return key = "max_level", false; }
    bool TryUpgradeSpell(MagicSchool, int) override { return false; }
    int GetUnlockedActiveSchoolCount() const override { return 1; }
    bool IsSchoolUnlocked(MagicSchool) const override { return true; }
    void AddOrbs(int amount) override { orbs += amount; }
    // Refuses whatever the balance and leaves orbs unchanged, so this fake cannot play a
    // successful purchase.
    bool TrySpendOrbs(int) override { return false; }
    int AddExp(int) override { return 0; }
    float GetExpBarProgress() const override { return expProgress; }
    bool IsLevelAvailable(std::string_view, GameMode) const override { return true; }
    bool IsLevelCompleted(std::string_view, GameMode) const override { return false; }
    bool IsElementalModeUnlocked() const override { return false; }
    LevelEndRewardsInfo ApplyCampaignBattleResult(std::string_view, GameMode, bool, const LevelStatisticsData*) override {
        return {};
    }
    LevelEndRewardsInfo ApplyChallengeBattleResult(std::string_view, const LevelStatisticsData*) override { return {}; }

    ProfileSaveData profile;
    int heroLevel = 1;
    int orbs = 0;
    float expProgress = 0.f;
};

// Records the router calls.
class RecordingRouter final : public IScreenRouter {
public:
    ScreenId CurrentScreen() const override { return ScreenId::Home; }
    DialogId ActiveDialog() const override { return DialogId::None; }
    // The entry ends in the enum's integer value, so reordering ScreenId changes the texts that
    // tests compare. GoTo and OpenDialog share lastPayload, and the later call wins.
    void GoTo(ScreenId target, const std::any& payload) override { calls.push_back("GoTo:" + std::to_string(int(target))), lastPayload = payload; }
    void StartBattle(const std::string&, GameMode, bool) override {}
    void OpenDialog(DialogId id, const std::any& payload) override {
        calls.push_back("Open:" + std::to_string(int(id)));
        lastPayload = payload;
    }
    // Closing is recorded without touching lastPayload, so the payload of the last opening can
    // still be read.
    void CloseTopDialog() override { calls.push_back("CloseTop"); }
    void CloseAllDialogs() override { calls.push_back("CloseAll"); }
    std::vector<std::string> calls;
    std::any lastPayload;
};

// Texts "<key>" for every key, so tests see which key was used.
class BracketLocalization final : public ILocalizationService {
public:
    LanguageType CurrentLanguage() const override { return LanguageType::English; }
    const std::string& CurrentLocaleCode() const override { return code; }
    void SetLanguage(LanguageType) override {}
    // A text in overrides wins over the bracketed key, for tests that need real wording or a
    // certain length.
    std::string Get(const std::string& key) override {
        auto it = overrides.find(key);
        return it != overrides.end() ? it->second : "<" + key + ">";
    }
    std::string GetFormatted(const std::string& key, const std::vector<FormatArg>& args) override {
        std::string text = Get(key);
        // Arguments are appended, not put into placeholders: key "wave" with 3 and 10 gives
        // "<wave>|3|10".
        for (const FormatArg& a : args) text += "|" + a.Text();
        return text;
    }
    std::string GetSingleLine(const std::string& key) override { return Get(key); }
    std::string code = "en";
    std::map<std::string, std::string> overrides;
};

// A sprite catalog holding blank sprites under the given keys.
class BlankCatalog {
public:
    // Links the two halves by asset path: key "icon" gets an entry for "Art/icon.png", and drawn
    // holds the blank sprite under that path. Adding a key again appends a second entry and
    // replaces the drawn sprite.
    std::shared_ptr<engine::Sprite> Add(const std::string& key, int w = 64, int h = 64, engine::SpriteBorder border = {}) {
        auto entry = std::make_shared<SpriteEntry>();
        entry->name = key;
        auto image = std::make_shared<SpriteImage>();
        image->assetPath = "Art/" + key + ".png";
        entry->sprite = image;
        registry.sprites.push_back(entry);
        auto sprite = BlankSprite(w, h, border, key);
        drawn[image->assetPath] = sprite;
        return sprite;
    }
    // Call it after the last Add, because the index is rebuilt here and not in Add. The loader
    // keeps this pointer and the locator the address of registry, so the catalog must stay in
    // place and outlive their use.
    void Install() {
        UiSpriteResolver::SetLoader([this](const SpriteImage& img) {
            auto it = drawn.find(img.assetPath);
            // A path that was not added gives a null sprite.
            return it != drawn.end() ? it->second : nullptr;
        });
        registry.RebuildIndex();
        ServiceLocator::Register<SpriteRegistrySO>(&registry);
    }
    SpriteRegistrySO registry;
    std::map<std::string, std::shared_ptr<engine::Sprite>> drawn;
};

}  // namespace gv::test
