// Feeds arbitrary bytes to the SDK layer's strict JSON reader and to the readers
// built on it (rewards, store catalogs, ledger files). Whatever parses must write a canonical text that parses again to
// the same text; reward maps and catalogs read from that text must come back the
// same; nothing may crash, hang or run past the nesting limit on hostile input.

#include <cstddef>
#include <cstdint>
#include <string>

#include "sdk/StrictJsonValue.h"
#include "sdk/VelkorSdkLedgerFiles.h"
#include "sdk/VelkorSdkRewardParser.h"
#include "sdk/VelkorSdkStoreCatalogResolver.h"

namespace {

std::string WriteRewards(const gv::RewardMap& items) {
    auto object = gv::StrictJsonValue::CreateObject();
    for (const auto& [id, count] : items) object->Set(id, gv::StrictJsonValue::FromInt(count));
    return object->ToJson();
}

void CheckServerReward(const std::string& text, bool redeem) {
    using gv::RewardParseStatus;
    const auto parse = redeem ? gv::VelkorSdkRewardParser::ParseRedeemReward
                              : gv::VelkorSdkRewardParser::ParseServerExtraReward;
    const gv::RewardParseResult result = parse(text);
    if (result.Status == RewardParseStatus::Valid) {
        if (result.Items.Empty()) __builtin_trap();
        std::string id;
        for (const auto& [key, count] : result.Items) {
            if (count < 1 || !gv::VelkorSdkRewardParser::TryResolveItemId(key, id) || id != key) __builtin_trap();
        }
        // The accepted map, written as a map object, reads back as itself.
        const gv::RewardParseResult again = parse(WriteRewards(result.Items));
        if (again.Status != RewardParseStatus::Valid || !(again.Items == result.Items)) __builtin_trap();
    } else if (!result.Items.Empty()) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    gv::StrictJsonPtr value;
    if (gv::StrictJsonValue::TryParse(input, value)) {
        const std::string text = value->ToJson();
        gv::StrictJsonPtr again;
        if (!gv::StrictJsonValue::TryParse(text, again) || again->ToJson() != text) __builtin_trap();
        if (again->Type() != value->Type()) __builtin_trap();

        gv::RewardMap items;
        std::string reason;
        if (gv::VelkorSdkRewardParser::TryParseStorePrimaryRewards(value, items, reason)) {
            gv::RewardMap reread;
            if (!gv::VelkorSdkRewardParser::TryParseStorePrimaryRewards(gv::StrictJsonValue::Parse(WriteRewards(items)),
                                                                        reread, reason) ||
                !(reread == items))
                __builtin_trap();
        } else if (!items.Empty()) {
            __builtin_trap();
        }
    }
    CheckServerReward(input, false);
    CheckServerReward(input, true);

    // An accepted catalog's canonical text is a cache text giving the same catalog.
    gv::ParsedStoreCatalog catalog;
    std::string reason;
    if (gv::VelkorSdkStoreCatalogResolver::TryParseRemoteEnvelope(input, catalog, reason)) {
        gv::ParsedStoreCatalog cached;
        if (!gv::VelkorSdkStoreCatalogResolver::TryParseCachedCatalog(catalog.Revision, catalog.BusinessJson, cached,
                                                                      reason) ||
            cached.BusinessJson != catalog.BusinessJson || cached.Products.size() != catalog.Products.size())
            __builtin_trap();
    } else {
        gv::VelkorSdkStoreCatalogResolver::ShouldRetryFailedResponse(input);
    }

    // Whatever the ledger reads from a file writes a text that reads back the same.
    using Files = gv::VelkorSdkLedgerFiles;
    const std::string tx = Files::WriteTxLedger(Files::ReadTxLedger(input));
    if (Files::WriteTxLedger(Files::ReadTxLedger(tx)) != tx) __builtin_trap();
    const std::string pending = Files::WritePendingPurchases(Files::ReadPendingPurchases(input));
    if (Files::WritePendingPurchases(Files::ReadPendingPurchases(pending)) != pending) __builtin_trap();
    const std::string receipts = Files::WriteRedeemReceipts(Files::ReadRedeemReceipts(input));
    if (Files::WriteRedeemReceipts(Files::ReadRedeemReceipts(receipts)) != receipts) __builtin_trap();
    return 0;
}
