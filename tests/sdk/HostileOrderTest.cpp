// A purchase whose verification the server rejected is closed, never granted: not
// at once and not at a later boot.
#include <gtest/gtest.h>

#include "HostileFileSupport.h"
#include "StandInTestSupport.h"

namespace gv {
namespace {

// Boots the bridge with settings that make verification fail, buys once, and follows the order
// from the event's transaction key into the server's records. It then repeats cold starts with the
// same settings to see that no purchase event returns.
class HostileOrder : public test::StandInTest {
protected:
    void BootWith(const std::string& settings) {
        ASSERT_TRUE(VelkorSdkBridge::Initialize(settings));
        VelkorSdkBridge::Bootstrap();
        Settle();
    }
};

TEST_F(HostileOrder, ARejectedVerificationIsClosedAndNeverDeliveredAgain) {
    const std::string settings = test::HostileFixture("settings_rejected_verification.json");
    Record();
    BootWith(settings);
    ASSERT_TRUE(VelkorSdkBridge::StartConsumablePurchase("com.glintvane.gp99", "c1"));
    Settle();
    const test::RecordedEvent* verified = Last("PurchaseVerified");
    ASSERT_NE(verified, nullptr);
    // The default is true, so a payload without "ok" fails here instead of passing for a
    // rejection.
    EXPECT_FALSE(LenientJson::Parse(verified->payload).Bool("ok", true));
    const std::string key = LenientJson::Parse(verified->payload).Text("transactionKey");
    const std::optional<StandInServer::Order> order = StandIn()->Server().FindOrder(key);
    ASSERT_TRUE(order.has_value());
    EXPECT_EQ(order->state, StandInServer::OrderState::Finished);
    const std::string userId = StandIn()->Server().SignInLocalPlayer().userId;
    EXPECT_TRUE(StandIn()->Server().UnfinishedOrders(userId).empty());

    for (int boot = 0; boot < 2; ++boot) {
        VelkorSdkBridge::ResetForColdStart();
        // Without this, Last would find the first boot's event and the check below would fail
        // wrongly.
        events.clear();
        BootWith(settings);
        EXPECT_EQ(Last("PurchaseVerified"), nullptr) << "boot " << boot;
    }
}

}  // namespace
}  // namespace gv
