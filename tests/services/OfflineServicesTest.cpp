/*
 * Checks the shop, social and advert services that work without a store or network. The fixture
 * wires a shop to real save and progress services over a scratch directory, with a file system
 * whose writes can be made to fail and a clock driven by NowMs. Tests act through the shop or
 * social service, then compare callbacks, events and balances with what a second SaveService reads
 * from disk. A grant must land in memory and on disk together or in neither place. A new profile
 * starts with 5 orbs, which the expected totals build on.
 */
#include <gtest/gtest.h>

#include "../support/LogCapture.h"
#include "ServiceTestSupport.h"
#include "core/IAnalyticsService.h"
#include "core/IScreenRouter.h"
#include "data/BalanceConfigSO.h"
#include "services/NoOpAdService.h"
#include "services/ProgressService.h"
#include "services/SaveService.h"
#include "services/StandaloneShopService.h"
#include "services/StandaloneSocialService.h"

namespace gv::test {
namespace {

// Keeps copies of the events so that tests can read them after the call has returned. A null
// parameter pointer is recorded as an empty map, so a lookup with at() then fails the test instead
// of following a null pointer.
struct RecordingAnalytics : IAnalyticsService {
    std::vector<std::pair<std::string, Parameters>> Events;
    void LogScreen(const std::string&) override {}
    void LogEvent(const std::string& name, const Parameters* parameters) override {
        Events.emplace_back(name, parameters != nullptr ? *parameters : Parameters{});
    }
};

// Records the dialogs opened and checks that they come without a payload; the other calls do
// nothing or return a fixed answer.
struct RecordingRouter : IScreenRouter {
    std::vector<DialogId> Opened;
    ScreenId CurrentScreen() const override { return ScreenId::Home; }
    DialogId ActiveDialog() const override { return DialogId::None; }
    void GoTo(ScreenId, const std::any&) override {}
    void StartBattle(const std::string&, GameMode, bool) override {}
    void OpenDialog(DialogId id, const std::any& payload) override {
        EXPECT_FALSE(payload.has_value());
        Opened.push_back(id);
    }
    void CloseTopDialog() override {}
    void CloseAllDialogs() override {}
};

// Members are built in the order they are declared, and later ones take pointers to earlier ones:
// Save needs Dir and Fs, Progress needs Save, and Shop needs them all. Moving a declaration up
// could hand out a pointer to an object that is not built yet.
class OfflineServicesTest : public ServiceTestBase {
protected:
    void SetUp() override {
        ServiceTestBase::SetUp();
        Save.LoadAll();
    }
    ScratchDir Dir;
    FaultyFileSystem Fs;
    SaveService Save{Dir.Path(), &Fs, Clock()};
    BalanceConfigSO Balance;
    ProgressService Progress{&Save, nullptr, nullptr, &Balance, nullptr, Clock()};
    NoOpAdService Ads{&Save};
    RecordingAnalytics Analytics;
    StandaloneShopService Shop{&Progress, &Save, &Ads, &Analytics, &Balance, Clock()};

    // Reads the settings through a new service on the same directory, so changes that exist only
    // in Save's memory do not show. It shares Fs, which is why tests lift a write fault before
    // they compare.
    GlobalSettingsData ReloadedSettings() {
        SaveService other(Dir.Path(), &Fs, Clock());
        other.LoadAll();
        return other.GlobalSettings();
    }
    int ReloadedOrbs() {
        SaveService other(Dir.Path(), &Fs, Clock());
        other.LoadAll();
        return other.Profile().orbs;
    }
};

TEST_F(OfflineServicesTest, DefaultCatalogHasNinePacksInOrder) {
    const auto& products = Shop.GetProducts();
    ASSERT_EQ(products.size(), 9u);
    EXPECT_EQ(products.front().Sku, "com.glintvane.gp99");
    EXPECT_EQ(products.back().Sku, "com.glintvane.gp19999");
    EXPECT_EQ(std::count_if(products.begin(), products.end(), [](const auto& p) { return p.RemovesAds; }), 1);
    EXPECT_EQ(Shop.FindProduct("com.glintvane.gp2999")->OrbsAmount, 640);
    // Product ids are compared exactly; a different case finds nothing and yields null.
    EXPECT_EQ(Shop.FindProduct("com.glintvane.GP99"), nullptr);
    EXPECT_EQ(StandaloneShopService::CreateDefaultCatalog().size(), 9u);
}

TEST_F(OfflineServicesTest, PurchasesGrantAtOnceAndTheLastPackRemovesAds) {
    LogCapture log;
    std::vector<std::tuple<bool, int, std::string>> results;
    auto record = [&](bool ok, int orbs, const std::string& sku) { results.emplace_back(ok, orbs, sku); };

    Shop.PurchaseProduct("com.glintvane.gp99", record);
    // The starting 5 orbs plus 15 from the smallest pack. The large pack then adds 5120, which
    // makes 5140.
    EXPECT_EQ(Progress.Orbs(), 20);
    EXPECT_TRUE(GameConfig::ShowAds());
    Shop.PurchaseProduct("com.glintvane.gp19999", record);
    EXPECT_EQ(Progress.Orbs(), 5140);
    EXPECT_FALSE(GameConfig::ShowAds());
    EXPECT_FALSE(ReloadedSettings().showAds);
    EXPECT_EQ(ReloadedOrbs(), 5140);
    EXPECT_TRUE(log.Contains("[TMV:SHOP] Standalone purchase granted: com.glintvane.gp19999 (+5120 orbs, removesAds=True)."));

    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1], std::make_tuple(true, 5120, std::string("com.glintvane.gp19999")));
    ASSERT_EQ(Analytics.Events.size(), 2u);
    EXPECT_EQ(Analytics.Events[1].first, "shop_purchase_sandbox");
    EXPECT_EQ(Analytics.Events[1].second.at("orbs"), "5120");
    EXPECT_EQ(Analytics.Events[1].second.at("sku"), "com.glintvane.gp19999");

