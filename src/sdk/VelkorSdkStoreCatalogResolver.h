#pragma once
// Decides whether a store catalog is accepted: the server's response envelope and
// the business catalog inside it (one reason code per refusal), the canonical form
// whose hash identifies the content, the revision rules, whether a failed fetch is
// worth retrying, the offline fallback catalog, the registration text handed to
// the native store and the display price. Pure functions; nothing here throws.

#include <string>
#include <string_view>
#include <vector>

#include "sdk/StoreCatalogTypes.h"
#include "sdk/StrictJsonValue.h"

namespace gv {

class VelkorSdkStoreCatalogResolver {
public:
    static bool TryParseRemoteEnvelope(std::string_view responseJson, ParsedStoreCatalog& catalog,
                                       std::string& errorReason);
    static bool TryParseCachedCatalog(int32_t revision, std::string_view businessJson, ParsedStoreCatalog& catalog,
                                      std::string& errorReason);
    static ParsedStoreCatalog CreateLocalFallbackCatalog();
    static ParsedStoreCatalog CreateEmptyCatalog(StoreCatalogSource source);
    // Either catalog may be null.
    static CatalogTransitionResult EvaluateRevisionTransition(const ParsedStoreCatalog* current,
                                                              const ParsedStoreCatalog* incoming);
    // Asked only about a response that TryParseRemoteEnvelope refused.
    static bool ShouldRetryFailedResponse(std::string_view responseJson);
    static std::string BuildRegisterConsumableProductsJson(const std::vector<StoreCatalogEntry>& products);
    static std::string FormatFixedUsdPrice(std::string_view priceUsd);

private:
    static bool TryParseBusinessObject(const StrictJsonValue& data, std::vector<StoreCatalogEntry>& products,
                                       std::string& errorReason);
    static std::string SerializeBusinessCatalog(const std::vector<StoreCatalogEntry>& products);
    static std::string ResolveFallbackIconForOrbs(int32_t orbs);
    static void Canonicalise(ParsedStoreCatalog& catalog);
};

}  // namespace gv
