/*
 * Maps enumeration values to their names through arrays indexed by the value itself.
 */
#include "core/EnumNames.h"

#include <array>
#include <string_view>

namespace gv {
namespace {

// Works only for enumerations numbered from 0 without gaps. ScreenId 2 gives names[2], "Home"; a
// negative value or one past the end, such as 99, gives "99".
template <size_t N>
std::string NameOf(int value, const std::array<std::string_view, N>& names) {
    if (value >= 0 && static_cast<size_t>(value) < N) return std::string(names[static_cast<size_t>(value)]);
    return std::to_string(value);
}

}  // namespace

std::string EnumName(ScreenId value) {
    static constexpr std::array<std::string_view, 8> names{"BootIntro", "Loading", "Home",  "WorldMap",
                                                           "Challenges", "Shop",   "Options", "Combat"};
    return NameOf(static_cast<int>(value), names);
}

std::string EnumName(DialogId value) {
    // The order must follow DialogId exactly; a new member needs its name at the same position and
    // a larger array size.
    static constexpr std::array<std::string_view, 14> names{
        "None",          "Ok",     "OkCancel",       "Skills",      "LocationDetails", "ChallengeDetails", "Summary",
        "ChallengeSummary", "HelpTopic", "HelpTopicsList", "LockedLevel", "NotEnoughOrbs",   "Pause",            "Credits"};
    return NameOf(static_cast<int>(value), names);
}

std::string EnumName(GameMode value) {
    static constexpr std::array<std::string_view, 2> names{"Normal", "Elemental"};
    return NameOf(static_cast<int>(value), names);
}

}  // namespace gv
