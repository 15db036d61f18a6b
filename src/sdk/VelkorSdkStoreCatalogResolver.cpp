/*
 * Turns store catalogue JSON, from a server reply or a cache, into checked product entries, and
 * decides whether an incoming catalogue may replace the current one. Parsing is all or nothing:
 * one bad item rejects the whole list, and the caller gets an empty catalogue with a reason.
 * Catalogues built here, including the local fallback and the empty one, end in Canonicalise,
 * which writes the products in one fixed form and hashes it. That hash lets
 * EvaluateRevisionTransition compare content whatever the layout of the source JSON. Canonicalise
 * therefore has to run after the last change to the products.
 */
#include "sdk/VelkorSdkStoreCatalogResolver.h"

#include <algorithm>
#include <array>
#include <set>

#include "sdk/SdkText.h"
#include "sdk/VelkorSdkRewardParser.h"
#include "services/StandaloneShopService.h"

namespace gv {

namespace {

// The views point at string literals in the table below, so they stay valid for the whole run; a
// row built from a temporary string would dangle.
struct KnownSkuVisual {
    std::string_view productId;
    std::string_view subtitleKey;
    std::string_view iconKey;
};

// Defaults for products whose catalogue item names no subtitle or icon. The number in an icon key
// is no rank: shop_pack_300 comes before shop_pack_100 here, just as in
// ResolveFallbackIconForOrbs. The array size has to grow with each added row, or the code does not
// compile.
constexpr std::array<KnownSkuVisual, 9> KnownSkuVisualDefaults = {{
    {"com.glintvane.gp99", "shop_tier_1_sub", "shop_pack_25"},
    {"com.glintvane.gp499", "shop_tier_2_sub", "shop_pack_25"},
    {"com.glintvane.gp999", "shop_tier_3_sub", "shop_pack_300"},
    {"com.glintvane.gp1499", "shop_tier_4_sub", "shop_pack_300"},
    {"com.glintvane.gp1999", "shop_tier_5_sub", "shop_pack_100"},
    {"com.glintvane.gp2999", "shop_tier_6_sub", "shop_pack_100"},
    {"com.glintvane.gp4999", "shop_tier_7_sub", "shop_pack_500"},
    {"com.glintvane.gp9999", "shop_tier_8_sub", "shop_pack_500"},
    {"com.glintvane.gp19999", "shop_tier_9_sub", "shop_pack_500"},
}};

// Matches the exact, case-sensitive id, so callers pass it already trimmed. The pointer leads into
// the constant table and needs no release; null means the product has no defaults.
const KnownSkuVisual* FindKnownSku(std::string_view productId) {
    for (const auto& known : KnownSkuVisualDefaults) {
        if (known.productId == productId) return &known;
    }
    return nullptr;
}

// A null pointer reads as false, so callers can pass in a member lookup without checking first
// that the member exists.
bool ReadStrictInt32(const StrictJsonPtr& value, int32_t& out) { return value && value->TryGetStrictInt32(out); }

// A string or null member read trimmed; false when the member has another type.
bool ReadOptionalText(const StrictJsonValue& item, const char* key, std::string& out) {
    out.clear();
    StrictJsonPtr value;
    // Missing, null and blank text all succeed with an empty result, so callers treat them alike
    // and fill in their defaults. Clearing first keeps an earlier value from surviving.
    if (!item.TryGetMember(key, value) || value->IsNull()) return true;
    if (!value->IsString()) return false;
    out = SdkText::Trim(value->StringValue());
    return true;
}

// The index counts from zero: the third item without rewards gives "iap_item_2_missing_rewards".
std::string ItemReason(size_t index, const std::string& what) {
    return "iap_item_" + std::to_string(index) + "_" + what;
}

}  // namespace

// Adds the dollar sign only when it is absent: "4.99" and " $4.99 " both become "$4.99". Blank
// input gives an empty string, and that early return also guarantees that front() has a character
// to read. The text is not checked to be a number.
std::string VelkorSdkStoreCatalogResolver::FormatFixedUsdPrice(std::string_view priceUsd) {
    if (SdkText::IsBlank(priceUsd)) return {};
    std::string trimmed = SdkText::Trim(priceUsd);
    return trimmed.front() == '$' ? trimmed : "$" + trimmed;
}

// Lower bounds are inclusive and tested from the largest down, so the order of the lines matters:
// 149 gives shop_pack_25, 150 gives shop_pack_300, 350 gives shop_pack_100 and 1000 gives
// shop_pack_500.
std::string VelkorSdkStoreCatalogResolver::ResolveFallbackIconForOrbs(int32_t orbs) {
    if (orbs >= 1000) return "shop_pack_500";
    if (orbs >= 350) return "shop_pack_100";
    if (orbs >= 150) return "shop_pack_300";
    return "shop_pack_25";
}

// Shared by the remote and cached paths, so both apply the same item rules. An empty iap array is
// valid and yields no products. On success errorReason is left as it was, so callers clear it
// beforehand or pass a fresh string.
bool VelkorSdkStoreCatalogResolver::TryParseBusinessObject(const StrictJsonValue& data,
                                                           std::vector<StoreCatalogEntry>& products,
                                                           std::string& errorReason) {
    products.clear();
    // Drops the items already parsed, so a fault in the fourth item does not leave the first three
    // behind as a partial catalogue.
    auto fail = [&](std::string reason) {
        products.clear();
        errorReason = std::move(reason);
        return false;
    };
    StrictJsonPtr iap;
    if (!data.TryGetMember("iap", iap) || !iap->IsArray()) return fail("missing_or_invalid_iap_array");

    std::set<std::string> seen;
    const auto& items = iap->ArrayItems();
    for (size_t i = 0; i < items.size(); ++i) {
        const StrictJsonPtr& item = items[i];
        if (!item || !item->IsObject()) return fail(ItemReason(i, "not_object"));
        StrictJsonPtr productId;
        if (!item->TryGetMember("productId", productId) || !productId->IsString() ||
            SdkText::IsBlank(productId->StringValue()))
            return fail(ItemReason(i, "invalid_productId"));
        StoreCatalogEntry entry;
        entry.ProductId = SdkText::Trim(productId->StringValue());
        // Ids are compared after trimming, so "a" and " a" count as duplicates. A repeat rejects
        // the catalogue instead of letting one price or reward silently win.
        if (!seen.insert(entry.ProductId).second) return fail("iap_duplicate_productId_" + entry.ProductId);
        if (!ReadOptionalText(*item, "priceUsd", entry.PriceUsd)) return fail(ItemReason(i, "invalid_priceUsd_type"));

        StrictJsonPtr rewards;
        // Rewards are required even for an item that removes ads. A failure inside them keeps the
        // parser's own reason, prefixed with the item index and "rewards_".
        if (!item->TryGetMember("rewards", rewards)) return fail(ItemReason(i, "missing_rewards"));
        std::string rewardReason;
        if (!VelkorSdkRewardParser::TryParseStorePrimaryRewards(rewards, entry.PrimaryRewards, rewardReason))
            return fail(ItemReason(i, "rewards_" + rewardReason));

        StrictJsonPtr removesAds;
        // Absent and null both keep the entry's default; a string such as "true" is refused and
        // not converted.
        if (item->TryGetMember("removesAds", removesAds) && !removesAds->IsNull()) {
            if (!removesAds->IsBool()) return fail(ItemReason(i, "invalid_removesAds_type"));
            entry.RemovesAds = removesAds->BoolValue();
        }
        std::string title;
        if (!ReadOptionalText(*item, "titleKey", title)) return fail(ItemReason(i, "invalid_titleKey_type"));
        entry.TitleKey = title.empty() ? "orbs" : title;
        if (!ReadOptionalText(*item, "subtitleKey", entry.SubtitleKey))
            return fail(ItemReason(i, "invalid_subtitleKey_type"));
        if (!ReadOptionalText(*item, "iconSpriteKey", entry.IconSpriteKey))
            return fail(ItemReason(i, "invalid_iconSpriteKey_type"));

        // Values from the catalogue win, and the table fills only the gaps. A product outside the
        // table gets an icon by its orb amount, while its subtitle may stay empty. The filled-in
        // values go into the serialised form, so editing the table changes the content hash of
        // catalogues that omit these keys.
        if (const KnownSkuVisual* known = FindKnownSku(entry.ProductId)) {
            if (entry.SubtitleKey.empty()) entry.SubtitleKey = known->subtitleKey;
            if (entry.IconSpriteKey.empty()) entry.IconSpriteKey = known->iconKey;
        } else if (entry.IconSpriteKey.empty()) {
            entry.IconSpriteKey = ResolveFallbackIconForOrbs(entry.OrbsAmount());
        }
        entry.DisplayPrice = FormatFixedUsdPrice(entry.PriceUsd);
        products.push_back(std::move(entry));
    }
    return true;
}

// Produces the text that is hashed, so a change to the keys or their order here changes the hash
// for unchanged products. The display price is left out because parsing derives it again from
// priceUsd. Products keep their list order, so reordering them counts as new content.
std::string VelkorSdkStoreCatalogResolver::SerializeBusinessCatalog(const std::vector<StoreCatalogEntry>& products) {
    auto iap = StrictJsonValue::CreateArray();
    for (const auto& product : products) {
        auto item = StrictJsonValue::CreateObject();
        item->Set("productId", StrictJsonValue::FromString(product.ProductId));
        item->Set("priceUsd", StrictJsonValue::FromString(product.PriceUsd));
        // Rewards are sorted by id in a copy, so two catalogues that list the same rewards in a
        // different order serialise alike and the entry itself stays untouched.
        std::vector<RewardMap::Entry> sorted = product.PrimaryRewards.Entries();
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        auto rewards = StrictJsonValue::CreateObject();
        for (const auto& [id, count] : sorted) rewards->Set(id, StrictJsonValue::FromInt(count));
        item->Set("rewards", rewards);
        item->Set("removesAds", StrictJsonValue::FromBool(product.RemovesAds));
        // Empty keys are omitted, which reads back the same, since ReadOptionalText turns a
        // missing member into empty text.
        if (!product.SubtitleKey.empty()) item->Set("subtitleKey", StrictJsonValue::FromString(product.SubtitleKey));
        if (!product.IconSpriteKey.empty())
            item->Set("iconSpriteKey", StrictJsonValue::FromString(product.IconSpriteKey));
        iap->Add(item);
    }
    auto root = StrictJsonValue::CreateObject();
    root->Set("iap", iap);
    return root->ToJson();
}

// The JSON has to be written before the hash, which is taken over it. Revision and source are not
// part of it, so a remote and a cached catalogue with equal products share a hash.
void VelkorSdkStoreCatalogResolver::Canonicalise(ParsedStoreCatalog& catalog) {
    catalog.BusinessJson = SerializeBusinessCatalog(catalog.Products);
    catalog.BusinessContentHash = StrictJsonValue::Sha256HexPrefix8(catalog.BusinessJson);
}

// Checks the envelope from the outside in, and the first failed check names the reason. A reply
// with httpStatus 200, code 0 and data holding revision 7 and an empty iap array is accepted as a
// catalogue without products. The catalogue passed in is emptied at the start and filled only on
// full success.
bool VelkorSdkStoreCatalogResolver::TryParseRemoteEnvelope(std::string_view responseJson, ParsedStoreCatalog& catalog,
                                                           std::string& errorReason) {
    catalog = {};
    errorReason.clear();
    auto fail = [&](std::string reason) {
        catalog = {};
        errorReason = std::move(reason);
        return false;
    };
    if (SdkText::IsBlank(responseJson)) return fail("empty_response");
    StrictJsonPtr root;
    if (!StrictJsonValue::TryParse(responseJson, root) || !root->IsObject()) return fail("malformed_envelope");
    // This status is a member of the JSON body; a missing one fails just like a 404 would.
    int32_t httpStatus = 0;
    if (!ReadStrictInt32((*root)["httpStatus"], httpStatus) || httpStatus < 200 || httpStatus > 299)
        return fail("http_not_2xx");
    int32_t code = 0;
    if (!ReadStrictInt32((*root)["code"], code) || code != 0) return fail("code_not_zero");
    StrictJsonPtr errorCode;
    // Only an absent member or an empty string passes. A null or a number counts as an error, even
    // with a 2xx status and code 0.
    if (root->TryGetMember("error_code", errorCode) && (!errorCode->IsString() || !errorCode->StringValue().empty()))
        return fail("error_code_non_empty");
    const StrictJsonPtr data = (*root)["data"];
    if (!data || !data->IsObject()) return fail("missing_data_object");
    int32_t revision = 0;
    if (!ReadStrictInt32((*data)["revision"], revision) || revision < 0) return fail("invalid_revision");

    // Work goes into a local catalogue and is moved out at the end, so no failure can expose
    // half-filled data.
    ParsedStoreCatalog parsed;
    std::string reason;
    if (!TryParseBusinessObject(*data, parsed.Products, reason)) return fail(reason);
    parsed.Source = StoreCatalogSource::Remote;
    parsed.HasRevision = true;
    parsed.Revision = revision;
    Canonicalise(parsed);
    catalog = std::move(parsed);
    return true;
}

// The revision comes as an argument because the business JSON carries none. There is no envelope
// to check here, but the items go through the same parser as a remote reply. The hash is computed
// afresh from the parsed products, which makes it comparable with that of a later remote
// catalogue.
bool VelkorSdkStoreCatalogResolver::TryParseCachedCatalog(int32_t revision, std::string_view businessJson,
                                                          ParsedStoreCatalog& catalog, std::string& errorReason) {
    catalog = {};
    errorReason.clear();
    if (revision < 0) {
        errorReason = "invalid_cached_revision";
        return false;
    }
    StrictJsonPtr root;
    if (SdkText::IsBlank(businessJson) || !StrictJsonValue::TryParse(businessJson, root) || !root->IsObject()) {
        errorReason = "malformed_cached_json";
        return false;
    }
    ParsedStoreCatalog parsed;
    if (!TryParseBusinessObject(*root, parsed.Products, errorReason)) return false;
    parsed.Source = StoreCatalogSource::DiskCache;
    parsed.HasRevision = true;
    parsed.Revision = revision;
    Canonicalise(parsed);
    catalog = std::move(parsed);
    return true;
}

// Builds the catalogue from the standalone shop's default packs and assigns no revision, since
// these packs come from no server reply.
ParsedStoreCatalog VelkorSdkStoreCatalogResolver::CreateLocalFallbackCatalog() {
    ParsedStoreCatalog catalog;
    catalog.Source = StoreCatalogSource::LocalFallback;
    for (const ShopProductInfo& pack : StandaloneShopService::CreateDefaultCatalog()) {
        StoreCatalogEntry entry;
        entry.ProductId = pack.Sku;
        // Stores the bare amount, as in "$4.99" to "4.99", and the next statement puts the sign
        // back for display. The empty check has to come first because front() needs a character.
        entry.PriceUsd = !pack.DisplayPrice.empty() && pack.DisplayPrice.front() == '$' ? pack.DisplayPrice.substr(1)
                                                                                       : pack.DisplayPrice;
        entry.DisplayPrice = FormatFixedUsdPrice(entry.PriceUsd);
        // The pack's orb count is stored under reward id "1".
        entry.PrimaryRewards.Set("1", pack.OrbsAmount);
        entry.RemovesAds = pack.RemovesAds;
        entry.TitleKey = pack.TitleKey;
        entry.SubtitleKey = pack.SubtitleKey;
        entry.IconSpriteKey = pack.IconSpriteKey;
        catalog.Products.push_back(std::move(entry));
    }
    Canonicalise(catalog);
    return catalog;
}

// Even without products the JSON and hash are filled in, so this catalogue can be compared like
// any other.
ParsedStoreCatalog VelkorSdkStoreCatalogResolver::CreateEmptyCatalog(StoreCatalogSource source) {
    ParsedStoreCatalog catalog;
    catalog.Source = source;
    Canonicalise(catalog);
    return catalog;
}

// With revision 5 current, incoming 4 is RejectRollback, 6 is Accept, and 5 is Unchanged if the
// hashes match or a content mismatch if they differ. The incoming side is checked first, so one
// that is null or has no revision is refused even when there is no current catalogue to protect.
CatalogTransitionResult VelkorSdkStoreCatalogResolver::EvaluateRevisionTransition(const ParsedStoreCatalog* current,
                                                                                  const ParsedStoreCatalog* incoming) {
    if (incoming == nullptr || !incoming->HasRevision) return CatalogTransitionResult::RejectRollback;
    if (current == nullptr || !current->HasRevision) return CatalogTransitionResult::Accept;
    if (incoming->Revision < current->Revision) return CatalogTransitionResult::RejectRollback;
    if (incoming->Revision == current->Revision) {
        return incoming->BusinessContentHash == current->BusinessContentHash
                   ? CatalogTransitionResult::Unchanged
                   : CatalogTransitionResult::RejectSameRevisionContentMismatch;
    }
    return CatalogTransitionResult::Accept;
}

// Blank text counts as no answer and is worth retrying; text that is not a JSON object is not.
// Final statuses and codes are tested before the retryable ones, so a 503 with STORE_UNAVAILABLE
// is not retried while a plain 503 is. A 429 is retried only if its code is NETWORK_ERROR or
// STORE_HTTP_ERROR.
bool VelkorSdkStoreCatalogResolver::ShouldRetryFailedResponse(std::string_view responseJson) {
    if (SdkText::IsBlank(responseJson)) return true;
    StrictJsonPtr root;
    if (!StrictJsonValue::TryParse(responseJson, root) || !root->IsObject()) return false;
    int32_t status = 0;
    // A missing or malformed status becomes 0, which the last line treats as retryable unless the
    // code is one of the final ones.
    if (!ReadStrictInt32((*root)["httpStatus"], status)) status = 0;
    std::string code;
    const StrictJsonPtr errorCode = (*root)["error_code"];
    // Trimmed and upper-cased, so "network_error" matches the constants below.
    if (errorCode && errorCode->IsString()) code = SdkText::ToUpperInvariant(SdkText::Trim(errorCode->StringValue()));

    if (status == 401 || status == 403 || status == 404) return false;
    for (const char* final : {"UNAUTHORIZED", "STORE_HTTP_403", "STORE_HTTP_404", "STORE_UNAVAILABLE", "SDK_NOT_READY"}) {
        if (code == final) return false;
    }
    return status == 0 || status >= 500 || code == "NETWORK_ERROR" || code == "STORE_HTTP_ERROR";
}

// Lists each product id once, in catalogue order, with its kind and nothing else. Blank and
// repeated ids are skipped here as well, because the list may come from the local fallback, whose
// entries do not pass through TryParseBusinessObject.
std::string VelkorSdkStoreCatalogResolver::BuildRegisterConsumableProductsJson(
    const std::vector<StoreCatalogEntry>& products) {
    auto array = StrictJsonValue::CreateArray();
    std::set<std::string> listed;
    for (const auto& product : products) {
        if (SdkText::IsBlank(product.ProductId) || !listed.insert(product.ProductId).second) continue;
        auto item = StrictJsonValue::CreateObject();
        item->Set("productId", StrictJsonValue::FromString(product.ProductId));
        item->Set("productKind", StrictJsonValue::FromString("consumable"));
        array->Add(item);
    }
    return array->ToJson();
}

}  // namespace gv
