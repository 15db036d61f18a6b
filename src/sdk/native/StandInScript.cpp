/*
 * Reads the scripted answers from lenient JSON on top of the struct's defaults, so a script needs
 * to name just what differs from a healthy SDK. Outcome words must match exactly, and numbers are
 * held to fixed ranges.
 */
#include "sdk/native/StandInScript.h"

#include <algorithm>
#include <cmath>

#include "sdk/bridge/LenientJson.h"

namespace gv {

// Leaves out untouched when no row matches, which is why FromJson can ignore the result and keep
// its default. "Cancel" does not match "cancel".
bool StandInScript::TryParsePurchase(std::string_view text, Purchase& out) {
    struct Row { std::string_view name; Purchase value; };
    static constexpr Row Rows[] = {{"success", Purchase::Success},
                                   {"cancel", Purchase::Cancel},
                                   {"pending", Purchase::Pending},
                                   {"start_failure", Purchase::StartFailure},
                                   {"rejected_verification", Purchase::RejectedVerification},
                                   {"duplicate_delivery", Purchase::DuplicateDelivery},
                                   {"no_answer", Purchase::NoAnswer}};
    for (const Row& row : Rows)
        if (row.name == text) {
            out = row.value;
            return true;
        }
    return false;
}

bool StandInScript::TryParseSignOut(std::string_view text, SignOut& out) {
    if (text == "ok") out = SignOut::Ok;
    else if (text == "refused") out = SignOut::Refused;
    else if (text == "refused_signed_out") out = SignOut::RefusedSignedOut;
    else return false;
    return true;
}

StandInScript StandInScript::FromJson(const LenientJson& script) {
    StandInScript s;
    s.initFailureCode = script.Text("initFailureCode");
    s.builtinUi = script.Bool("builtinUi", s.builtinUi);
    // Clamped while still 64 bits wide, so the narrowing cast cannot overflow: 5000 becomes 1000
    // and -3 becomes 0.
    s.blockedBoots = static_cast<int>(std::clamp<int64_t>(script.Integer("blockedBoots", 0), 0, 1000));
    s.blockedRetryable = script.Bool("blockedRetryable", s.blockedRetryable);
    s.blockedErrorCode = script.Text("blockedErrorCode", s.blockedErrorCode);
    s.paymentsAvailable = script.Bool("paymentsAvailable", s.paymentsAvailable);
    TryParsePurchase(script.Text("purchase"), s.purchase);
    TryParseSignOut(script.Text("signOut"), s.signOut);
    s.restartApplication = script.Bool("restartApplication", s.restartApplication);
    s.catalogAnswers = script.Bool("catalogAnswers", s.catalogAnswers);
    double step = 0;
    // A NaN compares false with both bounds and would pass through the clamp, so non-finite values
    // keep the default instead. 9.0 becomes 5.0 and -1.0 becomes 0.0.
    if (script.TryGetNumber("stepSeconds", step) && std::isfinite(step)) s.stepSeconds = std::clamp(step, 0.0, 5.0);
    return s;
}

}  // namespace gv
