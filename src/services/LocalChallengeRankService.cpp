/*
 * Turns the player's best wave in a trial into a rank by counting the seeded rivals who did
 * better, and turns ranks into damage multipliers. The saved best wave is the source of truth:
 * GetRank computes the rank afresh from it and does not read the stored rankType. SubmitScore is
 * the path that raises a best wave, saves it and announces the change. Without a save service the
 * best wave reads as 0, and without a catalog a wave of 10 or more earns Disciple.
 */
#include "services/LocalChallengeRankService.h"

#include <algorithm>

#include "core/GameEnumExtensions.h"
#include "core/GameEventBus.h"
#include "core/ISaveService.h"
#include "services/LocalLeaderboardConfigSO.h"

namespace gv {

namespace {
constexpr const char* UltimateTrial = "ch_u";
}

LocalChallengeRankService::LocalChallengeRankService(LocalLeaderboardConfigSO* catalog, ISaveService* saveService)
    : _catalog(catalog), _saveService(saveService) {
    RecomputeAllSavedRanks();
}

// Only rivals strictly above the wave count, so a tie favours the player. In the built-in table
// for ch_f_1, wave 40 leaves none above and gives R4_Archimage, 35 leaves one and gives
// R3_Wizzard, 12 leaves nine and gives R2_Adept, and 10 leaves all ten and gives R1_Disciple.
// Waves below the minimum give RNO whatever the table holds.
RankType LocalChallengeRankService::ComputeRankForWave(std::string_view levelId, int wave) const {
    const int minWave = _catalog != nullptr ? _catalog->minWaveForDisciple : 10;
    if (wave < minWave) return RankType::RNO;
    const ChallengeLeaderboardSeed* seed = _catalog != nullptr ? _catalog->Get(levelId) : nullptr;
    if (seed == nullptr || seed->rivalScores.empty()) return RankType::R1_Disciple;
    const auto above = std::count_if(seed->rivalScores.begin(), seed->rivalScores.end(),
                                     [wave](const SeededScoreEntry& rival) { return rival.waveScore > wave; });
    if (above == 0) return RankType::R4_Archimage;
    if (above <= 2) return RankType::R3_Wizzard;
    if (above <= 9) return RankType::R2_Adept;
    return RankType::R1_Disciple;
}

int LocalChallengeRankService::GetBestWave(std::string_view challengeLevelId) const {
    if (_saveService == nullptr) return 0;
    const auto* record = _saveService->GlobalSettings().GetChallengeRecord(challengeLevelId);
    return record != nullptr ? record->bestWave : 0;
}

RankType LocalChallengeRankService::GetRank(std::string_view challengeLevelId) const {
    const int best = GetBestWave(challengeLevelId);
    if (best <= 0) return RankType::RNO;
    return ComputeRankForWave(challengeLevelId, best);
}

RankType LocalChallengeRankService::SubmitScore(std::string_view challengeLevelId, int waveReached, bool& isNewBest,
                                                RankType& previousRank) {
    // Must be read before the record is overwritten, since GetRank works from the saved best wave.
    // For ch_f_1, going from a best of 20 to 32 moves the rank from R2_Adept to R3_Wizzard.
    previousRank = GetRank(challengeLevelId);
    int best = GetBestWave(challengeLevelId);
    isNewBest = waveReached > best;
    // A weaker run keeps the old best, so the record written below never goes down.
    best = std::max(best, waveReached);
    const RankType newRank = ComputeRankForWave(challengeLevelId, best);
    if (_saveService != nullptr) {
        _saveService->GlobalSettings().SetChallengeRecord(challengeLevelId, best, static_cast<int32_t>(newRank));
        _saveService->SaveGlobalSettings();
    }
    if (isNewBest || newRank != previousRank)
        GameEventBus::Publish(RankUpdatedEvent{std::string(challengeLevelId), previousRank, newRank, best});
    return newRank;
}

void LocalChallengeRankService::RecomputeAllSavedRanks() {
    if (_saveService == nullptr) return;
    for (auto& record : _saveService->GlobalSettings().challengeBestScores) {
        if (record.levelId.empty()) continue;
        // Changes the records in memory only; they reach storage with the next save of the global
        // settings.
        record.rankType = static_cast<int32_t>(ComputeRankForWave(record.levelId, record.bestWave));
    }
}

std::vector<LeaderboardRow> LocalChallengeRankService::GetTopEntries(std::string_view challengeLevelId) const {
    std::vector<LeaderboardRow> rows;
    if (_catalog != nullptr) {
        if (const auto* seed = _catalog->Get(challengeLevelId)) {
            for (const auto& rival : seed->rivalScores) rows.push_back({0, rival.playerName, rival.waveScore, false});
        }
    }
    const int best = GetBestWave(challengeLevelId);
    if (best > 0) rows.push_back({0, DefaultLocalPlayerName, best, true});
    // On equal waves the player ranks above the rival.
    std::stable_sort(rows.begin(), rows.end(), [](const LeaderboardRow& a, const LeaderboardRow& b) {
        if (a.WaveScore != b.WaveScore) return a.WaveScore > b.WaveScore;
        return a.IsLocalPlayer && !b.IsLocalPlayer;
    });
    // Cut only after sorting, so the weakest row drops out, which may be the player's. Against the
    // ten ch_f_1 rivals, a best of 12 ties the last one and takes place 10, while 11 falls off the
    // list.
    if (rows.size() > static_cast<size_t>(TopListMaxEntries)) rows.resize(TopListMaxEntries);
    for (size_t i = 0; i < rows.size(); ++i) rows[i].RankPosition = static_cast<int32_t>(i + 1);
    return rows;
}

RankType LocalChallengeRankService::GetBestSchoolRank(MagicSchool school) const {
    std::string_view first, second;
    if (!TryGetSchoolTrialIds(school, first, second)) return GetRank(UltimateTrial);
    // Picking the better of the two trials with std::max relies on higher ranks having larger enum
    // values.
    return std::max(GetRank(first), GetRank(second));
}

RankType LocalChallengeRankService::GetBestUltimateRank() const { return GetRank(UltimateTrial); }

float LocalChallengeRankService::GetCombinedDamageMultiplier(MagicSchool school) const {
    const float ultimate = GetDamageMultiplier(GetBestUltimateRank());
    const bool active = school == MagicSchool::Fire || school == MagicSchool::Ice || school == MagicSchool::Death;
    // The ultimate bonus applies to every school; the three active ones multiply their own trial
    // bonus on top.
    return active ? ultimate * GetDamageMultiplier(GetBestSchoolRank(school)) : ultimate;
}

float LocalChallengeRankService::GetIceTowerBonusMultiplier() const {
    return GetDamageMultiplier(GetBestSchoolRank(MagicSchool::Ice));
}

float LocalChallengeRankService::GetIceShieldBonusMultiplier() const {
    return GetDamageMultiplier(GetBestSchoolRank(MagicSchool::Ice));
}

}  // namespace gv
