// Store catalog resolver: envelope and item rules with their reason codes, the
// canonical form and content hash, revision transitions, retry decisions, the
// offline fallback and the registration text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/StrictJsonValue.h"
#include "sdk/VelkorSdkStoreCatalogResolver.h"

namespace gv::test {
namespace {

using Resolver = VelkorSdkStoreCatalogResolver;

// Head, revision and iap are pasted in as raw text, not quoted or checked, so a caller can supply
// a fraction, an out-of-range number or an object where an array belongs. With the defaults,
// Envelope("[]") yields httpStatus 200, code 0, revision 3 and an empty iap array.
std::string Envelope(const std::string& iap, const std::string& head = R"("httpStatus":200,"code":0)",
                     const std::string& revision = "3") {
    return "{" + head + R"(,"message":"ok","data":{"revision":)" + revision + R"(,"iap":)" + iap + "}}";
}

// Folds acceptance into the reason string so that accepted and rejected inputs can share one
// table. A rejection must also leave no products behind, which matters when a valid item comes
// before the bad one.
std::string Reason(const std::string& response) {
    ParsedStoreCatalog catalog;
    std::string reason;
    if (Resolver::TryParseRemoteEnvelope(response, catalog, reason)) return "(accepted)";
    EXPECT_TRUE(catalog.Products.empty());
    return reason;
}

// Uses EXPECT_TRUE because the fatal ASSERT macros work only in functions returning void. After a
// rejection the test therefore carries on with whatever the catalog holds, and the streamed reason
// explains the failures that follow.
ParsedStoreCatalog Accepted(const std::string& response) {
    ParsedStoreCatalog catalog;
    std::string reason;
    EXPECT_TRUE(Resolver::TryParseRemoteEnvelope(response, catalog, reason)) << reason << " for " << response;
    return catalog;
}

// The canonical text and the literal hash in CanonicalFormAndContentHash are derived from this
// item, so changing its id, price or quantity means changing them as well.
const std::string Pack99 = R"({"productId":"com.glintvane.gp99","priceUsd":"0.99","rewards":{"1":15}})";

TEST(VelkorSdkStoreCatalogResolverTest, EnvelopeReasons) {
    // The status must be a strict integer from 200 to 299: 200.0 and "200" fail, as do 199 and
    // 300. 4294967496 is 2^32 + 200, which would turn into 200 if it were cut to 32 bits before
    // the range check. An error_code passes only when it is absent or "", so null and a single
    // space both count as non-empty. Revisions run from 0 up to 2147483647, and one more is
    // refused.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "empty_response"},
        {"  ", "empty_response"},
        {"{oops", "malformed_envelope"},
        {"[1]", "malformed_envelope"},
        {Envelope("[]", R"("code":0)"), "http_not_2xx"},
        {Envelope("[]", R"("httpStatus":200.0,"code":0)"), "http_not_2xx"},
        {Envelope("[]", R"("httpStatus":"200","code":0)"), "http_not_2xx"},
        {Envelope("[]", R"("httpStatus":300,"code":0)"), "http_not_2xx"},
        {Envelope("[]", R"("httpStatus":199,"code":0)"), "http_not_2xx"},
        {Envelope("[]", R"("httpStatus":4294967496,"code":0)"), "http_not_2xx"},
        {Envelope("[]", R"("httpStatus":299,"code":0)"), "(accepted)"},
        {Envelope("[]", R"("httpStatus":200)"), "code_not_zero"},
        {Envelope("[]", R"("httpStatus":200,"code":1)"), "code_not_zero"},
        {Envelope("[]", R"("httpStatus":200,"code":0.0)"), "code_not_zero"},
        {Envelope("[]", R"("httpStatus":200,"code":0,"error_code":null)"), "error_code_non_empty"},
        {Envelope("[]", R"("httpStatus":200,"code":0,"error_code":" ")"), "error_code_non_empty"},
        {Envelope("[]", R"("httpStatus":200,"code":0,"error_code":"")"), "(accepted)"},
        {R"({"httpStatus":200,"code":0})", "missing_data_object"},
        {R"({"httpStatus":200,"code":0,"data":[]})", "missing_data_object"},
        {R"({"httpStatus":200,"code":0,"data":{"iap":[]}})", "invalid_revision"},
        {Envelope("[]", R"("httpStatus":200,"code":0)", "-1"), "invalid_revision"},
        {Envelope("[]", R"("httpStatus":200,"code":0)", "1.5"), "invalid_revision"},
        {Envelope("[]", R"("httpStatus":200,"code":0)", "2147483648"), "invalid_revision"},
        {Envelope("[]", R"("httpStatus":200,"code":0)", "2147483647"), "(accepted)"},
        {R"({"httpStatus":200,"code":0,"data":{"revision":1}})", "missing_or_invalid_iap_array"},
        {Envelope("{}"), "missing_or_invalid_iap_array"},
    };
    // Streaming the response identifies the failing row, since many rows share the same reason.
    for (const auto& [response, reason] : cases) EXPECT_EQ(Reason(response), reason) << response;
}

TEST(VelkorSdkStoreCatalogResolverTest, ItemReasons) {
    // One bad item rejects the whole list, and the reason carries its zero-based index: a number
    // after Pack99 is item 1. Ids are trimmed before they are compared, so "a" and " a " collide.
    // "1" and "orbs" name the same reward, hence 2147483647 plus 1 overflows although each
    // quantity fits. Null is read as absent for the optional members in the last row, but not for
    // rewards. Reward failures append the reward parser's own message after the item prefix.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[" + Pack99 + ",3]", "iap_item_1_not_object"},
        {R"([{"rewards":{"1":1}}])", "iap_item_0_invalid_productId"},
        {R"([{"productId":5,"rewards":{"1":1}}])", "iap_item_0_invalid_productId"},
        {R"([{"productId":"  ","rewards":{"1":1}}])", "iap_item_0_invalid_productId"},
        {R"([{"productId":"a","rewards":{"1":1}},{"productId":" a ","rewards":{"1":1}}])",
         "iap_duplicate_productId_a"},
        {R"([{"productId":"a","priceUsd":0.99,"rewards":{"1":1}}])", "iap_item_0_invalid_priceUsd_type"},
        {R"([{"productId":"a"}])", "iap_item_0_missing_rewards"},
        {R"([{"productId":"a","rewards":null}])", "iap_item_0_rewards_rewards must be a non-empty JSON object"},
        {R"([{"productId":"a","rewards":{}}])", "iap_item_0_rewards_rewards must be a non-empty JSON object"},
        {R"([{"productId":"a","rewards":{"gems":1}}])", "iap_item_0_rewards_unknown itemId in local primary rewards"},
        {R"([{"productId":"a","rewards":{"1":0}}])", "iap_item_0_rewards_invalid quantity in local primary rewards"},
        {R"([{"productId":"a","rewards":{"1":2147483647,"orbs":1}}])",
         "iap_item_0_rewards_int32 overflow in local primary rewards"},
        {R"([{"productId":"a","rewards":{"1":1},"removesAds":"yes"}])", "iap_item_0_invalid_removesAds_type"},
        {R"([{"productId":"a","rewards":{"1":1},"titleKey":1}])", "iap_item_0_invalid_titleKey_type"},
        {R"([{"productId":"a","rewards":{"1":1},"subtitleKey":[]}])", "iap_item_0_invalid_subtitleKey_type"},
        {R"([{"productId":"a","rewards":{"1":1},"iconSpriteKey":{}}])", "iap_item_0_invalid_iconSpriteKey_type"},
        {R"([{"productId":"a","rewards":{"1":1},"priceUsd":null,"removesAds":null,"titleKey":null,"subtitleKey":null,"iconSpriteKey":null}])",
         "(accepted)"},
    };
    for (const auto& [iap, reason] : cases) EXPECT_EQ(Reason(Envelope(iap)), reason) << iap;
}

