#pragma once
// A selectable that raises onClick when a press is released over it.
#include "engine/core/Multicast.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Multicast<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
