/*
 * Lists the browsable help topics as rows with a Read button, each opening its topic in a dialog
 * of its own. OnShow rebuilds the list from the top, while OnReturnedToTop rebuilds it only if the
 * topics or the language changed, and then keeps the scroll position. _shownIds, _rows and
 * _builtLanguage record what was last built; the two lists grow together, which
 * MatchesDisplayedState relies on.
 */
#include "ui/dialogs/HelpTopicsDialogView.h"

#include <algorithm>

#include "core/GameConstants.h"
#include "core/IHelpTriggerService.h"
#include "core/ILocalizationService.h"
#include "core/ServiceLocator.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "services/HelpTopicDatabaseSO.h"
#include "ui/DialogPayloads.h"
#include "ui/ModalStackManager.h"
#include "ui/UiVisualGuard.h"
#include "ui/dialogs/HelpTopicLayout.h"

namespace gv {

HelpTopicsDialogView::HelpTopicsDialogView() {
    // A starting capacity, not a limit: longer lists still grow.
    _rows.reserve(14);
    _shownIds.reserve(14);
}

void HelpTopicsDialogView::Awake() {
    if (TmvButton* back = btnBack.Get()) back->SetOnClick([this] { CloseSelf(); });
}

void HelpTopicsDialogView::OnShow(const std::any&) {
    ConfigureBackButton();
    if (engine::Text* title = titleText.Get()) title->text = ResolveLocalized("", "help");
    RefreshTopicRows(false);
}

// When nothing changed the rows are left alone, so the player finds the list where it was.
void HelpTopicsDialogView::OnReturnedToTop() { RefreshTopicRows(true); }

void HelpTopicsDialogView::ConfigureBackButton() {
    TmvButton* back = btnBack.Get();
    if (back == nullptr) return;
    back->SetText(ResolveLocalized("", "back"));
    const engine::Image* background = back->BackgroundImage();
    const bool sword = background == nullptr || !UiVisualGuard::HasBorder(background->sprite.get());
    back->ConfigureTextLayout(sword ? TmvButton::ButtonLayoutStyle::StandardSword
                                    : TmvButton::ButtonLayoutStyle::Symmetric,
                              TmvButton::ButtonTextAlign::Center, 0.f, true, 14.f, back->MaxFontSize());
    // The fallback is the shift of a 340 wide button: 340 x 15 / 256 = 19.921875.
    if (auto* rt = engine::RectTransform::Of(back->GetGameObject()))
        rt->SetAnchoredPosition({HelpTopicLayout::ButtonX(sword, rt->Size().x, 19.921875f), BackButtonY});
}

// Compares ids, their order and the language, not the texts. Entries with id 0 are skipped just as
// in the build: topics 1, 0, 2 match shown ids 1, 2.
bool HelpTopicsDialogView::MatchesDisplayedState(const std::vector<HelpTopicEntry>& topics,
                                                 LanguageType language) const {
    if (!_built || language != _builtLanguage) return false;
    size_t i = 0;
    for (const HelpTopicEntry& topic : topics) {
        if (topic.id == 0) continue;  // an empty entry
        if (i >= _shownIds.size() || _shownIds[i] != topic.id) return false;
        ++i;
    }
    // The loop catches new or reordered topics; this line catches topics that dropped off the end.
    return i == _shownIds.size() && _rows.size() == _shownIds.size();
}

// Replaces all rows with fresh ones. If the template, the content rect or the help service is
// missing, it returns before touching the rows already there.
void HelpTopicsDialogView::RefreshTopicRows(bool preserveScroll) {
    engine::RectTransform* content = listContent.Get();
    auto* help = ServiceLocator::TryGet<IHelpTriggerService>();
    if (rowTemplate.empty() || !engine::Templates::Has(rowTemplate) || content == nullptr || help == nullptr) return;
    auto* localization = ServiceLocator::TryGet<ILocalizationService>();
    const std::vector<HelpTopicEntry> topics = help->GetAllBrowsableTopics();
    const LanguageType language = localization != nullptr ? localization->CurrentLanguage() : LanguageType::English;

    float position = 1.f;
    if (preserveScroll) {
        if (MatchesDisplayedState(topics, language)) return;
        // Read before the old rows go, because the position is relative to the content's height.
        // Without preserveScroll it stays at 1, the top.
        if (engine::ScrollRect* scroll = scrollRect.Get()) position = scroll->verticalNormalizedPosition();
    }
    for (const engine::Ref<engine::GameObject>& row : _rows)
        if (engine::GameObject* go = row.Get()) {
            go->SetActive(false);  // gone from the layout now; destroyed at the end of the frame
            engine::Destroy(go);
        }
    _rows.clear();
    _shownIds.clear();

    const std::string readLabel = localization != nullptr ? localization->Get("Read") : "Read";
    for (const HelpTopicEntry& topic : topics) {
        if (topic.id == 0) continue;
        _shownIds.push_back(topic.id);
        engine::GameObject* row = engine::Instantiate(rowTemplate, content->GetGameObject());
        if (row == nullptr) {
            // Takes the id back when no row could be made, so ids and rows keep the same length.
            _shownIds.pop_back();
            continue;
        }
        row->SetName("HelpRow_" + std::to_string(topic.id));
        row->SetActive(true);
        ConfigureRow(row, topic, readLabel);
        _rows.emplace_back(row);
    }
    _builtLanguage = language;
    _built = true;
    // The content needs its new height before the scroll position is applied, since that position
    // is a fraction of the scrollable height.
    LayoutRows();
    if (engine::ScrollRect* scroll = scrollRect.Get()) {
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(std::clamp(position, 0.f, 1.f));
    }
}

// Sets up the row's button, then treats the first text that is not the button's own label as the
// topic's title. Further texts keep what the template gave them.
void HelpTopicsDialogView::ConfigureRow(engine::GameObject* row, const HelpTopicEntry& topic,
                                        const std::string& readLabel) {
    TmvButton* button = row->GetComponentInChildren<TmvButton>(true);
    const engine::Text* buttonLabel = nullptr;
    if (button != nullptr) {
        button->SetLabelColorStyle(TmvButton::LabelColorStyle::Gold);
        button->ConfigureTextLayout(TmvButton::ButtonLayoutStyle::Symmetric, TmvButton::ButtonTextAlign::Center, 0.f,
                                    true, 14.f, button->MaxFontSize());
        button->SetText(readLabel);
        // The click handler keeps a copy of the id, because topic refers to a list that is gone
        // once RefreshTopicRows returns.
        const int id = topic.id;
        button->SetOnClick([this, id] { OpenTopicDetail(id); });
        buttonLabel = button->Label();
    }
    for (engine::Text* label : row->GetComponentsInChildren<engine::Text>(true)) {
        if (label == buttonLabel) continue;
        label->color = GameConstants::ColorGold;
        label->wrap = true;
        label->alignment = engine::TextAnchor::MiddleLeft;
        auto* localization = ServiceLocator::TryGet<ILocalizationService>();
        // Without a localization service the raw key is shown.
        label->text = localization != nullptr ? localization->GetSingleLine(topic.topicKey) : topic.topicKey;
        break;
    }
}

// Stacks the rows downwards from the content's top edge. With rows 60 high and a spacing of 10,
// two rows sit at 0 and -70 and the content becomes 130 high; an empty list gives 0.
void HelpTopicsDialogView::LayoutRows() {
    engine::RectTransform* content = listContent.Get();
    if (content == nullptr) return;
    float y = 0.f;
    for (const engine::Ref<engine::GameObject>& row : _rows) {
        auto* rt = engine::RectTransform::Of(row.Get());
        if (rt == nullptr) continue;
        // The spacing goes before a row, not after it, so none is left under the last one.
        if (y > 0.f) y += rowSpacing;
        rt->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
        rt->SetPivot({0.5f, 1.f});
        rt->SetAnchoredPosition({0.f, -y});
        y += rt->sizeDelta().y;
    }
    content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, y);
}

// Opens the topic through the modal stack that owns this list and does nothing without an owner.
// The topic is not marked as seen here; the topic's dialog does that once it has found the entry.
void HelpTopicsDialogView::OpenTopicDetail(int topicId) {
    ModalStackManager* owner = ModalOwner();
    if (owner == nullptr) return;
    owner->OpenDialog(DialogId::HelpTopic, HelpTopicPayload{.TopicId = topicId, .PauseCombat = true, .OnDismiss = {}});
}

}  // namespace gv
