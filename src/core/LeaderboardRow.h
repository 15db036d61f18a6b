#pragma once

#include <cstdint>
#include <string>

namespace gv {

// One row of a challenge leaderboard.
struct LeaderboardRow {
    int32_t RankPosition = 0;  // 1-based
    std::string PlayerName;
    int32_t WaveScore = 0;
    bool IsLocalPlayer = false;
};

}  // namespace gv
