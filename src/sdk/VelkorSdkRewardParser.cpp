/*
 * Turns reward JSON into a map of catalog ids to 32-bit counts. Server rewards take one path: the
 * text is parsed, a container is chosen, Reading walks its entries and Finish stamps the status
 * and a short summary. Store rewards and merges take stricter loops of their own, but all of them
 * resolve ids through TryResolveItemId and add through TryAddChecked, so aliases and the count
 * limit work alike everywhere. Nothing is kept between calls except the constant catalog.
 */
#include "sdk/VelkorSdkRewardParser.h"

#include <array>
#include <limits>

#include "sdk/SdkText.h"

namespace gv {

namespace {

// The limit is held in 64 bits so that counts and sums are compared before they are narrowed to
// int32.
constexpr int64_t MaxCount = std::numeric_limits<int32_t>::max();

struct Alias {
    std::string_view key;
    std::string_view target;
};
constexpr std::array<Alias, 2> Aliases = {{{"orbs", "1"}, {"orb", "1"}}};

// Takes whole numbers from 1 to 2147483647; a missing value, a string, 0 or 2147483648 fails.
// Callers may read LongValue only after this has passed.
bool IsStrictCount(const StrictJsonPtr& value) {
    return value && value->IsNumber() && value->IsStrictInteger() && value->LongValue() >= 1 &&
           value->LongValue() <= MaxCount;
}

// A positive whole number too big for a count: past 2^31-1, or too long for 64 bits.
bool IsOversizedPositiveInteger(const StrictJsonPtr& value) {
    // 2147483648 still fits 64 bits and is caught by its value; a longer one such as
    // 99999999999999999999 is judged by its text. A minus sign, a point or an exponent rules the
    // text out, so 1e30 counts as a bad entry and not as an oversized one.
    if (!value || !value->IsNumber()) return false;
    if (value->IsStrictInteger()) return value->LongValue() > MaxCount;
    const std::string& raw = value->RawNumberText();
    return !raw.empty() && raw[0] != '-' && raw.find_first_of(".eE") == std::string::npos;
}

// A missing value, null, an object without members, or an array holding only those.
bool IsEmptyNode(const StrictJsonPtr& value) {
    if (!value || value->IsNull()) return true;
    if (value->IsObject()) return value->ObjectMembers().empty();
    if (!value->IsArray()) return false;
    for (const auto& item : value->ArrayItems()) {
        // Only one level is looked into: [null, {}] is empty, while [[]] is not, because its item
        // is itself an array.
        const bool empty = !item || item->IsNull() || (item->IsObject() && item->ObjectMembers().empty());
        if (!empty) return false;
    }
    return true;
}

// The state of one walk over a reward. It writes into the caller's result by reference, so that
// result must outlive it and must not be moved from until the walk is over.
struct Reading {
    RewardParseResult& result;
    bool redeem;
    bool overflow = false;

    // Adds one accepted count; false stops the reading.
    bool Accept(const std::string& itemId, const StrictJsonPtr& count) {
        if (IsStrictCount(count)) {
            if (!VelkorSdkRewardParser::TryAddChecked(result.Items, itemId, count->LongValue())) {
                overflow = true;
                return false;
            }
            ++result.ValidEntryCount;
            return true;
        }
        // Only a gift code refuses the whole reward for a single count that is too big. {"1":
        // 3000000000} ends as Overflow for a gift code, while for an extra reward the entry is
        // just skipped and the outcome is InvalidItems.
        if (redeem && IsOversizedPositiveInteger(count)) {
            overflow = true;
            return false;
        }
        ++result.SkippedEntryCount;
        return true;
    }

    // Keys that resolve to the same item are added up: {"1": 5, "orbs": 3} gives 8 of item "1" and
    // two valid entries. An unknown key is counted as skipped and does not stop the walk.
    void MapObject(const StrictJsonValue& object) {
        std::string itemId;
        for (const auto& [key, value] : object.ObjectMembers()) {
            if (!VelkorSdkRewardParser::TryResolveItemId(key, itemId)) {
                ++result.SkippedEntryCount;
                continue;
            }
            if (!Accept(itemId, value)) return;
        }
    }

