#pragma once
// The guide's index: one row per help topic the player has already seen, each with
// its title and a Read button that opens the topic on top of the list. Coming back to
// the top, the list is rebuilt only when the language or the topics changed, and then
// keeps its scroll position.
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/BaseDialogView.h"
#include "ui/widgets/TmvButton.h"

namespace gv {

struct HelpTopicEntry;

class HelpTopicsDialogView final : public BaseDialogView {
public:
    static constexpr float BackButtonY = 65.f;

    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> listContent;
    // Engine template of one row: a TmvButton and at least one other text label.
    std::string rowTemplate;
    engine::Ref<TmvButton> btnBack;
    engine::Ref<engine::Text> titleText;  // optional heading
    float rowSpacing = 10.f;

    HelpTopicsDialogView();

    void RefreshTopicRows(bool preserveScroll);
    bool MatchesDisplayedState(const std::vector<HelpTopicEntry>& topics, LanguageType language) const;
    void OpenTopicDetail(int topicId);

    const std::vector<int>& ShownTopicIds() const { return _shownIds; }
    const std::vector<engine::Ref<engine::GameObject>>& Rows() const { return _rows; }

    void Awake() override;
    void OnReturnedToTop() override;

protected:
    void OnShow(const std::any& payload) override;

private:
    void ConfigureBackButton();
    void ConfigureRow(engine::GameObject* row, const HelpTopicEntry& topic, const std::string& readLabel);
    void LayoutRows();

    std::vector<engine::Ref<engine::GameObject>> _rows;
    std::vector<int> _shownIds;
    LanguageType _builtLanguage = LanguageType::English;
    bool _built = false;
};

}  // namespace gv
