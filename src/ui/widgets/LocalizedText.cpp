/*
 * Rebuilds a label's text from its key when the key is set, the language changes or the component
 * is enabled. Refresh does all the writing, so code that changes prefix or suffix directly has to
 * call it.
 */
#include "ui/widgets/LocalizedText.h"

#include "core/GameEventBus.h"
#include "core/ILocalizationService.h"
#include "core/ServiceLocator.h"
#include "engine/core/GameObject.h"

namespace gv {

void LocalizedText::SetKey(const std::string& key) {
    localizationKey = key;
    Refresh();
}

void LocalizedText::SetKey(const std::string& key, bool asSingleLine) {
    localizationKey = key;
    singleLine = asSingleLine;
    Refresh();
}

void LocalizedText::Refresh() {
    // Finds the label here too, since SetKey may be called before Awake.
    if (_label == nullptr) _label = GetComponent<engine::Text>();
    engine::Text* label = _label.Get();
    // An empty key leaves the label's present text untouched.
    if (label == nullptr || localizationKey.empty()) return;
    // Without a localization service the key itself is shown.
    std::string text = localizationKey;
    if (auto* localization = ServiceLocator::TryGet<ILocalizationService>())
        text = singleLine ? localization->GetSingleLine(localizationKey) : localization->Get(localizationKey);
    label->text = prefix + text + suffix;
}

void LocalizedText::Awake() { _label = GetComponent<engine::Text>(); }

void LocalizedText::OnEnable() {
    GameEventBus::Subscribe(MakeHandler(this, &LocalizedText::OnLanguageChanged));
    Refresh();
}

void LocalizedText::OnDisable() { GameEventBus::Unsubscribe(MakeHandler(this, &LocalizedText::OnLanguageChanged)); }

void LocalizedText::OnLanguageChanged(const LanguageChangedEvent&) { Refresh(); }

}  // namespace gv
