// Reward parser: item ids, strict counts, the accepted shapes of server reward
// texts in purchase and redeem mode, overflow and merging.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/VelkorSdkRewardParser.h"

namespace gv::test {
namespace {

using Parser = VelkorSdkRewardParser;

// One string serves as the output for both loops and starts as "stale", so every call has to write
// it: the canonical id "1" on success, an empty string on failure. A resolver that left its output
// alone when refusing a key would still show "1" in the second loop.
TEST(VelkorSdkRewardParserTest, ResolvesCatalogIdsAndAliases) {
    std::string id = "stale";
    // Keys are trimmed and matched without regard to case, so " Orb\t" comes down to the alias orb
    // and resolves to "1".
    for (const char* key : {"1", " 1 ", "orbs", "ORBS", " Orb\t"}) {
        EXPECT_TRUE(Parser::TryResolveItemId(key, id)) << key;
        EXPECT_EQ(id, "1");
    }
    // Ids are matched as text, not as numbers, which is why "01" is refused although it reads as
    // one.
    for (const char* key : {"", "   ", "01", "gems", "orbz", "2"}) {
        EXPECT_FALSE(Parser::TryResolveItemId(key, id)) << key;
        EXPECT_EQ(id, "");
    }
    const RewardItemDefinition* definition = nullptr;
    ASSERT_TRUE(Parser::TryGetDefinition("1", definition));
    EXPECT_EQ(definition->DisplayName, "Zavure Vaze");
    EXPECT_EQ(definition->GrantTarget, "wallet.orbs");
    EXPECT_EQ(definition->Category, RewardItemCategory::Currency);
    // The definition lookup does not go through the aliases, so a key from outside has to be
    // resolved to its id first. A miss also sets the pointer back to null, so a definition found
    // earlier cannot be used by mistake.
    EXPECT_FALSE(Parser::TryGetDefinition("orbs", definition));  // exact ids only
    EXPECT_EQ(definition, nullptr);
    EXPECT_EQ(Parser::ItemCatalog().size(), 1u);
}

// One reward text with everything the result must report. The summary leaves out the redeem
// suffix, which the test appends for valid rows. The valid and skipped numbers count entries read,
// not distinct items: "orbs" and "1" in one object make two valid entries but one total.
struct TextCase {
    std::string json;
    RewardParseStatus status;
    std::string summary;
    int orbs;
    int valid;
    int skipped;
};

// Checks each row in the chosen mode. The JSON text is streamed into every expectation because all
// rows share the same lines, and only that text tells which one failed.
void ExpectCases(const std::vector<TextCase>& cases, bool redeem) {
    for (const auto& c : cases) {
        const RewardParseResult r = redeem ? Parser::ParseRedeemReward(c.json) : Parser::ParseServerExtraReward(c.json);
        EXPECT_EQ(r.Status, c.status) << c.json;
        EXPECT_EQ(r.DiagnosticSummary, c.summary) << c.json;
        EXPECT_EQ(r.GetOrbsAmount(), c.orbs) << c.json;
        EXPECT_EQ(r.ValidEntryCount, c.valid) << c.json;
        EXPECT_EQ(r.SkippedEntryCount, c.skipped) << c.json;
        // Overflow keeps the count of entries read but no items: 2147483647 plus 1 reports one
        // valid entry and zero orbs.
        if (r.Status == RewardParseStatus::Overflow) {
            EXPECT_TRUE(r.Items.Empty()) << c.json;
        }
    }
}

using S = RewardParseStatus;

TEST(VelkorSdkRewardParserTest, ShapesAndOutcomesInBothModes) {
    // A named container decides the outcome even when it is unusable: with "itemMap" set to a
    // string, the root's "1":5 is not used as a fallback, and the bad container counts as one
    // skipped entry. An empty or null container is Empty instead, with nothing skipped. In the
    // mixed "items" array the numeric id, the missing count, the empty object and the bare string
    // are each skipped, leaving valid=1, skipped=4 and 2 orbs.
    const std::vector<TextCase> both = {
        {"", S::Empty, "empty_string", 0, 0, 0},
        {" \n", S::Empty, "empty_string", 0, 0, 0},
        {"not json", S::MalformedJson, "malformed_json", 0, 0, 0},
        {"{\"1\":1,}", S::MalformedJson, "malformed_json", 0, 0, 0},
        {"42", S::MalformedJson, "root_not_object_or_array", 0, 0, 0},
        {"\"1\"", S::MalformedJson, "root_not_object_or_array", 0, 0, 0},
        {"null", S::Empty, "empty_form", 0, 0, 0},
        {"{}", S::Empty, "empty_form", 0, 0, 0},
        {"[]", S::Empty, "empty_form", 0, 0, 0},
        {"[{},null]", S::Empty, "empty_form", 0, 0, 0},
        {"{\"rewards\":{}}", S::Empty, "empty_rewards", 0, 0, 0},
        {"{\"item_map\":null}", S::Empty, "empty_item_map", 0, 0, 0},
        {"{\"rewards\":[1,2]}", S::InvalidItems, "invalid_container_rewards", 0, 0, 1},
        {"{\"itemMap\":\"x\",\"1\":5}", S::InvalidItems, "invalid_container_itemMap", 0, 0, 1},
        {"{\"items\":[]}", S::Empty, "empty_items_array", 0, 0, 0},
        {"{\"items\":{\"1\":3}}", S::InvalidItems, "invalid_items_not_array", 0, 0, 1},
        // "rewards" wins over "items" and over members of the root itself
        {"{\"rewards\":{\"1\":4},\"items\":[{\"item_id\":\"1\",\"item_count\":9}],\"1\":7}", S::Valid,
         "valid=1,skipped=0", 4, 1, 0},
        {"{\"item_map\":{\"orbs\":2,\"1\":3}}", S::Valid, "valid=2,skipped=0", 5, 2, 0},
        {"{\"gems\":9,\"1\":3}", S::Valid, "valid=1,skipped=1", 3, 1, 1},
        {"{\"1\":2147483647}", S::Valid, "valid=1,skipped=0", 2147483647, 1, 0},
        {"{\"1\":2147483647,\"orbs\":1}", S::Overflow, "int32_overflow", 0, 1, 0},
        {"{\"1\":1.0}", S::InvalidItems, "all_entries_skipped(skipped=1)", 0, 0, 1},
        {"{\"1\":1e1}", S::InvalidItems, "all_entries_skipped(skipped=1)", 0, 0, 1},
        {"{\"1\":-5}", S::InvalidItems, "all_entries_skipped(skipped=1)", 0, 0, 1},
        {"{\"1\":0}", S::InvalidItems, "all_entries_skipped(skipped=1)", 0, 0, 1},
        {"{\"1\":\"5\"}", S::InvalidItems, "all_entries_skipped(skipped=1)", 0, 0, 1},
        {"[{\"item_id\":\"orbs\",\"item_count\":25},{\"item_id\":\" 1 \",\"item_count\":5}]", S::Valid,
         "valid=2,skipped=0", 30, 2, 0},
        {"{\"items\":[{\"item_id\":1,\"item_count\":5},{\"item_id\":\"1\"},{},\"x\",{\"item_id\":\"1\",\"item_count\":2}]}",
         S::Valid, "valid=1,skipped=4", 2, 1, 4},
        {"[{\"item_id\":\"gems\",\"item_count\":5}]", S::InvalidItems, "all_entries_skipped(skipped=1)", 0, 0, 1},
        {"[[]]", S::InvalidItems, "all_entries_skipped(skipped=1)", 0, 0, 1},
        {"[{\"item_id\":\"1\",\"item_count\":2147483647},{\"item_id\":\"1\",\"item_count\":1}]", S::Overflow,
         "int32_overflow", 0, 1, 0},
    };
    // Both modes run the same rows and differ only in the suffix on valid summaries, such as
    // "valid=2,skipped=0,redeem=True". A new row whose outcome depends on the mode does not belong
    // in this table.
    std::vector<TextCase> purchase = both;
    std::vector<TextCase> redeem = both;
    for (auto& c : redeem) {
        if (c.status == S::Valid) c.summary += ",redeem=True";
    }
    for (auto& c : purchase) {
        if (c.status == S::Valid) c.summary += ",redeem=False";
    }
    ExpectCases(purchase, false);
    ExpectCases(redeem, true);
}

// A single count above 2147483647 is where the modes part: redeeming reports Overflow, while a
// purchase skips the entry and ends as InvalidItems because nothing else is left. A sum that
// passes the limit is different and overflows in both modes, as the shared table shows.
TEST(VelkorSdkRewardParserTest, OversizedCountsOverflowOnlyWhenRedeeming) {
    const std::vector<std::string> oversized = {
        "{\"1\":2147483648}",
        "{\"1\":12345678901234567890}",  // too long for 64 bits
        "[{\"item_id\":\"1\",\"item_count\":2147483648}]",
    };
    for (const auto& json : oversized) {
        const RewardParseResult redeem = Parser::ParseRedeemReward(json);
        EXPECT_EQ(redeem.Status, S::Overflow) << json;
        EXPECT_EQ(redeem.DiagnosticSummary, "int32_overflow");
        const RewardParseResult purchase = Parser::ParseServerExtraReward(json);
        EXPECT_EQ(purchase.Status, S::InvalidItems) << json;
        EXPECT_EQ(purchase.DiagnosticSummary, "all_entries_skipped(skipped=1)");
    }
    // A huge negative or fractional number is merely skipped, also when redeeming.
    EXPECT_EQ(Parser::ParseRedeemReward("{\"1\":-12345678901234567890}").Status, S::InvalidItems);
    // The value lies above the int32 limit, but its fraction already rules it out as a count, so
    // it does not reach the overflow outcome.
    EXPECT_EQ(Parser::ParseRedeemReward("{\"1\":3000000000.5}").Status, S::InvalidItems);
    // Overflow stops the reading: what came before is dropped too.
    const RewardParseResult stopped = Parser::ParseRedeemReward("{\"1\":5,\"orbs\":2147483648,\"orb\":1}");
    EXPECT_EQ(stopped.Status, S::Overflow);
    EXPECT_TRUE(stopped.Items.Empty());
}

// This entry point is all or nothing: one unknown id or bad count fails the whole object, where
// the server reward parsers would skip the entry and keep the rest.
TEST(VelkorSdkRewardParserTest, StorePrimaryRewards) {
    struct Case {
        std::string json;
        bool ok;
        std::string reason;
        int orbs;
    };
    // A single count of 2147483648 is an invalid quantity, while 2147483647 plus 1 through an
    // alias is an overflow, so the reason tells a bad entry from a bad sum.
    const std::vector<Case> cases = {
        {"{\"orbs\":10,\"1\":5}", true, "", 15},
        {"{\"1\":15}", true, "", 15},
        {"{}", false, "rewards must be a non-empty JSON object", 0},
        {"[1]", false, "rewards must be a non-empty JSON object", 0},
        {"\"1\"", false, "rewards must be a non-empty JSON object", 0},
        {"{\"1\":5,\"gems\":1}", false, "unknown itemId in local primary rewards", 0},
        {"{\"1\":0}", false, "invalid quantity in local primary rewards", 0},
        {"{\"1\":5.0}", false, "invalid quantity in local primary rewards", 0},
        {"{\"1\":2147483648}", false, "invalid quantity in local primary rewards", 0},
        {"{\"1\":2147483647,\"orb\":1}", false, "int32 overflow in local primary rewards", 0},
    };
    for (const auto& c : cases) {
        // Both outputs start with leftovers to prove that they are rewritten on each call. On
        // success the map has size 1, because "stale" is gone and the aliases share one key: 10
        // under "orbs" and 5 under "1" give 15.
        RewardMap items{{"stale", 1}};
        std::string reason = "stale";
        EXPECT_EQ(Parser::TryParseStorePrimaryRewards(StrictJsonValue::Parse(c.json), items, reason), c.ok) << c.json;
        EXPECT_EQ(reason, c.reason) << c.json;
        EXPECT_EQ(items.Get("1"), c.orbs) << c.json;
        EXPECT_EQ(items.Size(), c.ok ? 1u : 0u) << c.json;
    }
    RewardMap items;
    std::string reason;
    // A null node gets the same reason as an empty object, so a missing member needs no separate
    // check by the caller.
    EXPECT_FALSE(Parser::TryParseStorePrimaryRewards(nullptr, items, reason));
    EXPECT_EQ(reason, "rewards must be a non-empty JSON object");
}

// Validation accepts aliases in any case, but an empty map, a zero count or one unknown id among
// good ones fails the whole map.
TEST(VelkorSdkRewardParserTest, ValidateAndMerge) {
    EXPECT_TRUE(Parser::ValidatePrimaryRewards(RewardMap{{"1", 5}}));
    EXPECT_TRUE(Parser::ValidatePrimaryRewards(RewardMap{{"Orbs", 5}}));
    EXPECT_FALSE(Parser::ValidatePrimaryRewards(RewardMap{}));
    EXPECT_FALSE(Parser::ValidatePrimaryRewards(RewardMap{{"1", 0}}));
    EXPECT_FALSE(Parser::ValidatePrimaryRewards(RewardMap{{"1", 5}, {"gems", 1}}));

    RewardMap merged{{"stale", 1}};
    bool overflowed = true;
    const RewardMap primary{{"1", 10}};
    // The extra side is lenient: "orb" adds 5 to the primary 10, while the unknown id and the zero
    // count are passed over, giving 15.
    const RewardMap extra{{"orb", 5}, {"gems", 7}, {"1", 0}};
    EXPECT_TRUE(Parser::TryMergeRewards(&primary, &extra, merged, overflowed));
    EXPECT_EQ(merged, (RewardMap{{"1", 15}}));
    EXPECT_FALSE(overflowed);

    // The unknown id that was ignored in the extra map fails the merge when it is in the primary
    // one. The overflow flag stays false, so a caller can tell the two failures apart, and the 15
    // from the merge before is cleared.
    const RewardMap foreignPrimary{{"gems", 1}};
    EXPECT_FALSE(Parser::TryMergeRewards(&foreignPrimary, &extra, merged, overflowed));
    EXPECT_FALSE(overflowed);
    EXPECT_TRUE(merged.Empty());

    const RewardMap full{{"1", 2147483647}};
    const RewardMap one{{"orbs", 1}};
    EXPECT_FALSE(Parser::TryMergeRewards(&full, &one, merged, overflowed));
    EXPECT_TRUE(overflowed);
    EXPECT_TRUE(merged.Empty());

    // A null map counts as having no rewards on its side, so one map alone is enough. With both
    // null there is nothing to grant and the merge fails.
    EXPECT_TRUE(Parser::TryMergeRewards(nullptr, &one, merged, overflowed));
    EXPECT_EQ(merged.Get("1"), 1);
    EXPECT_FALSE(Parser::TryMergeRewards(nullptr, nullptr, merged, overflowed));
}

// Zero and negative counts are refused without creating an entry. The additions then go to the
// edge: 2147483646 plus 1 just fits, and one more is refused with the stored total left as it was.
TEST(VelkorSdkRewardParserTest, CheckedAdd) {
    RewardMap map;
    EXPECT_FALSE(Parser::TryAddChecked(map, "1", 0));
    EXPECT_FALSE(Parser::TryAddChecked(map, "1", -1));
    EXPECT_TRUE(map.Empty());
    EXPECT_TRUE(Parser::TryAddChecked(map, "1", 2147483646));
    EXPECT_TRUE(Parser::TryAddChecked(map, "1", 1));
    EXPECT_FALSE(Parser::TryAddChecked(map, "1", 1));
    EXPECT_EQ(map.Get("1"), 2147483647);
}

}  // namespace
}  // namespace gv::test
