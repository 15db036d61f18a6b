#pragma once
// A single-line text entry: focus on selection, typed text inserted at the caret up
// to a limit counted in characters (code points), Backspace/Delete/arrows/Home/End,
// Return ends the edit. The placeholder shows while the text is empty.
#include <string>

#include "engine/core/Multicast.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Selectable, public IUpdateSelectedHandler, public IPointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    Ref<RectTransform> caret;  // a thin graphic moved to the caret while focused
    int characterLimit = 0;    // 0: no limit
    Multicast<const std::string&> onValueChanged;
    Multicast<const std::string&> onEndEdit;

    const std::string& text() const { return _text; }
    void SetText(const std::string& value) { Set(value, true); }
    void SetTextWithoutNotify(const std::string& value) { Set(value, false); }
    int caretPosition() const { return _caret; }
    void SetCaretPosition(int index);
    bool isFocused() const { return _focused; }

    void ActivateInputField();
    void DeactivateInputField();

    void OnSelect() override;
    void OnDeselect() override;
    void OnPointerClick(PointerEventData& e) override;
    void OnUpdateSelected() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Set(const std::string& value, bool notify);
    void Insert(std::string_view typed);
    void UpdateVisuals();
    int Length() const;

    std::string _text;
    int _caret = 0;  // code points before the caret
    bool _focused = false;
};

}  // namespace engine
