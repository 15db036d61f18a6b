#pragma once
// The sample host's demo player, kept in the engine's preferences under keys that
// begin "velsdk_sample.", and offered to the native SDK's cloud save.
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/bridge/VelkorSdkSnapshotProvider.h"

namespace gv::sample {

class SampleSnapshotProvider final : public VelkorSdkSnapshotProvider {
public:
    static constexpr const char* KeyPrefix = "velsdk_sample.";
    static constexpr int32_t BaselineCurLevel = 3;
    static constexpr int32_t BaselineMaxLevel = 3;
    static constexpr int32_t BaselineTutorialStep = 5;
    static constexpr int32_t BaselineSkinAState = 2;
    static constexpr int32_t BaselineCoins = 120;
    static constexpr int32_t BaselineBooster1 = 2;

    std::string BuildSnapshot() override;
    void ApplySnapshot(const std::string& dataJson) override;
    bool HasPersistableData(const std::string& dataJson) override;

    // Adds the reward's gold once per transaction key; false only for an empty key.
    bool ApplyDirectReward(const std::string& transactionKey, const std::string& rewardJson);
    void MarkDirty();

    static std::string Key(const char* name) { return std::string(KeyPrefix) + name; }
    static std::vector<std::string> ReadList(const char* name);
    static void WriteList(const char* name, const std::vector<std::string>& ids);
    static int64_t SavedAt();
};

}  // namespace gv::sample
