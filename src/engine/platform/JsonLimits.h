#pragma once
// How deeply JSON from outside may nest. Real files nest a handful of levels;
// printing, copying and comparing documents recurse, so text that nests deeper than
// this is refused before it is parsed, by every reader of the game.
#include <string_view>

namespace engine {

inline constexpr int JsonMaxNesting = 64;

// True when the text opens more than JsonMaxNesting arrays/objects inside each other
// (brackets inside strings do not count). Reads the text once, keeps no state.
bool JsonNestsTooDeeply(std::string_view text);

} // namespace engine
