#pragma once
// The sorting layers, back to front, and which of them the 2D lights modulate.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
public:
    // "Default", then the game's layers from the back: Background, GroundEffects,
    // Entities, PreEffects, Effects, WorldOverlay, HUD, Dialog.
    static const std::vector<std::string>& Names();
    // Position back to front; an unknown name answers -1.
    static int ValueOf(std::string_view name);
    static bool IsLit(int value);
    static void SetLit(std::string_view name, bool lit);
    static void ResetForTests();
};

}  // namespace engine