    void ItemsArray(const StrictJsonValue& array) {
        std::string itemId;
        for (const auto& element : array.ArrayItems()) {
            StrictJsonPtr id;
            StrictJsonPtr count;
            // The order matters: each test relies on the one before it, as `id` is filled by
            // TryGetMember before its type and text are read. The count is only fetched here;
            // Accept judges it.
            const bool usable = element && element->IsObject() && !element->ObjectMembers().empty() &&
                                element->TryGetMember("item_id", id) && id->IsString() &&
                                VelkorSdkRewardParser::TryResolveItemId(id->StringValue(), itemId) &&
                                element->TryGetMember("item_count", count);
            if (!usable) {
                ++result.SkippedEntryCount;
                continue;
            }
            if (!Accept(itemId, count)) return;
        }
    }
};

// Callers that pass no result hand back one without items or entry counts; the others move theirs
// in to keep the counts.
RewardParseResult Finish(RewardParseStatus status, std::string summary, RewardParseResult result = {}) {
    result.Status = status;
    result.DiagnosticSummary = std::move(summary);
    return result;
}

}  // namespace

// Built on first use and never changed afterwards, so pointers into it stay valid while the
// program runs. The transparent comparison lets a string_view be looked up without making a
// string.
const std::map<std::string, RewardItemDefinition, std::less<>>& VelkorSdkRewardParser::ItemCatalog() {
    static const std::map<std::string, RewardItemDefinition, std::less<>> catalog = {
        {"1", {"1", RewardItemCategory::Currency, "Zavure Vaze", "wallet.orbs", true, false}},
    };
    return catalog;
}

bool VelkorSdkRewardParser::TryResolveItemId(std::string_view rawKey, std::string& canonicalItemId) {
    // The output is emptied before the key is read, so `rawKey` must not be a view of the same
    // string.
    canonicalItemId.clear();
    if (SdkText::IsBlank(rawKey)) return false;
    const std::string key = SdkText::Trim(rawKey);
    if (ItemCatalog().count(key) != 0) {
        canonicalItemId = key;
        return true;
    }
    // Aliases come after the exact ids and count only if their target is in the catalog: " Orb "
    // is trimmed to "Orb", matches "orb" and yields "1".
    for (const Alias& alias : Aliases) {
        if (SdkText::EqualsIgnoreCase(key, alias.key) && ItemCatalog().count(alias.target) != 0) {
            canonicalItemId = alias.target;
            return true;
        }
    }
    return false;
}

// Expects an id that is already resolved: "1" is found, while " 1" and "orbs" are not. The
// definition belongs to the catalog and must not be freed.
bool VelkorSdkRewardParser::TryGetDefinition(std::string_view itemId, const RewardItemDefinition*& definition) {
    definition = nullptr;
    if (itemId.empty()) return false;
    const auto it = ItemCatalog().find(itemId);
    if (it == ItemCatalog().end()) return false;
    definition = &it->second;
    return true;
}

bool VelkorSdkRewardParser::ValidatePrimaryRewards(const RewardMap& primaryRewards) {
    if (primaryRewards.Empty()) return false;
    std::string itemId;
    for (const auto& [key, count] : primaryRewards) {
        if (!TryResolveItemId(key, itemId) || count <= 0) return false;
    }
    return true;
}

bool VelkorSdkRewardParser::TryAddChecked(RewardMap& map, std::string_view itemId, int64_t delta) {
    // With the delta held to 1 to 2^31-1 first, the 64-bit sum cannot overflow. Adding 1 to
    // 2147483647 gives 2147483648, which is refused before the map is touched.
    if (delta <= 0 || delta > MaxCount) return false;
    const int64_t sum = static_cast<int64_t>(map.Get(itemId)) + delta;
    if (sum > MaxCount) return false;
    map.Set(itemId, static_cast<int32_t>(sum));
    return true;
}

bool VelkorSdkRewardParser::TryParseStorePrimaryRewards(const StrictJsonPtr& rewardsNode, RewardMap& items,
                                                         std::string& errorReason) {
    items.Clear();
    errorReason.clear();
    if (!rewardsNode || !rewardsNode->IsObject() || rewardsNode->ObjectMembers().empty()) {
        errorReason = "rewards must be a non-empty JSON object";
        return false;
    }
    // Each refusal goes through here, so that a caller never sees the entries read before the bad
    // one.
    auto fail = [&](const char* reason) {
        items.Clear();
        errorReason = reason;
        return false;
    };
    std::string itemId;
    // Unlike a server reward, nothing is skipped: {"1": 10, "gem": 1} is refused whole, although
    // its first entry is good.
    for (const auto& [key, value] : rewardsNode->ObjectMembers()) {
        if (!TryResolveItemId(key, itemId)) return fail("unknown itemId in local primary rewards");
        if (!IsStrictCount(value)) return fail("invalid quantity in local primary rewards");
        if (!TryAddChecked(items, itemId, value->LongValue())) return fail("int32 overflow in local primary rewards");
    }
    if (items.Empty()) return fail("no valid primary rewards");
    return true;
}

RewardParseResult VelkorSdkRewardParser::ParseServerExtraReward(std::string_view rewardJson) {
    return ParseServerReward(rewardJson, false);
}

RewardParseResult VelkorSdkRewardParser::ParseRedeemReward(std::string_view rewardJson) {
    return ParseServerReward(rewardJson, true);
}

// `redeem` changes just two things: how a single oversized count is treated, and the flag in the
// summary text.
RewardParseResult VelkorSdkRewardParser::ParseServerReward(std::string_view rewardJson, bool redeem) {
    if (SdkText::IsBlank(rewardJson)) return Finish(RewardParseStatus::Empty, "empty_string");
    StrictJsonPtr root;
    if (!StrictJsonValue::TryParse(rewardJson, root)) return Finish(RewardParseStatus::MalformedJson, "malformed_json");
    if (IsEmptyNode(root)) return Finish(RewardParseStatus::Empty, "empty_form");

    RewardParseResult result;
    Reading reading{result, redeem};
    if (root->IsObject()) {
        StrictJsonPtr container;
        std::string containerKey;
        // The first key present wins, even when its value is empty: with {"rewards": {}, "items":
        // [...]} the outcome is Empty and the items are not read.
        for (const char* key : {"rewards", "item_map", "itemMap"}) {
            if (root->TryGetMember(key, container)) {
                containerKey = key;
                break;
            }
        }
        StrictJsonPtr items;
        if (!containerKey.empty()) {
            if (IsEmptyNode(container)) return Finish(RewardParseStatus::Empty, "empty_" + containerKey);
            if (!container->IsObject()) {
                result.SkippedEntryCount = 1;
                return Finish(RewardParseStatus::InvalidItems, "invalid_container_" + containerKey, std::move(result));
            }
            reading.MapObject(*container);
        } else if (root->TryGetMember("items", items)) {
            if (IsEmptyNode(items)) return Finish(RewardParseStatus::Empty, "empty_items_array");
            if (!items->IsArray()) {
                result.SkippedEntryCount = 1;
                return Finish(RewardParseStatus::InvalidItems, "invalid_items_not_array", std::move(result));
            }
            reading.ItemsArray(*items);
        } else {
            // With no known container the root itself is read as the map, so {"orbs": 50} works,
            // and any other member at that level counts as skipped.
            reading.MapObject(*root);
        }
    } else if (root->IsArray()) {
        reading.ItemsArray(*root);
    } else {
        return Finish(RewardParseStatus::MalformedJson, "root_not_object_or_array");
    }

    // Checked before the items, because the walk stops at the overflow and the map may already
    // hold earlier entries, which must not be granted.
    if (reading.overflow) {
        result.Items.Clear();
        return Finish(RewardParseStatus::Overflow, "int32_overflow", std::move(result));
    }
    // One good entry is enough: {"1": 5, "gem": 2} is Valid with the summary
    // "valid=1,skipped=1,redeem=True" when it comes from a gift code.
    if (!result.Items.Empty()) {
        const std::string summary = "valid=" + std::to_string(result.ValidEntryCount) +
                                    ",skipped=" + std::to_string(result.SkippedEntryCount) +
                                    ",redeem=" + (redeem ? "True" : "False");
        return Finish(RewardParseStatus::Valid, summary, std::move(result));
    }
    if (result.SkippedEntryCount > 0) {
        const std::string summary = "all_entries_skipped(skipped=" + std::to_string(result.SkippedEntryCount) + ")";
        return Finish(RewardParseStatus::InvalidItems, summary, std::move(result));
    }
    return Finish(RewardParseStatus::Empty, "no_entries", std::move(result));
}

// False with `overflowed` unset means a bad primary entry or nothing to merge; false with it set
// means a sum passed the limit. In both cases `merged` is empty. Keys are resolved before they are
// added, so 100 under "orbs" and 50 under "1" become 150 of item "1".
bool VelkorSdkRewardParser::TryMergeRewards(const RewardMap* primary, const RewardMap* extra, RewardMap& merged,
                                            bool& overflowed) {
    merged.Clear();
    overflowed = false;
    std::string itemId;
    if (primary != nullptr) {
        for (const auto& [key, count] : *primary) {
            if (!TryResolveItemId(key, itemId) || count <= 0) {
                merged.Clear();
                return false;
            }
            if (!TryAddChecked(merged, itemId, count)) {
                overflowed = true;
                merged.Clear();
                return false;
            }
        }
    }
    if (extra != nullptr) {
        for (const auto& [key, count] : *extra) {
            // An extra entry that cannot be used must not cost the player the primary reward, so
            // it is passed over; an overflow still refuses the whole merge.
            if (!TryResolveItemId(key, itemId) || count <= 0) continue;
            if (!TryAddChecked(merged, itemId, count)) {
                overflowed = true;
                merged.Clear();
                return false;
            }
        }
    }
    return !merged.Empty();
}

}  // namespace gv
