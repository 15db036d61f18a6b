// The store service's catalog: where it starts, when it fetches, the retry waits,
// what an accepted, unchanged or refused answer does, the cache on the next start,
// the sign-out and the scope.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/LogCapture.h"
#include "FakeSdkService.h"
#include "SdkGrantWorld.h"
#include "sdk/VelkorSdkStoreService.h"
#include "services/StandaloneShopService.h"

namespace gv::test {
namespace {

// The iap argument is pasted in as raw JSON, so a caller can pass a list that is valid JSON but a
// bad catalog.
std::string Envelope(int revision, const std::string& iap, int httpStatus = 200) {
    return R"({"httpStatus":)" + std::to_string(httpStatus) + R"(,"code":0,"message":"ok","data":{"revision":)" +
           std::to_string(revision) + R"(,"iap":)" + iap + "}}";
}
// The first product shares its id with the single product of the other list but has another price
// and reward, so the two lists count as different content even under one revision.
const std::string TwoPacks =
    R"([{"productId":"com.glintvane.gp99","priceUsd":"0.99","rewards":{"1":20}},)"
    R"({"productId":"pack.big","priceUsd":"7.50","rewards":{"1":400},"removesAds":true}])";
const std::string OnePack = R"([{"productId":"com.glintvane.gp99","priceUsd":"1.29","rewards":{"1":25}}])";
const std::string Unavailable = Envelope(1, "[]", 503);

// The store gets raw pointers to the SDK, the host and the world's services. It is declared after
// them and therefore destroyed first, while they are all still alive.
class VelkorSdkStoreCatalogFetchTest : public ServiceTestBase {
protected:
    ScratchDir dir;
    SdkGrantWorld world{dir.Path()};
    FakeSdkService sdk;
    FakeRoutineHost host;
    // The clock for the resume wait is moved by hand and is separate from both the world's wall
    // time and the host's timer, so advancing one does not move the others.
    double realtime = 1000.0;
    int catalogUpdates = 0;
    std::unique_ptr<VelkorSdkStoreService> store;

