#pragma once
// Base of the interactive widgets: interactable (also through canvas groups), a
// colour tint on its target graphic per state, and selection on press.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // defaults to a graphic on the same object

    bool interactable() const { return _interactable; }
    void SetInteractable(bool on);
    // Interactable itself and allowed by every canvas group above.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }
    bool IsHighlighted() const { return _hovered; }
    void Select();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect() override { _selected = true; RefreshState(); }
    void OnDeselect() override { _selected = false; RefreshState(); }

protected:
    void RefreshState();

private:
    bool _interactable = true;
    bool _pressed = false, _hovered = false, _selected = false;
};

}  // namespace engine
