/*
 * Holds the rival tables of the challenge trials and finds them by level id. The constructor fills
 * in the built-in tables and indexes them; Get rebuilds the index when it is flagged stale or its
 * size differs from the number of tables. The index stores positions in the public challenges
 * list, not pointers.
 */
#include "services/LocalLeaderboardConfigSO.h"

namespace gv {

namespace {

ChallengeLeaderboardSeed Seed(const char* levelId, std::vector<SeededScoreEntry> rivals) {
    // The title key derives from the id, so "ch_f_1" gets "S_ch_f_1".
    return {levelId, "", std::string("S_") + levelId, std::move(rivals)};
}

}  // namespace

LocalLeaderboardConfigSO::LocalLeaderboardConfigSO() {
    if (challenges.empty()) PopulateDefaultSeeds();
    RebuildIndex();
}

void LocalLeaderboardConfigSO::PopulateDefaultSeeds() {
    // Each table has ten rivals in falling wave order, the last at 12. With the default minimum of
    // 10, waves 10 and 11 therefore still trail all ten, and 12 is the first to pass the lowest
    // threshold.
    challenges = {
        Seed("ch_f_1", {{"Pyromancer Malakor", 40}, {"Ignis the Elder", 35}, {"Lady Cinder", 31}, {"Ashborn Vael", 27},
                        {"Emberlord Kael", 24}, {"Solarius", 21}, {"Brimstone", 18}, {"Scorchweaver", 16},
                        {"Flarewarden", 14}, {"Apprentice Tor", 12}}),
        Seed("ch_f_2", {{"Archmage Vulcan", 45}, {"Magmaheart", 39}, {"Inferno Rex", 34}, {"Cinderblade", 29},
                        {"Solaris Prime", 25}, {"Flamekeeper", 22}, {"Pyroclast", 19}, {"Blaze", 17},
                        {"Kindler", 15}, {"Cinderkin", 12}}),
        Seed("ch_i_1", {{"Frostqueen Borealis", 40}, {"Glacier Lord", 35}, {"Wintermane", 31}, {"Crystalweaver", 27},
                        {"Rimeguard", 24}, {"Hailstorm", 21}, {"Snowspire", 18}, {"Permafrost", 16},
                        {"Icicle", 14}, {"Frostborn", 12}}),
        Seed("ch_i_2", {{"Archmage Subzero", 45}, {"Avalanche", 39}, {"Cryo Sovereign", 34}, {"Tundra King", 29},
                        {"Blizzardborn", 25}, {"Coldsnap", 22}, {"Icewarden", 19}, {"Shardcaller", 17},
                        {"Chiller", 15}, {"Snowdrift", 12}}),
        Seed("ch_d_1", {{"Phantom Lord Mortis", 40}, {"Dreadlord Vex", 35}, {"Soulreaper", 31}, {"Shadowbinder", 27},
                        {"Bonecaller", 24}, {"Grimweaver", 21}, {"Wraithlord", 18}, {"Necroshade", 16},
                        {"Blight", 14}, {"Gravekeeper", 12}}),
        Seed("ch_d_2", {{"Astral Weaver Thanatos", 45}, {"Voidcaller", 39}, {"Nightmare Lord", 34},
                        {"Cryptwarden", 29}, {"Plaguebringer", 25}, {"Soulflayer", 22}, {"Doomwhisper", 19},
                        {"Darkspire", 17}, {"Shade", 15}, {"Acolyte Nyx", 12}}),
        Seed("ch_u", {{"Grand Glintvaner", 50}, {"Grand Archimage", 43}, {"Tri-Elementalist", 37}, {"Runemaster", 32},
                      {"Astral Weaver", 28}, {"Spellblade", 24}, {"Arcanist", 20}, {"Mystic", 17},
                      {"Conjurer", 15}, {"Initiate", 12}}),
    };
    // The size check in Get cannot notice tables replaced by the same number of others, so the
    // index is flagged stale here.
    _indexed = false;
}

void LocalLeaderboardConfigSO::RebuildIndex() {
    _index.clear();
    for (size_t i = 0; i < challenges.size(); ++i) {
        // Entries without an id are left out, as Get refuses an empty id anyway.
        if (challenges[i].levelId.empty()) continue;
        _index[challenges[i].levelId] = i;  // a later seed with the same id wins
    }
    _indexed = true;
}

const ChallengeLeaderboardSeed* LocalLeaderboardConfigSO::Get(std::string_view levelId) {
    if (levelId.empty()) return nullptr;
    if (!_indexed || _index.size() != challenges.size()) RebuildIndex();
    const auto it = _index.find(std::string(levelId));
    if (it == _index.end() || it->second >= challenges.size()) return nullptr;
    // Points into the challenges list, so it must not be kept across a change to that list.
    return &challenges[it->second];
}

}  // namespace gv
