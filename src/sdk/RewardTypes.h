#pragma once
// The records of the reward parser: the item catalog's rows and the outcome of
// parsing a reward text sent by the server.

#include <cstdint>
#include <string>

#include "sdk/RewardMap.h"
#include "sdk/VelkorSdkConstants.h"

namespace gv {

enum class RewardItemCategory : int32_t {
    Currency = 1,
    Consumable = 2,
    TimedEntitlement = 3,
    Pass = 4,
    Permission = 5,
    Cosmetic = 6,
};

struct RewardItemDefinition {
    std::string ItemId;
    RewardItemCategory Category = RewardItemCategory::Currency;
    std::string DisplayName;
    std::string GrantTarget;
    bool ShowInSummary = false;
    bool IsEntitlement = false;
};

enum class RewardParseStatus : int32_t { Valid = 0, Empty = 1, MalformedJson = 2, InvalidItems = 3, Overflow = 4 };

// The status as its log lines name it.
constexpr const char* RewardParseStatusName(RewardParseStatus status) {
    switch (status) {
        case RewardParseStatus::Valid: return "Valid";
        case RewardParseStatus::Empty: return "Empty";
        case RewardParseStatus::MalformedJson: return "MalformedJson";
        case RewardParseStatus::InvalidItems: return "InvalidItems";
        case RewardParseStatus::Overflow: return "Overflow";
    }
    return "Unknown";
}

struct RewardParseResult {
    RewardParseStatus Status = RewardParseStatus::Valid;
    RewardMap Items;
    int32_t ValidEntryCount = 0;
    int32_t SkippedEntryCount = 0;
    std::string DiagnosticSummary;

    int32_t GetOrbsAmount() const { return Items.Get(VelkorSdkConstants::ItemIdOrbs); }
};

}  // namespace gv
