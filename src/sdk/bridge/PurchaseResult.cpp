/*
 * Parses payload text into a PurchaseResult, with plain strings for the main fields and optionals
 * that stay unset when their member is missing.
 */
#include "sdk/bridge/PurchaseResult.h"

#include "sdk/bridge/LenientJson.h"

namespace gv {

PurchaseResult PurchaseResult::Parse(std::string_view payloadJson) {
    const LenientJson payload = LenientJson::Parse(payloadJson);
    PurchaseResult result;
    result._transactionKey = payload.Text("transactionKey");
    result._source = payload.Text("source", "purchase");
    result._authorityMode = payload.Text("authorityMode");
    result._productId = payload.Text("productId");
    std::string text;
    if (payload.TryGetText("rewardJson", text)) result._rewardJson = text;
    if (payload.TryGetText("grantId", text)) result._grantId = text;
    std::string projection;
    // Just an object is kept: a projection of [1] leaves the optional unset.
    if (payload.TryGetJson("projection", projection) && projection.front() == '{')
        result._projectionJson = projection;
    return result;
}

}  // namespace gv
