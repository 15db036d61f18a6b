#pragma once
// The one place that decides what a reward is: store products' primary rewards,
// a verified purchase's extra reward and a gift code's reward all become a map of
// catalog item ids to counts. Only catalog items, only counts of 1 to 2^31-1, every
// sum checked for 32-bit overflow; nothing is rounded, capped or guessed, and an
// overflowing map is refused whole. No operation throws or logs for bad input.

#include <map>
#include <string>
#include <string_view>

#include "sdk/RewardTypes.h"
#include "sdk/StrictJsonValue.h"

namespace gv {

class VelkorSdkRewardParser {
public:
    static const std::map<std::string, RewardItemDefinition, std::less<>>& ItemCatalog();

    // Trimmed catalog id, or an alias ("orbs", "orb", any letter case). `canonicalItemId`
    // is emptied on failure.
    static bool TryResolveItemId(std::string_view rawKey, std::string& canonicalItemId);
    static bool TryGetDefinition(std::string_view itemId, const RewardItemDefinition*& definition);
    // Not empty, every key resolves, every count above 0.
    static bool ValidatePrimaryRewards(const RewardMap& primaryRewards);
    // A catalog item's or a pending record's "rewards" object; refusal reasons are the
    // texts callers put into their own reason codes.
    static bool TryParseStorePrimaryRewards(const StrictJsonPtr& rewardsNode, RewardMap& items,
                                            std::string& errorReason);
    static RewardParseResult ParseServerExtraReward(std::string_view rewardJson);
    static RewardParseResult ParseRedeemReward(std::string_view rewardJson);
    // Primary plus extra; either may be null. Bad primary entries refuse the whole
    // merge, bad extra entries are skipped.
    static bool TryMergeRewards(const RewardMap* primary, const RewardMap* extra, RewardMap& merged, bool& overflowed);
    // Adds a positive delta unless the sum would pass 2^31-1; false leaves the map as it was.
    static bool TryAddChecked(RewardMap& map, std::string_view itemId, int64_t delta);

private:
    static RewardParseResult ParseServerReward(std::string_view rewardJson, bool redeem);
};

}  // namespace gv
