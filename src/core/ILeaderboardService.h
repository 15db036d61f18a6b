/*
 * Declares the challenge ranking calls, keyed by challenge level id. A score goes in through
 * SubmitScore, queries read rank, best wave and rows per level, and the multiplier getters take no
 * level id.
 */
#pragma once
// Challenge trial rankings and the battle bonuses they give.

#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "core/LeaderboardRow.h"

namespace gv {

class ILeaderboardService {
public:
    virtual ~ILeaderboardService() = default;

    virtual bool IsDataAvailable() const = 0;
    // Answers in three ways: the returned rank and two references, for which the caller must
    // supply variables.
    virtual RankType SubmitScore(std::string_view challengeLevelId, int waveReached, bool& isNewBest,
                                 RankType& previousRank) = 0;
    // At most ten rows, best first.
    virtual std::vector<LeaderboardRow> GetTopEntries(std::string_view challengeLevelId) const = 0;
    virtual RankType GetRank(std::string_view challengeLevelId) const = 0;
    virtual int GetBestWave(std::string_view challengeLevelId) const = 0;
    virtual float GetCombinedDamageMultiplier(MagicSchool school) const = 0;
    virtual float GetIceTowerBonusMultiplier() const = 0;
    virtual float GetIceShieldBonusMultiplier() const = 0;
};

}  // namespace gv