TEST(VelkorSdkStoreCatalogResolverTest, ItemsReadWithDefaults) {
    // The items are looked up by position below, so their order here must stay as it is. They mix
    // padded text, blank text, omitted members and orb amounts on both sides of a change in the
    // default icon.
    const ParsedStoreCatalog catalog = Accepted(Envelope(
        R"([{"productId":" com.glintvane.gp99 ","priceUsd":" 0.99 ","rewards":{"orbs":15},"titleKey":"  "},)"
        R"({"productId":"custom","priceUsd":"$2","rewards":{"1":200},"removesAds":true,"titleKey":" t ","subtitleKey":" s "},)"
        R"({"productId":"Custom","rewards":{"1":999}},{"productId":"big","rewards":{"1":1000}},{"productId":"small","rewards":{"1":149}},)"
        R"({"productId":"mid","rewards":{"1":350}}])"));
    ASSERT_EQ(catalog.Products.size(), 6u);
    EXPECT_EQ(catalog.Source, StoreCatalogSource::Remote);
    EXPECT_TRUE(catalog.HasRevision);
    EXPECT_EQ(catalog.Revision, 3);
    const StoreCatalogEntry& known = catalog.Products[0];
    EXPECT_EQ(known.ProductId, "com.glintvane.gp99");
    EXPECT_EQ(known.PriceUsd, "0.99");
    // A plain amount gets a dollar sign for display while PriceUsd keeps the trimmed number. The
    // custom item's "$2" already has one and is not given a second.
    EXPECT_EQ(known.DisplayPrice, "$0.99");
    EXPECT_EQ(known.OrbsAmount(), 15);
    // The title sent was only spaces, which counts as missing after trimming, so the default
    // applies.
    EXPECT_EQ(known.TitleKey, "orbs");
    // No subtitle was sent. This id has a default of its own, whereas the unknown id "Custom"
    // further down ends up with an empty subtitle.
    EXPECT_EQ(known.SubtitleKey, "shop_tier_1_sub");
    EXPECT_EQ(known.IconSpriteKey, "shop_pack_25");
    const StoreCatalogEntry& custom = catalog.Products[1];
    EXPECT_EQ(custom.DisplayPrice, "$2");
    EXPECT_TRUE(custom.RemovesAds);
    EXPECT_EQ(custom.TitleKey, "t");
    EXPECT_EQ(custom.SubtitleKey, "s");
    EXPECT_EQ(custom.IconSpriteKey, "shop_pack_300");
    EXPECT_EQ(catalog.Products[2].IconSpriteKey, "shop_pack_100");  // ids differing in case are two products
    EXPECT_EQ(catalog.Products[2].SubtitleKey, "");
    EXPECT_EQ(catalog.Products[2].DisplayPrice, "");
    // The number in a sprite name is not the orb amount: 999 orbs gave shop_pack_100 above, 1000
    // gives shop_pack_500 here, and 149 gives shop_pack_25 below.
    EXPECT_EQ(catalog.Products[3].IconSpriteKey, "shop_pack_500");
    EXPECT_EQ(catalog.Products[4].IconSpriteKey, "shop_pack_25");
    EXPECT_EQ(catalog.Products[5].IconSpriteKey, "shop_pack_100");

    const ShopProductInfo row = custom.ToShopProductInfo();
    EXPECT_EQ(row.Sku, "custom");
    EXPECT_EQ(row.OrbsAmount, 200);
    EXPECT_EQ(row.DisplayPrice, "$2");
    EXPECT_TRUE(row.RemovesAds);
    StoreCatalogEntry untitled;
    // Clearing the title makes the check independent of what a new entry starts with. It shows
    // that the conversion applies the "orbs" default itself, for entries that did not come through
    // the parser.
    untitled.TitleKey.clear();
    EXPECT_EQ(untitled.ToShopProductInfo().TitleKey, "orbs");
    // An entry with no rewards reports zero orbs.
    EXPECT_EQ(untitled.OrbsAmount(), 0);
}

