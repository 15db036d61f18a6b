/*
 * Turns error codes and server messages into fixed notices. Gift-code errors are matched by code
 * first, and only a server rejection goes on to a search of the message for known phrases.
 * Whatever is not recognised ends in the generic notice, so callers always have a text to show.
 */
#include "sdk/VelkorSdkToastMapper.h"

#include <initializer_list>
#include <utility>

#include "sdk/SdkText.h"

namespace gv {

namespace {

using Mapper = VelkorSdkToastMapper;

// English phrases match in any letter case, Chinese ones exactly.
bool Mentions(std::string_view message, std::initializer_list<std::string_view> english,
              std::initializer_list<std::string_view> chinese) {
    for (const auto phrase : english) {
        if (Mapper::ContainsIgnoreCase(message, phrase)) return true;
    }
    for (const auto phrase : chinese) {
        if (message.find(phrase) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace

std::string VelkorSdkToastMapper::MapPurchaseStartFailed(bool hasBillingResponseCode) {
    return hasBillingResponseCode ? PaymentError : PaymentUnableToStart;
}

// The code is trimmed and upper-cased first, so " redeem_busy " finds its entry. Two codes are
// handled before the table because their notice also depends on the message.
std::string VelkorSdkToastMapper::MapRedeemError(std::string_view errorCode, std::string_view message) {
    static const std::initializer_list<std::pair<std::string_view, const char*>> Table = {
        {"REDEEM_INVALID_CODE", RedeemInvalidCode},
        {"REDEEM_BUSY", RedeemBusy},
        {"SDK_NOT_READY", RedeemNotReady},
        {"ACTIVITY_UNAVAILABLE", RedeemActivityUnavailable},
        {"TERMS_NOT_ACCEPTED", RedeemTermsNotAccepted},
        {"AUTH_TOKEN_EXPIRED", RedeemSessionExpired},
        {"UNAUTHORIZED", RedeemSessionExpired},
        {"NETWORK_ERROR", RedeemNetworkError},
        {"AUTH_NETWORK", RedeemNetworkError},
        {"AUTH_FAILED", RedeemServiceUnavailable},
        {"AUTH_SERVER", RedeemServiceUnavailable},
        {"RESPONSE_INVALID", RedeemGenericFailed},
    };
    const std::string code = SdkText::ToUpperInvariant(SdkText::Trim(errorCode));
    // One code covers two cases, and only the words "too long" in the message tell them apart.
    if (code == "EMPTY_INPUT") return ContainsIgnoreCase(message, "too long") ? RedeemCodeTooLong : RedeemEmptyInput;
    if (code == "SERVER_REJECTED") return MapServerRejectedMessage(message);
    for (const auto& [known, text] : Table) {
        if (code == known) return text;
    }
    return RedeemGenericFailed;
}

// The first matching rule wins, so the order matters: "The event is closed, the code expired"
// gives the expired notice, because that rule is tested before the closed one.
std::string VelkorSdkToastMapper::MapServerRejectedMessage(std::string_view message) {
    if (SdkText::IsBlank(message)) return RedeemGenericFailed;
    if (Mentions(message, {"you have reached", "already used"}, {"已达到该兑换码的使用上限"})) return RedeemAlreadyUsed;
    if (Mentions(message, {"expired"}, {"已过期"})) return RedeemExpired;
    if (Mentions(message, {"closed"}, {"已关闭", "活动已结束"})) return RedeemEventEnded;
    // "usage limit reached" is reported as an invalid code, whereas "you have reached" was already
    // taken above as used by this player.
    if (Mentions(message, {"not found", "usage limit reached"}, {"不存在", "无效"})) return RedeemInvalidCode;
    if (Mentions(message, {"cannot be empty", "is empty"}, {"不能为空"})) return RedeemEmptyInput;
    return RedeemGenericFailed;
}

bool VelkorSdkToastMapper::ContainsIgnoreCase(std::string_view haystack, std::string_view needle) {
    return SdkText::ContainsIgnoreCase(haystack, needle);
}

}  // namespace gv
