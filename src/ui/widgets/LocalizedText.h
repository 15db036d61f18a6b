#pragma once
// Keeps the text label on its object showing prefix + the localised text of a key +
// suffix, and follows language changes while enabled.
#include <string>

#include "core/GameEvents.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace gv {

class LocalizedText : public engine::Component {
public:
    std::string localizationKey;
    bool singleLine = false;
    std::string prefix;
    std::string suffix;

    const std::string& Key() const { return localizationKey; }
    void SetKey(const std::string& key);
    void SetKey(const std::string& key, bool asSingleLine);
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLanguageChanged(const LanguageChangedEvent& e);

    engine::Ref<engine::Text> _label;
};

}  // namespace gv