TEST(VelkorSdkStoreCatalogResolverTest, CanonicalFormAndContentHash) {
    const ParsedStoreCatalog first = Accepted(Envelope("[" + Pack99 + "]"));
    // Members come in a fixed order without whitespace, and the defaults are already filled in, so
    // a client-side change to a default subtitle or icon alters the hash too. The title key and
    // the revision are left out.
    const std::string expected =
        R"({"iap":[{"productId":"com.glintvane.gp99","priceUsd":"0.99","rewards":{"1":15},"removesAds":false,)"
        R"("subtitleKey":"shop_tier_1_sub","iconSpriteKey":"shop_pack_25"}]})";
    EXPECT_EQ(first.BusinessJson, expected);
    // The literal pins the hash function itself, while the next check only ties the hash to the
    // text. If both sides were computed, a changed algorithm would go unnoticed.
    EXPECT_EQ(first.BusinessContentHash, "21208615");
    EXPECT_EQ(first.BusinessContentHash, StrictJsonValue::Sha256HexPrefix8(expected));

    // Same content: members reordered, reward keys reordered and aliased, unknown
    // members, another message, another title key.
    const std::vector<std::string> sameContent = {
        Envelope(R"([{"rewards":{"1":15},"priceUsd":"0.99","productId":"com.glintvane.gp99","extra":[1,2]}])"),
        Envelope(R"([{"productId":"com.glintvane.gp99","priceUsd":"0.99","rewards":{"1":15},"titleKey":"other"}])"),
        Envelope(R"([{"productId":"com.glintvane.gp99","priceUsd":"0.99","rewards":{"orbs":10,"1":5}}])"),
        R"({"data":{"iap":[)" + Pack99 + R"(],"revision":3,"note":"x"},"code":0,"message":"changed","httpStatus":201})",
    };
    // In the third response 10 under "orbs" and 5 under "1" add up to 15 before the canonical text
    // is written, which is why it matches Pack99. The last one also changes the status to 201,
    // which is outside the hashed content.
    for (const auto& response : sameContent) EXPECT_EQ(Accepted(response).BusinessContentHash, "21208615") << response;

    const ParsedStoreCatalog twoItems =
        Accepted(Envelope("[" + Pack99 + R"(,{"productId":"b","priceUsd":"1","rewards":{"1":1}}])"));
    const ParsedStoreCatalog swapped =
        Accepted(Envelope(R"([{"productId":"b","priceUsd":"1","rewards":{"1":1}},)" + Pack99 + "]"));
    EXPECT_NE(twoItems.BusinessContentHash, swapped.BusinessContentHash);  // item order is content

    // The canonical text reads back as a cache catalog with the same hash.
    ParsedStoreCatalog cached;
    std::string reason;
    // The revision is passed separately because the canonical text does not contain it. It must be
    // 3 here, the revision of twoItems, for the transition below to come out as unchanged.
    ASSERT_TRUE(Resolver::TryParseCachedCatalog(3, twoItems.BusinessJson, cached, reason)) << reason;
    EXPECT_EQ(cached.Source, StoreCatalogSource::DiskCache);
    EXPECT_EQ(cached.BusinessJson, twoItems.BusinessJson);
    // Only revision and content decide this: one catalog came from the disk cache and the other
    // from a remote response.
    EXPECT_EQ(Resolver::EvaluateRevisionTransition(&cached, &twoItems), CatalogTransitionResult::Unchanged);
}

