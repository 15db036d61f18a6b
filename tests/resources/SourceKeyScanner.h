#pragma once
// Finds the localisation keys that the game's sources name literally: keys
// handed to the localisation calls, literals given to variables and fields
// named for a text key, and literals returned by functions named ...Key.
// Sprite, sound, effect and preference keys are told apart by their names.
#include <string>
#include <vector>

namespace gv::test {

struct SourceKeyUse {
    std::string key;
    std::string where;  // file:line
};

class SourceKeyScanner {
public:
    // Every use in the .h/.cpp files under the folder (the engine layer
    // excluded: it shows no game text).
    static std::vector<SourceKeyUse> ScanTree(const std::string& srcRoot);
    // The uses in one file's text; `file` names it in the results.
    static std::vector<SourceKeyUse> ScanText(const std::string& text, const std::string& file);
};

}  // namespace gv::test