    // An unknown product still gets its callback, with failure, zero orbs and the id that was
    // asked for, but grants nothing and logs no analytics event.
    Shop.PurchaseProduct("com.other.pack", record);
    EXPECT_EQ(results.back(), std::make_tuple(false, 0, std::string("com.other.pack")));
    EXPECT_EQ(Progress.Orbs(), 5140);
    EXPECT_EQ(Analytics.Events.size(), 2u);
    Shop.PurchaseProduct("com.other.pack", nullptr);  // no callback: nothing to call
}

TEST_F(OfflineServicesTest, DailyBonusOncePerUtcDay) {
    // Day number 20513 counted from the epoch, plus 86340 seconds, one minute short of midnight.
    // Adding 120000 ms later crosses into day 20514, so two minutes are enough for a new claim:
    // the calendar day counts, not 24 hours.
    NowMs = (int64_t{20513} * 86400 + 86340) * 1000;  // 23:59 UTC
    std::vector<std::pair<bool, int>> results;
    auto record = [&](bool ok, int orbs) { results.emplace_back(ok, orbs); };
    EXPECT_TRUE(Shop.CanClaimDailyBonus());
    Shop.ClaimDailyBonus(record);
    // The second claim on the same day is reported as failed with zero orbs, and the balance moves
    // from 5 to 10 just once.
    Shop.ClaimDailyBonus(record);
    EXPECT_EQ(results, (std::vector<std::pair<bool, int>>{{true, 5}, {false, 0}}));
    EXPECT_EQ(Progress.Orbs(), 10);
    EXPECT_EQ(ReloadedSettings().lastDailyBonusUtcDay, 20513);

    NowMs += 120000;  // 00:01 the next day
    Balance.standaloneDailyBonusOrbs = 0;  // counts as 5
    Shop.ClaimDailyBonus(record);
    EXPECT_EQ(results.back(), std::make_pair(true, 5));
    Balance.standaloneDailyBonusOrbs = 12;
    NowMs += 86400000;
    Shop.ClaimDailyBonus(record);
    EXPECT_EQ(results.back(), std::make_pair(true, 12));
    EXPECT_EQ(Analytics.Events.back().first, "shop_daily_bonus");
    EXPECT_EQ(Analytics.Events.back().second.at("orbs"), "12");

    // With no services at all there is no stored day to block the claim and no configured amount,
    // so the claim is reported as a success with the default of 5.
    StandaloneShopService bare(nullptr, nullptr, nullptr, nullptr, nullptr, Clock());
    EXPECT_TRUE(bare.CanClaimDailyBonus());
    bare.ClaimDailyBonus(record);
    EXPECT_EQ(results.back(), std::make_pair(true, 5));
}

TEST_F(OfflineServicesTest, PendingOrbsMoveIntoTheBalanceOnce) {
    Save.GlobalSettings().pendingPurchasedOrbs = 7;
    EXPECT_EQ(Shop.FlushPendingOrbs(), 7);
    EXPECT_EQ(Save.GlobalSettings().pendingPurchasedOrbs, 0);
    // 5 orbs at the start plus the 7 that were pending. The second flush finds zero and must not
    // credit them again.
    EXPECT_EQ(Progress.Orbs(), 12);
    EXPECT_EQ(Shop.FlushPendingOrbs(), 0);
    EXPECT_EQ(ReloadedOrbs(), 12);
    EXPECT_EQ(ReloadedSettings().pendingPurchasedOrbs, 0);
}

