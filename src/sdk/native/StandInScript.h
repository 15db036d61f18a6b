#pragma once
// What the desktop stand-in of the native SDK answers: each request kind has a
// scripted outcome, read from the "standInScript" object of the SDK configuration
// or set by tests. Every member is optional; the defaults make a healthy SDK.
#include <string>
#include <string_view>

namespace gv {

class LenientJson;

struct StandInScript {
    enum class Purchase { Success, Cancel, Pending, StartFailure, RejectedVerification, DuplicateDelivery, NoAnswer };
    enum class SignOut { Ok, Refused, RefusedSignedOut };

    // Non-empty: initialisation throws and reports this code.
    std::string initFailureCode;
    bool builtinUi = true;
    // The first this many bootstraps of an instance are blocked.
    int blockedBoots = 0;
    bool blockedRetryable = true;
    std::string blockedErrorCode = "SERVICE_UNAVAILABLE";
    bool paymentsAvailable = true;
    Purchase purchase = Purchase::Success;
    SignOut signOut = SignOut::Ok;
    // Desktop cannot restart the process; true pretends it did.
    bool restartApplication = false;
    bool catalogAnswers = true;
    // Delay between the steps of one flow, in seconds.
    double stepSeconds = 0.02;

    static StandInScript FromJson(const LenientJson& script);
    static bool TryParsePurchase(std::string_view text, Purchase& out);
    static bool TryParseSignOut(std::string_view text, SignOut& out);
};

}  // namespace gv
