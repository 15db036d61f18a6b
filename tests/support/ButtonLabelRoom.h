#pragma once
// How wide a button's label may run: over the button's art, short of its rounded ends.
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/widgets/TmvButton.h"

namespace gv::test {

// The room of a label that is a button's own (its width less 8), else 0.
inline float ButtonLabelRoom(engine::Text& label) {
    const engine::GameObject* parent = label.GetGameObject()->Parent();
    const TmvButton* button = parent != nullptr ? parent->GetComponent<TmvButton>() : nullptr;
    if (button == nullptr || button->Label() != &label) return 0.f;
    return engine::RectTransform::Of(parent)->rect().width - 8.f;
}

}  // namespace gv::test
