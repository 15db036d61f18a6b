#pragma once
// Every start of a battle from the game's screens asks here: a level whose data cannot
// make a battle (see LevelPlayability) is not started. Through TryStartBattle (Fight, the
// trial's card, the summaries' Replay) one warning names the field at fault, the plain OK
// dialog tells the player, and the player stays where they are; Continue asks
// CheckAndLog and drops the snapshot instead, as it drops one that cannot be read.
#include <string>

#include "core/Enums.h"
#include "levels/LevelPlayability.h"

namespace gv {

class BattleStartGate {
public:
    static constexpr const char* UnplayableMessageKey = "level_unplayable";

    // The check against the registered catalogs, with the hit boxes the battle uses.
    static LevelPlayability::Result Check(const std::string& levelId);
    // The same; logs the warning when refused.
    static LevelPlayability::Result CheckAndLog(const std::string& levelId);

    // True when the battle was asked of the router; false (warned and told) when
    // the level cannot be played or there is no router.
    static bool TryStartBattle(const std::string& levelId, GameMode mode);
};

}  // namespace gv
