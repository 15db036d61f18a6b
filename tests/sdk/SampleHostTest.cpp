/*
 * Runs SampleBootstrap on a headless application and checks it by its effects. The fixture points
 * preferences and streaming assets at a scratch folder, installs a recording native factory, then
 * steps frames until the host has subscribed. Tests pass event JSON to HandleEvent or catalog text
 * to the static registration methods, then read stored preferences, built snapshots and the
 * recorder's ordered call strings.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "BridgeTestSupport.h"
#include "SampleBootstrap.h"
#include "StandInTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"

namespace gv::test {
namespace {

using sample::SampleBootstrap;
using sample::SampleSnapshotProvider;

class SampleHostTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        folder = ScratchFolder("sample");
        engine::Preferences::ResetForTests(folder.string());
        engine::Platform::ResetForTests();
        engine::Platform::SetStreamingAssetsPath(folder.string());
        std::filesystem::create_directories(folder / "config");
        std::ofstream(folder / "config" / "velsdk_direct_config.json") << R"({"directGameCenter":{}})";
        // Installed before the host is created, so the native object the host uses is the recorder
        // the tests read through made.at(0).
        factory.Install();
        app = std::make_unique<engine::Application>(engine::ApplicationOptions{.headless = true});
        ASSERT_TRUE(app->Init());
        host = engine::GameObject::Create("Sample")->AddComponent<SampleBootstrap>();
        // Bounded wait: at most 2000 frames, with at least 0.4 s of real sleep in total for work
        // that does not run on frames. The assertions after it turn a timeout into a setup
        // failure.
        for (int i = 0; i < 2000 && !host->IsSubscribed(); ++i) {
            app->StepFrames(1, 1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_TRUE(host->IsSubscribed());
        ASSERT_NE(host->Provider(), nullptr);
    }
    void TearDown() override {
        // The application goes first, while the factory, preferences and folder it ran on still
        // exist; the folder is removed last.
        app.reset();
        engine::Platform::ResetForTests();
        engine::Preferences::ResetForTests("");
        BridgeTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    // 120 is the fallback for an unset key, so reading 120 also fits a balance that was never
    // written.
    static int Coins() { return engine::Preferences::GetInt("velsdk_sample.coins", 120); }
    // Counts only finishes recorded with true for this exact key; at(0) throws if no native object
    // was made.
    int Finishes(const std::string& key) const {
        const auto& calls = factory.made.at(0)->calls;
        return static_cast<int>(std::count(calls.begin(), calls.end(), "finishPurchase:" + key + ":true"));
    }

    std::filesystem::path folder;
    RecordingNativeFactory factory;
    std::unique_ptr<engine::Application> app;
    SampleBootstrap* host = nullptr;
};

// The reward is JSON inside a JSON string, hence the escaped quotes. Its 30 gold takes the
// starting 120 coins to 150.
constexpr const char* Verified = R"({"ok":true,"transactionKey":"t1","authorityMode":"DIRECT_GAMECENTER","rewardJson":"{\"gold\":30}"})";

TEST_F(SampleHostTest, AReplayedPurchaseIsFinishedAgainWithoutMoreCoins) {
    host->HandleEvent("PurchaseVerified", Verified);
    EXPECT_EQ(Coins(), 150);
    host->HandleEvent("PurchaseVerified", Verified);
    EXPECT_EQ(Coins(), 150);
    EXPECT_EQ(Finishes("t1"), 2);
}

TEST_F(SampleHostTest, OnlyAVerifiedDirectResultIsGranted) {
    host->HandleEvent("PurchaseVerified", R"({"ok":false,"transactionKey":"t2","authorityMode":"DIRECT_GAMECENTER","rewardJson":"{\"gold\":9}"})");
    // This event has no "ok" field, as does t4 in the next test, which is granted; so it is the
    // CLIENT mode that refuses t3.
    host->HandleEvent("PurchaseVerified", R"({"transactionKey":"t3","authorityMode":"CLIENT","rewardJson":"{\"gold\":9}"})");
    EXPECT_EQ(Coins(), 120);
    EXPECT_EQ(Finishes("t2") + Finishes("t3"), 0);  // left unfinished
}

TEST_F(SampleHostTest, ARewardWithoutGoldIsStillRecordedAndFinished) {
    host->HandleEvent("PurchaseVerified", R"({"transactionKey":"t4","authorityMode":"DIRECT_GAMECENTER","rewardJson":"{}"})");
    EXPECT_EQ(Coins(), 120);
    EXPECT_EQ(Finishes("t4"), 1);
    EXPECT_EQ(SampleSnapshotProvider::ReadList("processedTransactions"), (std::vector<std::string>{"t4"}));
}

TEST_F(SampleHostTest, ServerGrantsAreDeduplicatedByTheirGrantId) {
    host->HandleEvent("ServerGrantResult", R"({"transactionKey":"a","grantId":"g1"})");
    // A new transaction key with a known grant id: the purchase is finished too, but no second
    // cloud save follows.
    host->HandleEvent("ServerGrantResult", R"({"transactionKey":"b","grantId":"g1"})");
    const auto& calls = factory.made.at(0)->calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "saveCloudNow:purchase_result"), 1);
    EXPECT_EQ(Finishes("a") + Finishes("b"), 2);
}

TEST_F(SampleHostTest, SnapshotIsCompactInItsFixedOrderAndAPartialOneLeavesTheRestAlone) {
    // Compared as exact text, so a new field, a changed default or a different key order fails
    // here.
    EXPECT_EQ(host->Provider()->BuildSnapshot(),
              R"({"schemaVersion":1,"progress":{"curLevel":3,"maxLevel":3,"tutorialStep":5,"currentSkinIndex":0},)"
              R"("flags":{"noAds":false,"itemUnlockStates":{"skin_a":true},"skinStates":{"skin_a":2}},)"
              R"("wallet":{"coins":120,"itemCounts":{"booster_1":2},"savedAt":0},"processedTransactions":[],"processedGrants":[]})");
    // 7.9 is cut to 7, the empty and repeated entries are dropped, and the quote in y"q survives
    // the round trip. The wallet is absent from the input and keeps its values.
    host->Provider()->ApplySnapshot(R"({"progress":{"curLevel":7.9},"processedGrants":["x","","x","y\"q"]})");
    const std::string built = host->Provider()->BuildSnapshot();
    EXPECT_NE(built.find(R"("curLevel":7,)"), std::string::npos);
    EXPECT_NE(built.find(R"("wallet":{"coins":120,"itemCounts":{"booster_1":2},"savedAt":0})"), std::string::npos);
    EXPECT_NE(built.find(R"("processedGrants":["x","y\"q"])"), std::string::npos);
}

TEST_F(SampleHostTest, CatalogRegistrationRefusesBadKindsAndSkipsDisabledEntries) {
    const auto& calls = factory.made.at(0)->calls;
    // One unknown kind refuses the whole catalog: "a" is valid, yet nothing is registered.
    EXPECT_FALSE(SampleBootstrap::RegisterConsumableProductsFromCatalog(
        R"({"products":[{"productId":"a","productKind":"consumable"},{"productId":"b","productKind":"bundle"}]})"));
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("register", 0) == 0; }), 0);
    // Disabled "a" is skipped and "c" is accepted but not passed on, which leaves only "b".
    EXPECT_TRUE(SampleBootstrap::RegisterConsumableProductsFromCatalog(
        R"({"products":[{"productId":"a","productKind":"consumable","enabled":false},)"
        R"({"productId":"b","productKind":"consumable"},{"productId":"c","productKind":"non_consumable"}]})"));
    EXPECT_EQ(calls.back(), R"(registerConsumableProducts:[{"productId":"b","productKind":"consumable"}])");
    // Unreadable catalog text still returns true and registers an empty list.
    EXPECT_TRUE(SampleBootstrap::ApplyStoreCatalogSnapshot("not json", "{}"));
    EXPECT_EQ(calls.back(), "registerConsumableProducts:[]");
}

}  // namespace
}  // namespace gv::test
