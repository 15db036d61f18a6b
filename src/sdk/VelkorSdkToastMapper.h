/*
 * Holds the notices as compile-time C strings and the mapping as static functions, so it needs no
 * instance and keeps no state. The mapping functions return their own std::string, while code that
 * already knows the outcome can use a constant directly.
 */
#pragma once
// The fixed English notices of the SDK layer (purchase, gift-code, configuration
// and sign-out) and the rules that pick one for a failed purchase start, a
// gift-code error code or a gift-code server rejection.

#include <string>
#include <string_view>

namespace gv {

// A constant can be reworded freely as far as the mapping goes, since the rules test incoming
// codes and messages, never these texts.
class VelkorSdkToastMapper {
public:
    static constexpr const char* ConfigLoadFailed = "Unable to load online service settings. Please retry.";
    static constexpr const char* PaymentUnableToStart = "Unable to start payment";
    static constexpr const char* PaymentError = "Payment Error";
    static constexpr const char* PaymentCanceled = "Payment canceled";
    static constexpr const char* PaymentDeliveryFailed = "Payment failed. Please contact Customer Support";
    static constexpr const char* PaymentSuccessful = "Payment successful";
    static constexpr const char* RedeemEmptyInput = "Enter a gift code first";
    // Shares its error code with RedeemEmptyInput; the message decides between them.
    static constexpr const char* RedeemCodeTooLong = "This gift code is too long.";
    static constexpr const char* RedeemBusy = "Another gift code is being redeemed. Please try again later.";
    static constexpr const char* RedeemAlreadyUsed = "You have already used this gift code";
    static constexpr const char* RedeemExpired = "This gift code has expired";
    static constexpr const char* RedeemEventEnded = "This gift code event has ended";
    // Reached in two ways: by its own error code, or by a server rejection whose message says the
    // code is unknown or its usage limit is reached.
    static constexpr const char* RedeemInvalidCode = "This gift code is not valid";
    // Covers both the general network code and the one from signing in.
    static constexpr const char* RedeemNetworkError = "Network error. Please check your connection and try again";
    static constexpr const char* RedeemSessionExpired = "Your session has expired. Please sign in again.";
    static constexpr const char* RedeemServiceUnavailable =
        "Gift code service is temporarily unavailable. Please try again later.";
    static constexpr const char* RedeemNotReady = "Online services are not ready. Please try again shortly.";
    static constexpr const char* RedeemActivityUnavailable = "This gift code event is currently unavailable.";
    static constexpr const char* RedeemTermsNotAccepted =
        "Please accept the terms of service before redeeming a gift code.";
    // This notice and the next three are not picked by the mapping functions; a caller has to
    // choose them itself.
    static constexpr const char* RedeemRewardInvalid = "Redeem failed. Reward is invalid";
    static constexpr const char* RedeemDeliveryPending = "Reward delivery is pending. Please retry after signing in.";
    static constexpr const char* RedeemSuccess = "Redeemed successfully";
    static constexpr const char* RedeemTimedOut = "Redeem timed out. The request is still pending.";
    // The fallback for an unknown code, a blank rejection message or a rejection that matches no
    // phrase.
    static constexpr const char* RedeemGenericFailed = "Redeem failed. Please try again later";
    static constexpr const char* LogoutFailed = "Sign out failed. Please retry.";

    // True gives PaymentError, false gives PaymentUnableToStart.
    static std::string MapPurchaseStartFailed(bool hasBillingResponseCode);
    // Never empty.
    static std::string MapRedeemError(std::string_view errorCode, std::string_view message);
    // Expects the message of a rejected redemption, not an error code; MapRedeemError calls it for
    // that one code.
    static std::string MapServerRejectedMessage(std::string_view message);
    static bool ContainsIgnoreCase(std::string_view haystack, std::string_view needle);
};

}  // namespace gv
