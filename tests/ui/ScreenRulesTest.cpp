/*
 * Checks the static rules behind several screens (bar fill, fades, positions, sprite keys, texts)
 * by calling them with plain numbers and strings, so no screen object or canvas is built. Only the
 * test of text fallbacks uses the in-memory localization; the others that need a service pass null
 * and so expect the built-in literals. The tests share no fixture, and each one stands alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <map>

#include "core/GameEnumExtensions.h"
#include "core/ILocalizationService.h"
#include "ui/screens/HomeRankOverview.h"
#include "ui/screens/HomeScreen.h"
#include "ui/screens/ResourceLoaderScreen.h"
#include "ui/screens/ScreenText.h"
#include "ui/screens/OptionsScreen.h"
#include "ui/screens/ShopScreen.h"
#include "ui/screens/VideoIntroScreen.h"

namespace gv {
namespace {

// Answers the keys it knows, the key itself for others.
class TableLocalization final : public ILocalizationService {
public:
    std::map<std::string, std::string> texts;
    std::string code = "en";
    // Stays English even when code is "zh-Hans", so a check for Chinese can pass only by reading
    // the locale code.
    LanguageType CurrentLanguage() const override { return LanguageType::English; }
    const std::string& CurrentLocaleCode() const override { return code; }
    void SetLanguage(LanguageType) override {}
    std::string Get(const std::string& key) override {
        auto it = texts.find(key);
        return it == texts.end() ? key : it->second;
    }
    std::string GetFormatted(const std::string& key, const std::vector<FormatArg>& args) override {
        return ScreenText::FormatLiteral(Get(key), args);
    }
    std::string GetSingleLine(const std::string& key) override { return Get(key); }
};

TEST(ScreenRulesTest, LoaderBarRisesOverTheMinimumTimeAndHoldsAtNinetyPercent) {
    struct Case {
        float elapsed, minimum;
        bool held;
        float fill;
    };
    // The fill is elapsed / minimum, capped at 1, or at 0.9 while held: 0.3 / 0.6 gives 0.5 either
    // way, but 5 s gives 1 or 0.9. A minimum of 0 behaves like 0.05 s, so 0.02 s gives 0.4 and
    // there is no division by zero.
    const Case cases[] = {{0.f, 0.6f, false, 0.f},   {0.3f, 0.6f, false, 0.5f}, {0.6f, 0.6f, false, 1.f},
                          {5.f, 0.6f, false, 1.f},   {0.54f, 0.6f, true, 0.9f}, {0.3f, 0.6f, true, 0.5f},
                          {5.f, 0.6f, true, 0.9f},   {0.02f, 0.f, false, 0.4f}, {0.1f, 0.f, true, 0.9f}};
    for (const Case& c : cases)
        EXPECT_NEAR(ResourceLoaderScreen::FillAmountAt(c.elapsed, c.minimum, c.held), c.fill, 1e-5f)
            << c.elapsed << " / " << c.minimum << " held " << c.held;
}

TEST(ScreenRulesTest, LoaderScrimFadesFromBottomToTop) {
    // Row 0 is the bottom of the 64 rows and row 63 the top. The loop below demands a strict fall,
    // so two equal neighbouring rows would fail.
    EXPECT_NEAR(ResourceLoaderScreen::ScrimAlpha(0), 0.58f, 1e-6f);
    EXPECT_NEAR(ResourceLoaderScreen::ScrimAlpha(63), 0.f, 1e-6f);
    for (int i = 1; i < 64; ++i) EXPECT_LT(ResourceLoaderScreen::ScrimAlpha(i), ResourceLoaderScreen::ScrimAlpha(i - 1));
    auto sprite = ResourceLoaderScreen::GetOrCreateSmoothScrimSprite();
    // The second call must return the same sprite, so the scrim is built once and then shared.
    EXPECT_EQ(sprite, ResourceLoaderScreen::GetOrCreateSmoothScrimSprite());
}

TEST(ScreenRulesTest, IntroSkipsOnlyAfterTheGraceTimeAndTheLogoBreathesGently) {
    // The grace time itself already counts: 0.24 s is too early and 0.25 s is enough. With the
    // first argument false, no amount of waiting allows the skip.
    EXPECT_FALSE(VideoIntroScreen::SkipAllowed(true, 0.24f, 0.25f));
    EXPECT_TRUE(VideoIntroScreen::SkipAllowed(true, 0.25f, 0.25f));
    EXPECT_FALSE(VideoIntroScreen::SkipAllowed(false, 5.f, 0.25f));
    EXPECT_FLOAT_EQ(VideoIntroScreen::LogoPulseScale(0.f), 1.f);
    // The pulse follows a sine of 2.2 x time, which peaks where 2.2 x t = pi / 2, at about 0.714
    // s.
    const float peak = static_cast<float>(M_PI / 2.0 / 2.2);
    EXPECT_NEAR(VideoIntroScreen::LogoPulseScale(peak), 1.015f, 1e-6f);
}

TEST(ScreenRulesTest, DockSlotsSpreadAroundTheCentre) {
    // Slots are 82 apart, counted from the middle of the row: (0 - 1.5) x 82 = -123 for the first
    // of four. With three slots, index 1 is the middle and lands on 0.
    EXPECT_FLOAT_EQ(HomeScreen::DockSlotX(0, 4), -123.f);
    EXPECT_FLOAT_EQ(HomeScreen::DockSlotX(1, 4), -41.f);
    EXPECT_FLOAT_EQ(HomeScreen::DockSlotX(2, 4), 41.f);
    EXPECT_FLOAT_EQ(HomeScreen::DockSlotX(3, 4), 123.f);
    EXPECT_FLOAT_EQ(HomeScreen::DockSlotX(1, 3), 0.f);
    // Three cleared stages open the trials, the same number that the rank overview names in its
    // closing line.
    EXPECT_TRUE(HomeScreen::AreTrialsLocked(2));
    EXPECT_FALSE(HomeScreen::AreTrialsLocked(3));
}

TEST(ScreenRulesTest, RankBadgeKeysForEarnedAndUnrankedSchools) {
    // An earned rank gives one key. Without a rank the list is tried in order and ends with the
    // grey fire badge, which is why fire lists the same key twice. 'f' and 'd' use a long name in
    // the grey key, while 'i' stays a letter.
    EXPECT_EQ(HomeScreen::RankBadgeKeys('f', RankType::R3_Wizzard), std::vector<std::string>{"rang_f_3"});
    EXPECT_EQ(HomeScreen::RankBadgeKeys('f', RankType::RNO),
              (std::vector<std::string>{"rang_fire_gray", "rang_fire_gray"}));
    EXPECT_EQ(HomeScreen::RankBadgeKeys('d', RankType::RNO),
              (std::vector<std::string>{"rang_death_gray", "rang_fire_gray"}));
    EXPECT_EQ(HomeScreen::RankBadgeKeys('i', RankType::RNO), (std::vector<std::string>{"rang_i_gray", "rang_fire_gray"}));
}

TEST(ScreenRulesTest, RankOverviewWithoutTextsOrDataIsTheFallbackBody) {
    const std::string body = HomeRankOverview::BuildBody(
        nullptr, {RankType::RNO, RankType::RNO, RankType::RNO, RankType::RNO}, {0, 0, 0}, true);
    EXPECT_EQ(body,
              "Arcane Trial Ranks grant permanent spell DPS bonuses (up to +21%):\n\nPyro Trial: Unranked\nCryo Trial: "
              "Unranked\nSpirit Trial: Unranked\nUltimate Trial: Unranked\n\nActive DPS Bonus: Fire +0%  Ice +0%  "
              "Spirit +0%\nClear 3 normal stages to unlock Arcane Trials.");
    // Without texts the status is the enum's own name, followed by the bonus of that rank.
    EXPECT_EQ(HomeRankOverview::RankStatus(nullptr, RankType::R2_Adept), "R2_Adept (+5%)");
    const int percents[] = {3, 5, 8, 10};
    // The loop casts 1 to 4 to ranks, so it relies on the four ranks keeping these consecutive
    // values.
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(HomeRankOverview::BonusPercent(GetDamageMultiplier(static_cast<RankType>(r))), percents[r - 1]);
}

TEST(ScreenRulesTest, TextsFallBackToEnglishOrChineseLiterals) {
    TableLocalization loc;
    loc.texts = {{"known", "Localised"}, {"empty", ""}};
    EXPECT_EQ(ScreenText::Resolve(&loc, "known", "Fallback"), "Localised");
    // The locale is still "en", so the Chinese literal is passed over even though it is given.
    EXPECT_EQ(ScreenText::Resolve(&loc, "missing", "Fallback", "回退"), "Fallback");
    EXPECT_EQ(ScreenText::Resolve(&loc, "empty", "Fallback"), "Fallback");
    EXPECT_EQ(ScreenText::Resolve(nullptr, "known", "Fallback", "回退"), "Fallback");
    loc.code = "zh-Hans";
    EXPECT_TRUE(ScreenText::IsChineseActive(&loc));
    EXPECT_EQ(ScreenText::Resolve(&loc, "missing", "Fallback", "回退"), "回退");
    // The literal is chosen first and filled in afterwards, so {0} becomes 7 in the Chinese text
    // too.
    EXPECT_EQ(ScreenText::ResolveFormatted(&loc, "missing", {7}, "+{0} Daily Bonus", "+{0} 每日赠礼"), "+7 每日赠礼");
}

TEST(ScreenRulesTest, ShopCatalogSizesNamesAndConfirmation) {
    // An empty catalogue still takes 86 of height; nine entries add 666 to it.
    EXPECT_FLOAT_EQ(ShopScreen::ContentHeight(9), 752.f);
    EXPECT_FLOAT_EQ(ShopScreen::ContentHeight(0), 86.f);
    // The name takes what follows the last dot of the product id. With no dot, or nothing after
    // it, the whole id is used; only an empty id falls back to the tier number.
    EXPECT_EQ(ShopScreen::BuyButtonName("com.glintvane.gp499", 1), "BtnBuy_gp499");
    EXPECT_EQ(ShopScreen::BuyButtonName("", 3), "BtnBuyTier_3");
    EXPECT_EQ(ShopScreen::BuyButtonName("nodots", 0), "BtnBuy_nodots");
    EXPECT_EQ(ShopScreen::BuyButtonName("ends.", 0), "BtnBuy_ends.");
    EXPECT_EQ(ShopScreen::ConfirmMessage(80, "Zavure Vaze", "$4.99", "Standalone Vault"),
              "80 Zavure Vaze ($4.99)\n[Standalone Vault]");
}

TEST(ScreenRulesTest, VolumesShowAsWholePercentsRoundedHalfToEven) {
    // 12.5 goes down to the even 12, where ordinary rounding would give 13, and 13.5 goes up to
    // the even 14.
    const std::pair<float, const char*> cases[] = {{0.f, "0%"}, {0.125f, "12%"}, {0.135f, "14%"}, {0.75f, "75%"},
                                                   {1.f, "100%"}};
    for (const auto& [volume, text] : cases) EXPECT_EQ(OptionsScreen::VolumePercentText(volume), text) << volume;
    EXPECT_EQ(OptionsScreen::FallbackLanguageLabel(nullptr, LanguageType::System), "Auto");
    EXPECT_EQ(OptionsScreen::FallbackLanguageLabel(nullptr, LanguageType::Chinese), "简体中文");
    EXPECT_EQ(OptionsScreen::FallbackLanguageLabel(nullptr, LanguageType::English), "English");
}

}  // namespace
}  // namespace gv
