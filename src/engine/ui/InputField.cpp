/*
 * Keeps UTF-8 text and a caret counted in code points, and mirrors both into the label,
 * placeholder and caret objects. Selection or a click starts an edit; Return, deselection or
 * disabling ends it. While focused, OnUpdateSelected applies the keys, then the typed text, and
 * refreshes the visuals. Any byte position in the text must come from Utf8::ByteOffset, never from
 * the caret directly.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/platform/Utf8.h"

namespace engine {

int InputField::Length() const { return static_cast<int>(Utf8::CodePointCount(_text)); }

void InputField::SetCaretPosition(int index) { _caret = std::clamp(index, 0, Length()); }

void InputField::Set(const std::string& value, bool notify) {
    std::string clean;
    size_t at = 0;
    int count = 0;
    while (at < value.size() && (characterLimit <= 0 || count < characterLimit)) {
        const char32_t cp = Utf8::DecodeAt(value, at);
        // Dropped line breaks do not count towards the limit.
        if (cp == U'\n' || cp == U'\r') continue;  // single line
        Utf8::Append(clean, cp);
        ++count;
    }
    const bool changed = clean != _text;
    _text = std::move(clean);
    // A shorter text must not leave the caret past its end, where later byte offsets would be
    // wrong.
    _caret = std::min(_caret, Length());
    if (!_focused) _caret = Length();
    UpdateVisuals();
    if (changed && notify) onValueChanged.Raise(_text);
}

void InputField::ActivateInputField() {
    // Returning when already focused keeps a second click from throwing the caret to the end.
    if (_focused || !IsInteractable()) return;
    _focused = true;
    _caret = Length();
    UpdateVisuals();
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the event, so a listener that deactivates the field again does not raise
    // onEndEdit twice.
    _focused = false;
    UpdateVisuals();
    onEndEdit.Raise(_text);
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
    Selectable::OnDeselect();
}

// Return ends the edit without touching the selection here, so a click can start it again.
void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Insert(std::string_view typed) {
    std::string add;
    // With a limit of 10 and 8 characters present, typing "abc" adds only "ab". If the limit was
    // lowered below the length, room is negative and nothing is added.
    int room = characterLimit > 0 ? characterLimit - Length() : 1 << 30;
    size_t at = 0;
    while (at < typed.size() && room > 0) {
        const char32_t cp = Utf8::DecodeAt(typed, at);
        if (cp < 0x20 || cp == 0x7F) continue;  // control characters (and newlines) are not text here
        Utf8::Append(add, cp);
        --room;
    }
    if (add.empty()) return;
    const size_t byte = Utf8::ByteOffset(_text, static_cast<size_t>(_caret));
    _text.insert(byte, add);
    _caret += static_cast<int>(Utf8::CodePointCount(add));
    onValueChanged.Raise(_text);
}

void InputField::OnUpdateSelected() {
    if (!_focused) return;
    const std::string before = _text;
    if (Input::GetKeyDown(KeyCode::Backspace) && _caret > 0) {
        // Erases the bytes of one code point: in "né" with the caret at 2 the range is 1 to 3, two
        // bytes.
        const size_t from = Utf8::ByteOffset(_text, static_cast<size_t>(_caret - 1));
        const size_t to = Utf8::ByteOffset(_text, static_cast<size_t>(_caret));
        _text.erase(from, to - from);
        --_caret;
    }
    if (Input::GetKeyDown(KeyCode::Delete) && _caret < Length()) {
        const size_t from = Utf8::ByteOffset(_text, static_cast<size_t>(_caret));
        const size_t to = Utf8::ByteOffset(_text, static_cast<size_t>(_caret + 1));
        _text.erase(from, to - from);
    }
    if (Input::GetKeyDown(KeyCode::LeftArrow)) SetCaretPosition(_caret - 1);
    if (Input::GetKeyDown(KeyCode::RightArrow)) SetCaretPosition(_caret + 1);
    if (Input::GetKeyDown(KeyCode::Home)) SetCaretPosition(0);
    if (Input::GetKeyDown(KeyCode::End)) SetCaretPosition(Length());
    if (_text != before) onValueChanged.Raise(_text);
    // Backspace and Return may also arrive as typed characters; Insert drops them as control
    // codes.
    Insert(Input::InputString());
    UpdateVisuals();
    // Handled last, so text typed in the same frame is part of what onEndEdit reports.
    if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void InputField::LateUpdate() { UpdateVisuals(); }

void InputField::UpdateVisuals() {
    if (Text* t = textComponent.Get()) t->text = _text;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(_text.empty());
    RectTransform* c = caret.Get();
    if (c == nullptr) return;
    c->GetGameObject()->SetActive(_focused);
    Text* t = textComponent.Get();
    if (!_focused || t == nullptr) return;
    RectTransform* tr = t->rectTransform();
    RectTransform* cp = RectTransform::Of(c->GetGameObject()->Parent());
    if (tr == nullptr || cp == nullptr) return;
    // Caret x in the text's space, carried into the caret's parent space.
    const float x = t->CharacterX(static_cast<size_t>(_caret));
    // The label and the caret's parent may have different spaces, so the point travels through
    // world space.
    const Vec3 world = tr->TransformPoint({x, tr->rect().Center().y, 0.f});
    const Vec2 local = cp->WorldToLocalPoint(world.XY());
    const Rect pr = cp->rect();
    c->SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
    // Offsets count from the parent's left-middle anchor: with pr.x = -100 and local.x = -80 the
    // caret sits at 20.
    c->SetAnchoredPosition({local.x - pr.x, local.y - pr.Center().y});
}

}  // namespace engine
