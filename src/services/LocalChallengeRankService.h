#pragma once
// Offline challenge leaderboards: the player's best wave per trial against ten seeded
// rivals, and the damage bonuses the best ranks give in battle.

#include <string_view>

#include "core/ILeaderboardService.h"

namespace gv {

class ISaveService;
class LocalLeaderboardConfigSO;

class LocalChallengeRankService : public ILeaderboardService {
public:
    static constexpr const char* DefaultLocalPlayerName = "You";
    static constexpr int TopListMaxEntries = 10;

    // Either may be null; ranks then fall back. Corrects every saved rank at once.
    LocalChallengeRankService(LocalLeaderboardConfigSO* catalog, ISaveService* saveService);

    bool IsDataAvailable() const override { return true; }
    RankType SubmitScore(std::string_view challengeLevelId, int waveReached, bool& isNewBest,
                         RankType& previousRank) override;
    std::vector<LeaderboardRow> GetTopEntries(std::string_view challengeLevelId) const override;
    RankType GetRank(std::string_view challengeLevelId) const override;
    int GetBestWave(std::string_view challengeLevelId) const override;
    float GetCombinedDamageMultiplier(MagicSchool school) const override;
    float GetIceTowerBonusMultiplier() const override;
    float GetIceShieldBonusMultiplier() const override;

    // Ranks follow the best waves and the rival tables; no save, no event.
    void RecomputeAllSavedRanks();
    RankType GetBestSchoolRank(MagicSchool school) const;
    RankType GetBestUltimateRank() const;
    RankType ComputeRankForWave(std::string_view levelId, int wave) const;

private:
    LocalLeaderboardConfigSO* _catalog;
    ISaveService* _saveService;
};

}  // namespace gv
