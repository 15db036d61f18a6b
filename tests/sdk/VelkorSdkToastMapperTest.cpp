// Gift-code and purchase notices chosen from error codes and server messages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/VelkorSdkToastMapper.h"

namespace gv::test {
namespace {

using Mapper = VelkorSdkToastMapper;

// One row of the table below: the error code and server message passed in, and the notice
// expected. Both inputs are needed because for some codes the message decides the notice.
struct RedeemCase {
    std::string code;
    std::string message;
    std::string text;
};

// Codes match without regard to case or surrounding blanks, as " redeem_busy " and "unauthorized"
// show. The message changes the outcome for EMPTY_INPUT and SERVER_REJECTED; with an unknown code
// even "expired" leaves the generic notice. The AUTH_ codes do not share one notice, so a prefix
// test could not replace the separate entries.
TEST(VelkorSdkToastMapperTest, RedeemErrorCodes) {
    const std::vector<RedeemCase> cases = {
        {"REDEEM_INVALID_CODE", "", Mapper::RedeemInvalidCode},
        {" redeem_busy ", "", Mapper::RedeemBusy},
        {"SDK_NOT_READY", "", Mapper::RedeemNotReady},
        {"ACTIVITY_UNAVAILABLE", "", Mapper::RedeemActivityUnavailable},
        {"TERMS_NOT_ACCEPTED", "", Mapper::RedeemTermsNotAccepted},
        {"AUTH_TOKEN_EXPIRED", "", Mapper::RedeemSessionExpired},
        {"unauthorized", "", Mapper::RedeemSessionExpired},
        {"NETWORK_ERROR", "", Mapper::RedeemNetworkError},
        {"AUTH_NETWORK", "", Mapper::RedeemNetworkError},
        {"AUTH_FAILED", "", Mapper::RedeemServiceUnavailable},
        {"AUTH_SERVER", "", Mapper::RedeemServiceUnavailable},
        {"EMPTY_INPUT", "", Mapper::RedeemEmptyInput},
        {"EMPTY_INPUT", "Code is TOO Long", Mapper::RedeemCodeTooLong},
        {"SERVER_REJECTED", "Code EXPIRED", Mapper::RedeemExpired},
        {"SERVER_REJECTED", "   ", Mapper::RedeemGenericFailed},
        {"RESPONSE_INVALID", "", Mapper::RedeemGenericFailed},
        {"SOMETHING_ELSE", "expired", Mapper::RedeemGenericFailed},
        {"", "", Mapper::RedeemGenericFailed},
    };
    for (const auto& c : cases) EXPECT_EQ(Mapper::MapRedeemError(c.code, c.message), c.text) << c.code << " / " << c.message;
}

// The first rule that matches wins, so a message naming two reasons depends on rule order:
// "already used, and expired" gives the already-used notice, not the expired one. Moving a rule
// can change the notice without any phrase changing. Matching ignores case for the English
// phrases, and a message with no known phrase falls to the generic notice.
TEST(VelkorSdkToastMapperTest, ServerRejectionWordsInRuleOrder) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", Mapper::RedeemGenericFailed},
        {"already used, and expired", Mapper::RedeemAlreadyUsed},
        {"You Have Reached the limit", Mapper::RedeemAlreadyUsed},
        {"usage limit reached", Mapper::RedeemInvalidCode},
        {"\xE5\xB7\xB2\xE8\xBE\xBE\xE5\x88\xB0\xE8\xAF\xA5\xE5\x85\x91\xE6\x8D\xA2\xE7\xA0\x81\xE7\x9A\x84\xE4\xBD\xBF"
         "\xE7\x94\xA8\xE4\xB8\x8A\xE9\x99\x90",
         Mapper::RedeemAlreadyUsed},
        {"\xE5\x85\x91\xE6\x8D\xA2\xE7\xA0\x81\xE5\xB7\xB2\xE8\xBF\x87\xE6\x9C\x9F", Mapper::RedeemExpired},  // 已过期
        {"Event CLOSED", Mapper::RedeemEventEnded},
        {"\xE6\xB4\xBB\xE5\x8A\xA8\xE5\xB7\xB2\xE7\xBB\x93\xE6\x9D\x9F", Mapper::RedeemEventEnded},  // 活动已结束
        {"code not found", Mapper::RedeemInvalidCode},
        {"\xE6\x97\xA0\xE6\x95\x88", Mapper::RedeemInvalidCode},  // 无效
        {"code cannot be empty", Mapper::RedeemEmptyInput},
        {"input IS EMPTY", Mapper::RedeemEmptyInput},
        {"\xE4\xB8\x8D\xE8\x83\xBD\xE4\xB8\xBA\xE7\xA9\xBA", Mapper::RedeemEmptyInput},  // 不能为空
        {"\xE6\x97\xA0", Mapper::RedeemGenericFailed},  // half of a Chinese phrase does not match
        {"try later", Mapper::RedeemGenericFailed},
    };
    for (const auto& [message, text] : cases) EXPECT_EQ(Mapper::MapServerRejectedMessage(message), text) << message;
}

TEST(VelkorSdkToastMapperTest, PurchaseStartAndContains) {
    // These two are compared with literal text, while the redeem tables compare with the mapper's
    // own constants. Rewording a purchase notice therefore fails here; rewording a redeem constant
    // does not fail above.
    EXPECT_EQ(Mapper::MapPurchaseStartFailed(true), "Payment Error");
    EXPECT_EQ(Mapper::MapPurchaseStartFailed(false), "Unable to start payment");
    EXPECT_TRUE(Mapper::ContainsIgnoreCase("Already USED", "already used"));
    EXPECT_FALSE(Mapper::ContainsIgnoreCase("", "a"));
    // An empty search text counts as not found, unlike std::string::find, which finds it at
    // position 0. Otherwise an empty phrase would match any message.
    EXPECT_FALSE(Mapper::ContainsIgnoreCase("a", ""));
}

}  // namespace
}  // namespace gv::test