TEST(VelkorSdkStoreCatalogResolverTest, CachedCatalogReasons) {
    ParsedStoreCatalog catalog;
    std::string reason;
    // The body is valid, so the negative revision alone causes the refusal. Zero is allowed, as
    // the later calls show.
    EXPECT_FALSE(Resolver::TryParseCachedCatalog(-1, R"({"iap":[]})", catalog, reason));
    EXPECT_EQ(reason, "invalid_cached_revision");
    // Blank text, broken JSON and a root that is not an object all give the same reason, unlike
    // the remote envelope, which reports empty input separately.
    for (const char* text : {"", " ", "{bad", "[]"}) {
        EXPECT_FALSE(Resolver::TryParseCachedCatalog(0, text, catalog, reason));
        EXPECT_EQ(reason, "malformed_cached_json") << text;
    }
    // Cached items go through the same rules as remote ones and produce the same reason text.
    EXPECT_FALSE(Resolver::TryParseCachedCatalog(0, R"({"iap":[{"productId":"a"}]})", catalog, reason));
    EXPECT_EQ(reason, "iap_item_0_missing_rewards");
    // The catalog object has been through several failed calls by now, and a later success still
    // fills it correctly. An empty list is a valid catalog, not an error.
    ASSERT_TRUE(Resolver::TryParseCachedCatalog(0, R"({"iap":[]})", catalog, reason));
    EXPECT_EQ(catalog.BusinessJson, R"({"iap":[]})");
    EXPECT_EQ(catalog.BusinessContentHash, "79959751");
}

