#pragma once
// Member names of the enumerations that appear in log lines ("Home", "Combat").
// A value without a member is written as its number.
#include <string>

#include "core/Enums.h"

namespace gv {

std::string EnumName(ScreenId value);
std::string EnumName(DialogId value);
std::string EnumName(GameMode value);

}  // namespace gv
