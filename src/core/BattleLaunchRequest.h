#pragma once
// What the router hands the combat scene: which level, which mode, resume or not.
#include <string>

#include "core/Enums.h"

namespace gv {

struct BattleLaunchRequest {
    std::string LevelId;
    gv::GameMode GameMode = gv::GameMode::Normal;
    bool ResumeFromSnapshot = false;
};

}  // namespace gv
