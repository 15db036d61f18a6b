/*
 * Drives the shop scene with its offline packs and checks what the screen shows against the
 * balance held by the progress service. The cases open a scene through the shared fixture, tap
 * buttons by node name or call the screen directly, and then read both sides. A purchase goes from
 * the buy button to a recorded confirmation payload, whose OnOk the test calls itself instead of
 * tapping the dialog. Grants are measured from a balance read beforehand, so the starting orbs do
 * not matter.
 */
#include "ScreenTestSupport.h"

#include "core/IProgressService.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "services/AppBootstrap.h"
#include "ui/DialogPayloads.h"
#include "ui/screens/ShopScreen.h"
#include "ui/widgets/StatsDisplayView.h"
#include "ui/widgets/TmvButton.h"
#include "ui/widgets/ToastBannerView.h"

namespace gv::test {
namespace {

class ShopScreenFlowTest : public ScreenFlowTest {
protected:
    // The offline shop: the game runs without the SDK layer.
    void SetUp() override {
        ScreenFlowTest::SetUp();
        // Cleared after the base set-up and before a case opens its scene, so the boot finds no
        // factory to build the layer with.
        AppBootstrap::SdkLayerFactory = nullptr;
    }
    ShopScreen* Shop() { return engine::FindObjectOfType<ShopScreen>(); }
    IProgressService& Progress() { return ServiceLocator::Get<IProgressService>(); }
    // Counts the row objects in the hierarchy instead of asking the screen, so rows left behind by
    // a rebuild would show up.
    int RowCount() {
        engine::GameObject* content = Find("ShopCatalogContent");
        int rows = 0;
        for (int i = 0; i < content->ChildCount(); ++i)
            if (content->GetChild(i)->Name().rfind("ShopOfferRow_", 0) == 0) ++rows;
        return rows;
    }
};

TEST_F(ShopScreenFlowTest, TheOfflinePacksAreListedWithTheGiftRowLastAndRebuildsReuseTheRows) {
    Open("05_Shop");
    ShopScreen* shop = Shop();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->Products().size(), 9u);
    // Nine packs and the gift make ten rows. Indices start at 0, so the gift is ShopOfferRow_9 and
    // the second pack is row 1.
    EXPECT_EQ(shop->DisplayedRowCount(), 10);
    ASSERT_EQ(shop->PaidBuyButtons().size(), 9u);
    EXPECT_EQ(shop->PaidBuyButtons()[1]->GetGameObject()->Name(), "BtnBuy_gp499");
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(Find("ShopCatalogContent"))->sizeDelta().y, 752.f);
    EXPECT_FLOAT_EQ(shop->CatalogScrollRect()->verticalNormalizedPosition(), 1.f);
    // The space after 80 matters: a title starting with "800" would not pass.
    EXPECT_EQ(Find("ShopOfferRow_1")->FindChild("PackTitle")->GetComponent<engine::Text>()->text.rfind("80 ", 0), 0u);
    EXPECT_EQ(shop->PaidBuyButtons()[1]->Label()->text, "$4.99");
    EXPECT_NE(Find("ShopOfferRow_9")->FindChild("BtnFreeOrbs"), nullptr);
    // Had the rebuild added new rows beside the old ones, RowCount would find more than ten.
    shop->RebuildCatalog(false);
    EXPECT_EQ(RowCount(), 10);
    EXPECT_EQ(shop->DisplayedRowCount(), 10);
}

TEST_F(ShopScreenFlowTest, APurchaseAsksFirstAndCreditsItsOrbsOnce) {
    Open("05_Shop");
    const int before = Progress().Orbs();
    Tap("BtnBuy_gp499");
    const auto* ask = LastPayload<OkCancelDialogPayload>(DialogId::OkCancel);
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->Message.rfind("80 ", 0), 0u);
    EXPECT_NE(ask->Message.find("($4.99)\n["), std::string::npos);
    EXPECT_EQ(Progress().Orbs(), before);  // nothing granted before OK
    // The credit happens inside the callback, since the balance is compared without a frame in
    // between.
    ask->OnOk();
    EXPECT_EQ(Progress().Orbs(), before + 80);
    EXPECT_TRUE(Shop()->toastBanner->IsShowing());
    EXPECT_NE(Shop()->toastBanner->messageText->text.find("80"), std::string::npos);
    // A few more frames would expose a second, delayed credit of the same purchase.
    Frame(3);
    EXPECT_EQ(Progress().Orbs(), before + 80);
}

TEST_F(ShopScreenFlowTest, TheStatsBarShowsTheBalanceWithoutItsShopButtonAndFollowsEveryGrant) {
    Open("05_Shop");
    StatsDisplayView* stats = Shop()->statsDisplay.Get();
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(stats->GetGameObject()->ActiveInHierarchy());
    ASSERT_NE(stats->btnPlusOrbs.Get(), nullptr);
    EXPECT_FALSE(stats->btnPlusOrbs->GetGameObject()->ActiveSelf());  // no way to the shop from the shop
    // The leading space makes the whole number match: a balance of 85 is not found at the end of
    // "185". The size check comes first because the unsigned subtraction would wrap on a shorter
    // line. Text and balance are read afresh on each call.
    auto endsWithBalance = [&] {
        const std::string& line = stats->orbsText->text;
        const std::string balance = " " + std::to_string(Progress().Orbs());
        return line.size() >= balance.size() && line.compare(line.size() - balance.size(), balance.size(), balance) == 0;
    };
    EXPECT_TRUE(endsWithBalance()) << stats->orbsText->text;
    EXPECT_NE(stats->levelText->text.find(std::to_string(Progress().HeroLevel())), std::string::npos);

    Tap("BtnBuy_gp499");
    const auto* ask = LastPayload<OkCancelDialogPayload>(DialogId::OkCancel);
    ASSERT_NE(ask, nullptr);
    ask->OnOk();
    EXPECT_TRUE(endsWithBalance()) << stats->orbsText->text;
    Shop()->ClaimDailyGift();
    EXPECT_TRUE(endsWithBalance()) << stats->orbsText->text;
    EXPECT_FALSE(stats->btnPlusOrbs->GetGameObject()->ActiveSelf());  // a refresh keeps it hidden
}

TEST_F(ShopScreenFlowTest, TheDailyGiftIsGrantedOncePerDay) {
    Open("05_Shop");
    ShopScreen* shop = Shop();
    const int before = Progress().Orbs();
    EXPECT_TRUE(shop->btnFreeOrbs->Interactable());
    shop->ClaimDailyGift();
    EXPECT_EQ(Progress().Orbs(), before + 5);
    EXPECT_FALSE(shop->btnFreeOrbs->Interactable());
    // The button is already disabled, so the direct call tests the claim's own once-a-day guard.
    shop->ClaimDailyGift();
    EXPECT_EQ(Progress().Orbs(), before + 5);
    EXPECT_EQ(shop->toastBanner->messageText->text.empty(), false);
}

TEST_F(ShopScreenFlowTest, BackReturnsToTheScreenThatOpenedTheShop) {
    Open("02_Home");
    Tap("ShopButton");
    // Screen changes take several frames. The router has to settle before the next tap or check.
    SettleRouter();
    ASSERT_EQ(Router()->CurrentScreen(), ScreenId::Shop);
    Tap("BackButton");
    SettleRouter();
    EXPECT_EQ(Router()->CurrentScreen(), ScreenId::Home);
}

}  // namespace
}  // namespace gv::test
