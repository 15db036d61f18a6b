/*
 * Pointer and selection handlers only record flags, and RefreshState derives the tint from them
 * and from interactivity. Because the tint is recomputed from scratch each time, the handlers
 * needn't know about each other's state.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
    _interactable = on;
    // Drops a press in progress, so the widget doesn't come back looking pressed when it is
    // enabled again.
    if (!on) _pressed = false;
    RefreshState();
}

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::IsInteractable(GetGameObject()); }

void Selectable::Select() {
    if (EventSystem* es = EventSystem::Current(); es && IsInteractable()) es->SetSelectedGameObject(GetGameObject());
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { RefreshState(); }

void Selectable::OnDisable() {
    // Pointer state is forgotten and the graphic gets a neutral tint; the selected flag is kept.
    _pressed = _hovered = false;
    if (Graphic* g = targetGraphic.Get()) g->SetStateTint(Color::White());
}

// Groups above can change interactivity without telling us.
void Selectable::Update() { RefreshState(); }

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    _pressed = true;
    Select();
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared even when not interactable, unlike the press, so a press can't stay stuck.
    _pressed = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _hovered = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _hovered = false;
    RefreshState();
}

void Selectable::RefreshState() {
    Graphic* g = targetGraphic.Get();
    if (g == nullptr || transition != Transition::ColorTint) return;
    Color tint = colors.normalColor;
    // The order sets priority: disabled hides everything, and a pressed widget under the pointer
    // shows pressed, not highlighted.
    if (!IsInteractable()) tint = colors.disabledColor;
    else if (_pressed) tint = colors.pressedColor;
    else if (_hovered) tint = colors.highlightedColor;
    else if (_selected) tint = colors.selectedColor;
    g->SetStateTint(tint);
}

}  // namespace engine
