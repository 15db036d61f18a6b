/*
 * Picks the map and wave configuration of a level: an explicit id in the data wins, then fixed
 * rules by level id or biome, then the level's own id.
 */
#include "data/LevelEntry.h"

namespace gv {

std::string LevelEntry::ResolvedMapId() const {
    if (!mapFileId.empty()) return mapFileId;
    if (levelId == "ch_f_1" || levelId == "ch_f_2") return "ch_f";
    if (levelId == "ch_i_1" || levelId == "ch_i_2") return "ch_i";
    if (levelId == "ch_d_1" || levelId == "ch_d_2") return "ch_d";
    return levelId;
}

std::string LevelEntry::ResolvedWaveConfigId() const {
    if (!waveConfigId.empty()) return waveConfigId;
    if (levelId == "v_3" || levelId == "v_4" || levelId == "v_5" || levelId == "v_6") return "v_3456";
    if (IsChallenge()) return "ch_f_1";
    return levelId;
}

}  // namespace gv