TEST(VelkorSdkStoreCatalogResolverTest, FallbackAndEmptyCatalogs) {
    const ParsedStoreCatalog fallback = Resolver::CreateLocalFallbackCatalog();
    EXPECT_EQ(fallback.Source, StoreCatalogSource::LocalFallback);
    EXPECT_FALSE(fallback.HasRevision);
    // Minus one accompanies a missing revision. No parsed catalog can have it, because negative
    // revisions are refused on both parsing paths.
    EXPECT_EQ(fallback.Revision, -1);
    ASSERT_EQ(fallback.Products.size(), 9u);
    EXPECT_EQ(fallback.Products[0].PriceUsd, "0.99");
    EXPECT_EQ(fallback.Products[0].DisplayPrice, "$0.99");
    EXPECT_EQ(fallback.Products[8].ProductId, "com.glintvane.gp19999");
    EXPECT_EQ(fallback.Products[8].OrbsAmount(), 5120);
    EXPECT_TRUE(fallback.Products[8].RemovesAds);
    // rfind with start position 0 can match only at the beginning, which makes this a prefix check
    // on the first item. The other products are covered by the hash and by the reread below.
    EXPECT_EQ(fallback.BusinessJson.rfind(R"({"iap":[{"productId":"com.glintvane.gp99","priceUsd":"0.99","rewards":{"1":15},"removesAds":false,"subtitleKey":"shop_tier_1_sub","iconSpriteKey":"shop_pack_25"},)", 0), 0u);
    EXPECT_EQ(fallback.BusinessContentHash, StrictJsonValue::Sha256HexPrefix8(fallback.BusinessJson));
    // The fallback reads back through the business rules unchanged.
    ParsedStoreCatalog reread;
    std::string reason;
    // Revision 0 is a stand-alone valid argument here; passing the fallback's own -1 would fail
    // before the items were read.
    ASSERT_TRUE(Resolver::TryParseCachedCatalog(0, fallback.BusinessJson, reread, reason));
    EXPECT_EQ(reread.BusinessJson, fallback.BusinessJson);

    // The caller chooses the source, and being labelled Remote does not give the catalog a
    // revision.
    const ParsedStoreCatalog empty = Resolver::CreateEmptyCatalog(StoreCatalogSource::Remote);
    EXPECT_EQ(empty.Source, StoreCatalogSource::Remote);
    EXPECT_FALSE(empty.HasRevision);
    EXPECT_EQ(empty.Revision, -1);
    EXPECT_EQ(empty.BusinessJson, R"({"iap":[]})");
    EXPECT_EQ(empty.BusinessContentHash, "79959751");
}

TEST(VelkorSdkStoreCatalogResolverTest, RevisionTransitions) {
    // The active catalog is at revision 5. Each candidate differs from it in one respect: nothing,
    // the price at the same revision, a lower revision, or a higher one.
    const ParsedStoreCatalog active = Accepted(Envelope("[" + Pack99 + "]", R"("httpStatus":200,"code":0)", "5"));
    const ParsedStoreCatalog same = Accepted(Envelope("[" + Pack99 + "]", R"("httpStatus":200,"code":0)", "5"));
    const ParsedStoreCatalog repriced = Accepted(Envelope(
        R"([{"productId":"com.glintvane.gp99","priceUsd":"1.09","rewards":{"1":15}}])", R"("httpStatus":200,"code":0)", "5"));
    const ParsedStoreCatalog older = Accepted(Envelope("[" + Pack99 + "]", R"("httpStatus":200,"code":0)", "4"));
    const ParsedStoreCatalog newer = Accepted(Envelope("[]", R"("httpStatus":200,"code":0)", "6"));
    const ParsedStoreCatalog fallback = Resolver::CreateLocalFallbackCatalog();
    using T = CatalogTransitionResult;
    EXPECT_EQ(Resolver::EvaluateRevisionTransition(&active, &same), T::Unchanged);
    // A revision stands for one content, so a price of 1.09 under revision 5 is refused instead of
    // replacing 0.99.
    EXPECT_EQ(Resolver::EvaluateRevisionTransition(&active, &repriced), T::RejectSameRevisionContentMismatch);
    EXPECT_EQ(Resolver::EvaluateRevisionTransition(&active, &older), T::RejectRollback);
    // A higher revision wins even when its product list is empty.
    EXPECT_EQ(Resolver::EvaluateRevisionTransition(&active, &newer), T::Accept);
    // The fallback has no revision to compare, so even revision 4 replaces it, just as when there
    // is no active catalog at all.
    EXPECT_EQ(Resolver::EvaluateRevisionTransition(&fallback, &older), T::Accept);
    EXPECT_EQ(Resolver::EvaluateRevisionTransition(nullptr, &older), T::Accept);
    // In the other direction, a candidate without a revision, or no candidate, cannot displace a
    // catalog that has one.
    EXPECT_EQ(Resolver::EvaluateRevisionTransition(&active, &fallback), T::RejectRollback);
    EXPECT_EQ(Resolver::EvaluateRevisionTransition(&active, nullptr), T::RejectRollback);
}

