#pragma once
// The seeded rival tables of the challenge trials.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gv {

struct SeededScoreEntry {
    std::string playerName;
    int32_t waveScore = 0;
};

struct ChallengeLeaderboardSeed {
    std::string levelId;
    std::string legacyOpenFeintId;  // nothing in the game reads it
    std::string titleKey;
    std::vector<SeededScoreEntry> rivalScores;  // best first
};

class LocalLeaderboardConfigSO {
public:
    int32_t minWaveForDisciple = 10;
    std::vector<ChallengeLeaderboardSeed> challenges;

    // Starts with the built-in tables.
    LocalLeaderboardConfigSO();

    void PopulateDefaultSeeds();
    void RebuildIndex();
    // Null for an empty or unknown id.
    const ChallengeLeaderboardSeed* Get(std::string_view levelId);

private:
    std::unordered_map<std::string, size_t> _index;
    bool _indexed = false;
};

}  // namespace gv