TEST_F(OfflineServicesTest, PendingOrbsStayPendingWhenTheCreditCannotBeSaved) {
    Save.GlobalSettings().pendingPurchasedOrbs = 7;
    // Puts the pending count on disk first, so the reloads below can tell an untouched count from
    // one that was never written.
    ASSERT_TRUE(Save.SaveGlobalSettings());
    // Saves go through a temporary file, so failing the write of that name stops the profile from
    // being saved while the settings can still be written.
    Fs.FailWrite = [](const std::string& path) { return EndsWith(path, "save_slot_0.json.tmp"); };
    EventRecorder<OrbsChangedEvent> orbs;
    EXPECT_EQ(Shop.FlushPendingOrbs(), 0);
    Fs.FailWrite = nullptr;
    // No balance event may go out for a credit that is undone, or listeners would show orbs the
    // player does not have.
    EXPECT_TRUE(orbs.Events.empty());
    EXPECT_EQ(Progress.Orbs(), 5);
    EXPECT_EQ(Save.GlobalSettings().pendingPurchasedOrbs, 7);
    EXPECT_EQ(ReloadedSettings().pendingPurchasedOrbs, 7);
    EXPECT_EQ(ReloadedOrbs(), 5);
    // Once saving works again the flush goes through.
    EXPECT_EQ(Shop.FlushPendingOrbs(), 7);
    EXPECT_EQ(ReloadedOrbs(), 12);

    // The settings write that clears the count fails: the credit goes too, on disk as
    // well, or the next start would credit the same orbs again.
    Save.GlobalSettings().pendingPurchasedOrbs = 4;
    ASSERT_TRUE(Save.SaveGlobalSettings());
    Fs.FailWrite = [](const std::string& path) { return EndsWith(path, "global_settings.json.tmp"); };
    EXPECT_EQ(Shop.FlushPendingOrbs(), 0);
    Fs.FailWrite = nullptr;
    EXPECT_EQ(Progress.Orbs(), 12);
    EXPECT_EQ(Save.GlobalSettings().pendingPurchasedOrbs, 4);
    // The profile write itself could succeed here, so the disk must be checked as well: 12 means
    // the credit of 4 did not stay behind. The retry then gives 16, not 20.
    EXPECT_EQ(ReloadedOrbs(), 12);
    EXPECT_EQ(ReloadedSettings().pendingPurchasedOrbs, 4);
    EXPECT_EQ(Shop.FlushPendingOrbs(), 4);
    EXPECT_EQ(ReloadedOrbs(), 16);
    EXPECT_EQ(ReloadedSettings().pendingPurchasedOrbs, 0);

    // Nothing to credit them with: they wait.
    Save.GlobalSettings().pendingPurchasedOrbs = 3;
    StandaloneShopService noProgress(nullptr, &Save, nullptr, nullptr, nullptr, Clock());
    EXPECT_EQ(noProgress.FlushPendingOrbs(), 0);
    EXPECT_EQ(Save.GlobalSettings().pendingPurchasedOrbs, 3);
}

TEST_F(OfflineServicesTest, SocialUnlockAlwaysReportsSuccess) {
    LogCapture log;
    StandaloneSocialService social(&Progress, &Analytics);
    std::vector<bool> results;
    social.UnlockThrowingMasteryViaSocial([&](bool ok) { results.push_back(ok); });
    // The repeated unlock changes nothing, yet the caller is told it succeeded; the difference
    // shows in the changed flag of the log line.
    social.UnlockThrowingMasteryViaSocial([&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    EXPECT_EQ(Progress.GetSpellLevel(MagicSchool::Passive, 1), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "[TMV:SOCIAL] Standalone Throwing Mastery unlock completed (changed=True)."), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "(changed=False)."), 1);
    EXPECT_EQ(Analytics.Events.back().first, "social_unlock_throwing_mastery");

    // Success is reported even without a progress service to unlock anything in.
    StandaloneSocialService alone(nullptr, nullptr);
    alone.UnlockThrowingMasteryViaSocial([&](bool ok) { results.push_back(ok); });
    EXPECT_TRUE(results.back());
}

TEST_F(OfflineServicesTest, CreditsOpenThroughTheRouterWhenThereIsOne) {
    StandaloneSocialService social(&Progress, &Analytics);
    social.OpenCreditsOrMoreGames();  // no router: only the analytics event
    RecordingRouter router;
    // Registered after the social service was built, which shows that the router is looked up when
    // credits are opened and not kept from construction.
    ServiceLocator::Register<IScreenRouter>(&router);
    social.OpenCreditsOrMoreGames();
    EXPECT_EQ(router.Opened, std::vector<DialogId>{DialogId::Credits});
    EXPECT_EQ(Analytics.Events.size(), 2u);
    EXPECT_EQ(Analytics.Events[0].first, "open_credits");
}

