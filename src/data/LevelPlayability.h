#pragma once
// Whether a level's data can make a battle at all: one that cannot be won (no map, no
// house to guard, no way in for the monsters) or cannot end (no wave count, a goal the
// game does not know) is refused before it starts.
#include <string>

namespace gv {

struct LevelEntry;
class LevelMapDataSO;

class LevelPlayability {
public:
    // Every shipped level has a handful of waves; far more is broken data.
    static constexpr int MaxWaves = 100;

    struct Result {
        bool playable = true;
        std::string field;   // the data that is wrong: "map", "mapFileId", "objectType", "waves", "goalType"
        std::string reason;  // a short sentence for the log
    };

    // `map` is what the battle would play on (null when none resolved).
    static Result Check(const LevelEntry& level, const LevelMapDataSO* map);
};

}  // namespace gv
