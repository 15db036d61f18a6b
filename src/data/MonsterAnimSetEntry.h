#pragma once
// The walking and attack clips of one monster, as sprite keys per direction.
#include <cstdint>
#include <string>

#include "engine/platform/Json.h"

namespace gv {

struct MonsterAnimSetEntry {
    std::string monsterKey;
    std::string moveFront;
    std::string moveBack;
    std::string moveLeft;
    std::string moveRight;
    std::string hitFront;
    std::string hitBack;
    std::string hitLeft;
    std::string hitRight;

    // Directions: 1 back, 2 left, 3 right, anything else front. A missing
    // walk key is returned as is; a missing attack key falls back to front.
    const std::string& GetMoveKey(int32_t directionIndex) const;
    const std::string& GetHitKey(int32_t directionIndex) const;
};

GLV_JSON_RECORD(MonsterAnimSetEntry, monsterKey, moveFront, moveBack, moveLeft, moveRight, hitFront, hitBack,
                hitLeft, hitRight)

}  // namespace gv