TEST_F(OfflineServicesTest, NoAdvertsAreShown) {
    bool closed = false;
    // The callback runs although no advert is shown, because callers wait for it before they go
    // on.
    Ads.ShowInterstitial([&] { closed = true; });
    EXPECT_TRUE(closed);
    Ads.ShowInterstitial(nullptr);
    EXPECT_FLOAT_EQ(Ads.GetBannerHeightNormalized(), 0.0f);
    EXPECT_TRUE(Ads.AdsEnabled());
    Ads.SetAdsRemoved();
    EXPECT_FALSE(Ads.AdsEnabled());
    EXPECT_FALSE(ReloadedSettings().showAds);
    NoOpAdService detached(nullptr);
    // The removal above already switched adverts off in GameConfig. Turning them on again makes
    // the last check prove that the service without a save still flips the switch.
    GameConfig::SetShowAds(true);
    detached.SetAdsRemoved();
    EXPECT_FALSE(GameConfig::ShowAds());
}

// A claim that reached no disk is not a claim: it is reported as failed and nothing of it
// stays in memory, so no later save of the settings alone (a sound switch) can land
// today's day without the orbs; the gift can then be claimed once saving works again.
TEST_F(OfflineServicesTest, ADailyBonusThatCouldNotBeSavedIsNotClaimed) {
    // One fault for each file the claim writes, so the claim is stopped at different stages and
    // must be undone from each of them.
    const std::vector<std::pair<const char*, std::function<bool(const std::string&)>>> faults = {
        {"the commit's record", [](const std::string& path) { return EndsWith(path, "save_commit.json.tmp"); }},
        {"the profile", [](const std::string& path) { return EndsWith(path, "save_slot_0.json.tmp"); }},
        {"the settings", [](const std::string& path) { return EndsWith(path, "global_settings.json.tmp"); }},
    };
    int64_t day = 20513;
    for (const auto& [what, fault] : faults) {
        SCOPED_TRACE(what);
        // Each round moves to a new day, since the retry at the end of the previous round used
        // that day's claim.
        NowMs = day++ * 86400000;
        std::vector<std::pair<bool, int>> results;
        const int before = Progress.Orbs();
        // A copy, not a reference: it has to hold the values from before the claim while the live
        // settings may change.
        const GlobalSettingsData kept = Save.GlobalSettings();
        EventRecorder<OrbsChangedEvent> orbs;
        Fs.FailWrite = fault;
        Shop.ClaimDailyBonus([&](bool ok, int amount) { results.emplace_back(ok, amount); });
        Fs.FailWrite = nullptr;
        EXPECT_EQ(results, (std::vector<std::pair<bool, int>>{{false, 0}}));
        EXPECT_TRUE(orbs.Events.empty());
        EXPECT_EQ(Progress.Orbs(), before);
        EXPECT_EQ(Save.GlobalSettings().lastDailyBonusUtcDay, kept.lastDailyBonusUtcDay);
        // The account timestamp has to go back too, or the settings would look newer although no
        // claim was stored.
        EXPECT_EQ(Save.GlobalSettings().accountSavedAtUtcMs, kept.accountSavedAtUtcMs);
        EXPECT_TRUE(Shop.CanClaimDailyBonus());
        // Changes an unrelated setting and saves the settings alone. Had the failed claim left its
        // day in memory, this write would carry it to disk and the day's gift would be lost.
        Save.GlobalSettings().musicEnabled = !Save.GlobalSettings().musicEnabled;
        ASSERT_TRUE(Save.SaveDeviceLocalSettings());
        EXPECT_EQ(ReloadedSettings().lastDailyBonusUtcDay, kept.lastDailyBonusUtcDay);
        EXPECT_EQ(ReloadedOrbs(), before);

        // Same day, faults lifted: the claim now succeeds and adds 5, so the balance grows from 5
        // to 20 over the three rounds.
        Shop.ClaimDailyBonus([&](bool ok, int amount) { results.emplace_back(ok, amount); });
        EXPECT_EQ(results.back(), std::make_pair(true, 5));
        EXPECT_EQ(ReloadedSettings().lastDailyBonusUtcDay, NowMs / 86400000);
        EXPECT_EQ(ReloadedOrbs(), before + 5);
    }
}

}  // namespace
}  // namespace gv::test
