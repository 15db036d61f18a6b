#pragma once
// The player's account progress as one JSON document for the platform's cloud copy:
// built from the live profile, account settings and ledger keys, checked and written
// back canonically, and applied to the live state inside a cloud-suppress scope.
// Every refusal is an InvalidOperationError whose text says what was wrong; nothing
// is logged here. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GlobalSettingsData.h"
#include "core/ProfileSaveData.h"
#include "sdk/VelkorSdkServiceCollaborators.h"

namespace gv {

class LocalChallengeRankService;
class ProgressService;
class SaveService;
class VelkorSdkLocalLedger;

class GlintvaneSnapshotCodec : public IVelkorSdkSnapshotCodec {
public:
    using RankServiceResolver = std::function<LocalChallengeRankService*()>;
    using ProgressServiceResolver = std::function<ProgressService*()>;

    // Adverts removed for good.
    static constexpr int64_t PermanentMembershipActiveUntil = 9999999999999LL;

    struct ParsedSnapshot {
        bool WasEmptyObject = false;
        ProfileSaveData Profile;
        GlobalSettingsData AccountSettings;
        std::vector<std::string> ProcessedTransactions;
        std::vector<std::string> ProcessedRedeems;
        int64_t WalletSavedAtUtcMs = 0;
        int64_t SavedAtUtcMs = 0;
    };

    // ArgumentNullError for a missing save service or ledger; the resolvers may be empty.
    GlintvaneSnapshotCodec(SaveService* saveService, VelkorSdkLocalLedger* ledger,
                           RankServiceResolver rankServiceResolver = {},
                           ProgressServiceResolver progressServiceResolver = {});

    // A new provider over this codec, for each SDK boot.
    std::shared_ptr<VelkorSdkSnapshotProvider> CreateSnapshotProvider() override;

    std::string BuildSnapshot() const;
    std::string MigrateSnapshot(std::string_view dataJson) const;
    bool HasPersistableData(std::string_view dataJson) const;
    void ApplySnapshot(std::string_view dataJson);

    static ParsedSnapshot ParseAndValidateSnapshot(std::string_view dataJson, bool allowEmptyObject);
    static bool HasRealPlayerProgress(const ProfileSaveData& profile, const GlobalSettingsData& settings,
                                      const std::vector<std::string>& processedTransactions,
                                      const std::vector<std::string>& processedRedeems, int64_t walletStampUtcMs);

private:
    static std::string WriteDocument(const ProfileSaveData& profile, const GlobalSettingsData& settings,
                                     const std::vector<std::string>& processedTransactions,
                                     const std::vector<std::string>& processedRedeems, int64_t walletStampUtcMs,
                                     int64_t savedAtUtcMs);

    SaveService* _saveService;
    VelkorSdkLocalLedger* _ledger;
    RankServiceResolver _rankServiceResolver;
    ProgressServiceResolver _progressServiceResolver;
};

}  // namespace gv
