/*
 * Maps a direction index to a sprite key of the entry. The results are references into the entry,
 * so they must not outlive it.
 */
#include "data/MonsterAnimSetEntry.h"

namespace gv {

const std::string& MonsterAnimSetEntry::GetMoveKey(int32_t directionIndex) const {
    switch (directionIndex) {
        case 1: return moveBack;
        case 2: return moveLeft;
        case 3: return moveRight;
        default: return moveFront;
    }
}

const std::string& MonsterAnimSetEntry::GetHitKey(int32_t directionIndex) const {
    const std::string* key = &hitFront;
    switch (directionIndex) {
        case 1: key = &hitBack; break;
        case 2: key = &hitLeft; break;
        case 3: key = &hitRight; break;
        default: break;
    }
    // hitFront may itself be empty, so callers can still get an empty key.
    return key->empty() ? hitFront : *key;
}

}  // namespace gv
