#pragma once
// Finds the sprite keys, sound clip ids and font names that the game's
// sources name literally: literals handed to the sprite catalog and sprite
// lookups, to the audio calls, clip tables named for music, loops or clips,
// and the font names. A literal joined to another text with '+' is a prefix
// or suffix, not a key, and is left out.
#include <string>
#include <vector>

namespace gv::test {

struct AssetKeyUse {
    std::string key;
    std::string where;  // file:line
};

struct AssetKeyUses {
    std::vector<AssetKeyUse> sprites;
    std::vector<AssetKeyUse> clips;
    std::vector<AssetKeyUse> fonts;
};

class AssetKeyScanner {
public:
    // Every use in the .h/.cpp files under the folder, the engine layer excluded.
    static AssetKeyUses ScanTree(const std::string& srcRoot);
    static AssetKeyUses ScanText(const std::string& text, const std::string& file);
};

}  // namespace gv::test
