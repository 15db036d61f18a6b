#include "engine/render/Renderer.h"

#include <set>

#include "engine/platform/EngineLog.h"
#include "engine/render/SortingLayers.h"

namespace engine {

void Renderer::SetSortingLayerName(std::string_view name) {
    const int value = SortingLayers::ValueOf(name);
    if (value < 0) {
        static std::set<std::string, std::less<>> warned;
        if (warned.insert(std::string(name)).second)
            EngineLog::Warn("Render", "unknown sorting layer '" + std::string(name) + "', using Default");
        _sortingLayerName = "Default";
        _sortingLayerValue = 0;
        return;
    }
    _sortingLayerName = std::string(name);
    _sortingLayerValue = value;
}

DrawState Renderer::BaseState() const {
    DrawState state;
    state.material = EffectiveMaterial();
    state.block = _block.IsEmpty() ? nullptr : &_block;
    state.sortingLayerValue = _sortingLayerValue;
    state.sortingOrder = sortingOrder;
    state.lit = SortingLayers::IsLit(_sortingLayerValue);
    return state;
}

}  // namespace engine