TEST(VelkorSdkStoreCatalogResolverTest, RetryDecisions) {
    // SDK_NOT_READY stops a retry even with status 500 or 0, and 403 stops it even with
    // NETWORK_ERROR. With status 400 the error code decides, compared after trimming and without
    // regard to case, so "network_error " is retried. A missing status counts as 0 and is retried.
    // A 200 response with a bad item is not, and neither is text that cannot be parsed.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},
        {"not json", false},
        {"[]", false},
        {R"({"httpStatus":503})", true},
        {R"({"httpStatus":500,"error_code":"SDK_NOT_READY"})", false},
        {R"({"httpStatus":402})", false},
        {R"({"httpStatus":401})", false},
        {R"({"httpStatus":403,"error_code":"NETWORK_ERROR"})", false},
        {R"({"httpStatus":404})", false},
        {R"({"httpStatus":0,"error_code":"SDK_NOT_READY"})", false},
        {R"({"httpStatus":0,"code":-1})", true},
        {R"({"code":-1})", true},
        {R"({"httpStatus":400,"error_code":"network_error "})", true},
        {R"({"httpStatus":400,"error_code":"STORE_HTTP_ERROR"})", true},
        {R"({"httpStatus":400,"error_code":"store_unavailable"})", false},
        {R"({"httpStatus":200,"code":0,"data":{"revision":1,"iap":[3]}})", false},
        {R"({"httpStatus":500.0})", true},  // not a strict integer: counts as 0
    };
    for (const auto& [response, retry] : cases) EXPECT_EQ(Resolver::ShouldRetryFailedResponse(response), retry) << response;
}

TEST(VelkorSdkStoreCatalogResolverTest, RegistrationTextAndPrices) {
    // Blank ids are skipped and a repeated id is written once, so four entries become two. The
    // quote in the last id checks that ids are escaped as JSON strings.
    std::vector<StoreCatalogEntry> products(4);
    products[0].ProductId = "a";
    products[1].ProductId = " ";
    products[2].ProductId = "a";
    products[3].ProductId = "b\"";
    EXPECT_EQ(Resolver::BuildRegisterConsumableProductsJson(products),
              R"([{"productId":"a","productKind":"consumable"},{"productId":"b\"","productKind":"consumable"}])");
    EXPECT_EQ(Resolver::BuildRegisterConsumableProductsJson({}), "[]");

    EXPECT_EQ(Resolver::FormatFixedUsdPrice(""), "");
    EXPECT_EQ(Resolver::FormatFixedUsdPrice("  "), "");
    EXPECT_EQ(Resolver::FormatFixedUsdPrice("0.99"), "$0.99");
    // The amount is trimmed but not padded to cents.
    EXPECT_EQ(Resolver::FormatFixedUsdPrice(" 1 "), "$1");
    EXPECT_EQ(Resolver::FormatFixedUsdPrice("$4.99"), "$4.99");
}

}  // namespace
}  // namespace gv::test