    void SetUp() override {
        ServiceTestBase::SetUp();
        Start();
    }
    // A new process: a new store over the same files.
    void Start(IVelkorSdkService* withSdk = nullptr, bool useSdk = true) {
        // The old store is destroyed before the new one is built. A plain assignment would
        // construct the new one first, leaving two stores over the same files and the same SDK for
        // a moment.
        store.reset();
        store = std::make_unique<VelkorSdkStoreService>(
            useSdk ? (withSdk ? withSdk : &sdk) : nullptr, world.ledger.get(), world.progress.get(), world.save.get(),
            nullptr, &host, [](const std::string&, const std::string&) {}, [this] { return world.NowMs; },
            [this] { return realtime; });
        // Counting starts afresh for each store, after construction, so a catalog loaded from the
        // cache while constructing is not counted as an update.
        catalogUpdates = 0;
        store->OnCatalogUpdated().Subscribe([this] { ++catalogUpdates; });
    }
    std::vector<std::string> Prices() const {
        std::vector<std::string> prices;
        for (const auto& row : store->GetProducts()) prices.push_back(row.DisplayPrice);
        return prices;
    }
};

// With a null SDK the store still lists its nine built-in packs, and both calls that would
// normally fetch leave no request open.
TEST_F(VelkorSdkStoreCatalogFetchTest, FirstStartWithoutCacheOrSdkListsTheOfflinePacks) {
    Start(nullptr, false);
    EXPECT_EQ(Prices(), (std::vector<std::string>{"$0.99", "$4.99", "$9.99", "$14.99", "$19.99", "$29.99", "$49.99",
                                                  "$99.99", "$199.99"}));
    EXPECT_EQ(store->ActiveCatalog().Source, StoreCatalogSource::LocalFallback);
    store->NotifyShopOpened();
    store->PrefetchCatalogOnBootstrapReady();
    EXPECT_FALSE(store->IsCatalogFetchInFlight());
}

// The second opening finds a request in flight and adds none. After an answer, a resume asks again
// only once 60 s have passed: 59 s is too early, one more second is enough. After the shop is
// closed even 100 s more bring no request.
TEST_F(VelkorSdkStoreCatalogFetchTest, OneRequestAtATimeAndResumeWaitsAMinute) {
    store->NotifyShopOpened();
    store->NotifyShopOpened();
    EXPECT_EQ(sdk.catalogRequests.size(), 1u);
    sdk.AnswerCatalog(Envelope(1, OnePack));
    realtime += 59.0;
    store->NotifyApplicationResumedWhileShopOpen();
    EXPECT_TRUE(sdk.catalogRequests.empty());
    realtime += 1.0;
    store->NotifyApplicationResumedWhileShopOpen();
    EXPECT_EQ(sdk.catalogRequests.size(), 1u);
    sdk.AnswerCatalog(Envelope(1, OnePack));
    store->NotifyShopClosed();
    realtime += 100.0;
    store->NotifyApplicationResumedWhileShopOpen();
    EXPECT_TRUE(sdk.catalogRequests.empty());

    sdk.ready = false;  // not bootstrap-ready yet: nothing is asked
    store->NotifyShopOpened();
    EXPECT_TRUE(sdk.catalogRequests.empty());
    sdk.ready = true;
    sdk.active = false;  // payments not live: the callers do not fetch
    store->PrefetchCatalogOnBootstrapReady();
    EXPECT_TRUE(sdk.catalogRequests.empty());
}

TEST_F(VelkorSdkStoreCatalogFetchTest, RefusedAnswersAreRetriedTwiceAfterOneThenTwoSeconds) {
    LogCapture log;
    // Becoming ready starts a fetch by itself, with no shop open.
    sdk.Emit("BootstrapReady", "{}");
    ASSERT_EQ(sdk.catalogRequests.size(), 1u);
    sdk.AnswerCatalog(Unavailable);
    EXPECT_EQ(log.Warnings("Silent store catalog fetch did not apply (reason=http_not_2xx, attempt=0)."), 1);
    EXPECT_EQ(host.NextDue(), 1.0);
    // The retry is due after 1.0 s, so 0.99 s must not trigger it and the last 0.01 s must. The
    // second wait is 2 s, counted from the second refusal.
    host.Advance(0.99);
    EXPECT_TRUE(sdk.catalogRequests.empty());
    host.Advance(0.01);
    ASSERT_EQ(sdk.catalogRequests.size(), 1u);
    sdk.AnswerCatalog(Unavailable);
    EXPECT_EQ(host.NextDue(), host.now + 2.0);
    host.Advance(2.0);
    ASSERT_EQ(sdk.catalogRequests.size(), 1u);
    sdk.AnswerCatalog(Unavailable);
    EXPECT_EQ(host.Pending(), 0u);  // three requests in all
    EXPECT_EQ(log.Warnings("attempt=2)."), 1);
    EXPECT_EQ(store->ActiveCatalog().Source, StoreCatalogSource::LocalFallback);

    // The SDK could not ask yet: not worth a retry. The network failed: retried.
    store->NotifyShopOpened();
    sdk.AnswerCatalog(R"({"httpStatus":0,"code":-1,"message":"offline","data":{},"error_code":"SDK_NOT_READY"})");
    EXPECT_EQ(host.Pending(), 0u);
    store->NotifyShopOpened();
    sdk.AnswerCatalog(R"({"httpStatus":0,"code":-1,"message":"offline","data":{},"error_code":"network_error"})");
    EXPECT_EQ(host.Pending(), 1u);

    // A sign-out during the wait cancels the retry.
    store->ResetForLogout();
    host.Advance(5.0);
    EXPECT_TRUE(sdk.catalogRequests.empty());

    // No answer at all keeps the request open and holds off every further fetch.
    store->NotifyShopOpened();
    store->NotifyShopOpened();
    realtime += 600.0;
    store->NotifyApplicationResumedWhileShopOpen();
    EXPECT_EQ(sdk.catalogRequests.size(), 1u);
    EXPECT_TRUE(store->IsCatalogFetchInFlight());

    // An inactive host schedules nothing.
    sdk.catalogRequests.clear();
    // The request left unanswered above still counts as in flight. Without this reset the next
    // opening would ask for nothing, and the check on the inactive host would pass without testing
    // it.
    store->ResetTransientBusyStateForRebuild();
    host.active = false;
    store->NotifyShopOpened();
    sdk.AnswerCatalog(Unavailable);
    EXPECT_EQ(host.Pending(), 0u);
}

// A request belongs to the session generation it was made in. The late answer is dropped as
// content but still ends the request, so the next opening can fetch again.
TEST_F(VelkorSdkStoreCatalogFetchTest, AnAnswerFromBeforeASignOutIsDropped) {
    store->NotifyShopOpened();
    sdk.generation = 2;
    sdk.AnswerCatalog(Envelope(4, OnePack));
    EXPECT_EQ(store->ActiveCatalog().Source, StoreCatalogSource::LocalFallback);
    EXPECT_FALSE(store->IsCatalogFetchInFlight());

    store->NotifyShopOpened();
    sdk.AnswerCatalog(Unavailable);  // the retry is scheduled under generation 2
    sdk.generation = 3;
    // The generation is compared again when the wait is over, so a retry planned in an earlier
    // session sends nothing.
    host.Advance(1.0);
    EXPECT_TRUE(sdk.catalogRequests.empty());
}

TEST_F(VelkorSdkStoreCatalogFetchTest, WrongThenRightAnswerAppliesCachesAndServesTheNextStart) {
    LogCapture log;
    store->NotifyShopOpened();
    // The refused answer must not leave its revision behind, because the good catalog that follows
    // carries the same revision 3 and has to be accepted.
    sdk.AnswerCatalog(Envelope(3, R"([{"productId":"x","rewards":{"gems":5}}])"));
    EXPECT_EQ(host.Pending(), 0u);  // a malformed catalog is not worth asking again
    EXPECT_EQ(catalogUpdates, 0);

    store->NotifyShopOpened();
    sdk.AnswerCatalog(Envelope(3, TwoPacks));
    EXPECT_EQ(store->ActiveCatalog().Source, StoreCatalogSource::Remote);
    EXPECT_EQ(Prices(), (std::vector<std::string>{"$0.99", "$7.50"}));
    EXPECT_EQ(catalogUpdates, 1);
    // Applying a catalog also registers its products with the SDK, once per applied catalog and in
    // the order of the list.
    ASSERT_EQ(sdk.registered.size(), 1u);
    EXPECT_EQ(sdk.registered[0], R"([{"productId":"com.glintvane.gp99","productKind":"consumable"},)"
                                 R"({"productId":"pack.big","productKind":"consumable"}])");
    EXPECT_EQ(log.Count(LogLevel::Info, "Store catalog updated silently (revision=3, iapCount=2)."), 1);

    // The same revision and content again: nothing happens.
    store->NotifyShopOpened();
    sdk.AnswerCatalog(Envelope(3, TwoPacks));
    EXPECT_EQ(catalogUpdates, 1);
    EXPECT_EQ(sdk.registered.size(), 1u);
    // An older one is refused, as is other content under the same revision.
    store->NotifyShopOpened();
    // Revisions only move forward: 2 after 3 is refused. Equal revisions are compared by content,
    // so 3 with the same packs is quietly accepted as unchanged, while 3 with other packs is
    // refused and the prices shown stay.
    sdk.AnswerCatalog(Envelope(2, OnePack));
    EXPECT_EQ(log.Warnings("Store catalog rollback rejected (incoming=2, active=3)."), 1);
    store->NotifyShopOpened();
    sdk.AnswerCatalog(Envelope(3, OnePack));
    EXPECT_EQ(log.Warnings("Store catalog anomaly: same revision=3 returned different business content"), 1);
    EXPECT_EQ(Prices(), (std::vector<std::string>{"$0.99", "$7.50"}));

    // Next start: the cached catalog before any fetch, and the same answer is unchanged.
    Start();
    EXPECT_EQ(store->ActiveCatalog().Source, StoreCatalogSource::DiskCache);
    EXPECT_EQ(Prices(), (std::vector<std::string>{"$0.99", "$7.50"}));
    EXPECT_TRUE(store->GetProducts()[1].RemovesAds);
    store->NotifyShopOpened();
    sdk.AnswerCatalog(Envelope(3, TwoPacks));
    EXPECT_EQ(store->ActiveCatalog().Source, StoreCatalogSource::DiskCache);
    EXPECT_EQ(catalogUpdates, 0);
}

// The catalog changes back to the nine offline packs without an update event, so whoever shows the
// products has to read them again after a sign-out.
TEST_F(VelkorSdkStoreCatalogFetchTest, SignOutReturnsToTheOfflinePacksSilently) {
    store->NotifyShopOpened();
    sdk.AnswerCatalog(Envelope(5, OnePack));
    catalogUpdates = 0;
    store->ResetForLogout();
    EXPECT_EQ(store->GetProducts().size(), 9u);
    EXPECT_EQ(catalogUpdates, 0);
    realtime += 1.0;
    store->NotifyApplicationResumedWhileShopOpen();  // the shop counts as closed
    EXPECT_TRUE(sdk.catalogRequests.empty());
}

// Each pair of app id and base URL has its own cache file. Switching the scope replaces the active
// catalog at once, with that file's content or, if there is none, with the offline packs.
TEST_F(VelkorSdkStoreCatalogFetchTest, CacheScopeSelectsTheCacheFile) {
    store->SetCacheScope("abcdef0123456789", "https://one.example");
    store->NotifyShopOpened();
    sdk.AnswerCatalog(Envelope(1, OnePack));
    EXPECT_TRUE(FileExists(world.ledger->GetStoreCachePath("abcdef0123456789", "https://one.example")));

    store->SetCacheScope("  ", "https://two.example");  // keeps the app id
    EXPECT_EQ(store->ActiveCatalog().Source, StoreCatalogSource::LocalFallback);
    store->NotifyShopOpened();
    sdk.AnswerCatalog(Envelope(1, TwoPacks));
    EXPECT_TRUE(FileExists(world.ledger->GetStoreCachePath("abcdef0123456789", "https://two.example")));
    // Going back to the first address brings its one-pack catalog from disk with no new request,
    // which shows that the second scope did not overwrite it.
    store->SetCacheScope("", "https://one.example");
    EXPECT_EQ(store->ActiveCatalog().Source, StoreCatalogSource::DiskCache);
    EXPECT_EQ(store->GetProducts().size(), 1u);
}

// Disposing unsubscribes from the SDK and makes the store ignore the answer to a request still
// open. Destroying it afterwards must be harmless, as the subscription is already gone.
TEST_F(VelkorSdkStoreCatalogFetchTest, DisposeStopsListeningAndIgnoresLateCompletions) {
    EXPECT_EQ(sdk.Subscribers(), 1u);
    store->NotifyShopOpened();
    store->Dispose();
    EXPECT_EQ(sdk.Subscribers(), 0u);
    sdk.AnswerCatalog(Envelope(9, OnePack));
    EXPECT_EQ(store->ActiveCatalog().Source, StoreCatalogSource::LocalFallback);
    store.reset();
    EXPECT_EQ(sdk.Subscribers(), 0u);
}

}  // namespace
}  // namespace gv::test
