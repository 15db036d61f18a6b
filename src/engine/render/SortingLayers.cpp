#include "engine/render/SortingLayers.h"

#include <array>

namespace engine {

namespace {
const std::vector<std::string> kNames = {"Default",    "Background",   "GroundEffects", "Entities", "PreEffects",
                                         "Effects",    "WorldOverlay", "HUD",           "Dialog"};
// The world's ground and bodies take the light; glows, overlays and UI keep their own colour.
constexpr std::array<bool, 9> kDefaultLit = {true, true, true, true, true, false, false, false, false};
std::array<bool, 9> g_lit = kDefaultLit;
}  // namespace

const std::vector<std::string>& SortingLayers::Names() { return kNames; }

int SortingLayers::ValueOf(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<int>(i);
    return -1;
}

bool SortingLayers::IsLit(int value) {
    return value >= 0 && value < static_cast<int>(g_lit.size()) && g_lit[static_cast<size_t>(value)];
}

void SortingLayers::SetLit(std::string_view name, bool lit) {
    const int v = ValueOf(name);
    if (v >= 0) g_lit[static_cast<size_t>(v)] = lit;
}

void SortingLayers::ResetForTests() { g_lit = kDefaultLit; }

}  // namespace engine
