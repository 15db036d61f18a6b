// Templates of the help topic card, the guide's index and its row, and the skills dialog.
#include "core/ServiceLocator.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "ui/NineSliceDialogFrame.h"
#include "ui/UiVisualGuard.h"
#include "ui/dialogs/DialogLayoutKit.h"
#include "ui/dialogs/DialogTemplates.h"
#include "ui/dialogs/HelpTopicDialogView.h"
#include "ui/dialogs/HelpTopicsDialogView.h"
#include "ui/dialogs/SkillsDialogTemplate.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv {
namespace {

using Kit = DialogLayoutKit;
using L = HelpTopicLayout;
// Shared by the list and its rows: a row is 392 - 12 = 380 wide, which leaves a little room inside
// the viewport.
constexpr float ListWidth = 392.f;
constexpr float RowHeight = 62.f;

// Lets the builders work on a bare object as well as on one that already has a rect.
engine::RectTransform* RootRect(engine::GameObject& root) {
    engine::RectTransform* rt = engine::RectTransform::Of(&root);
    if (rt == nullptr) rt = root.AddComponent<engine::RectTransform>();
    return rt;
}

}  // namespace

// Builds the card for one help topic. The shell comes first because it supplies the frame and the
// content rect that the rest hangs under, and each part the view needs is handed to it through its
// fields.
void DialogTemplates::BuildHelpTopic(engine::GameObject& root) {
    const Kit::Shell shell = Kit::BuildShell(root, L::Width, L::MinHeight);
    auto* view = root.AddComponent<HelpTopicDialogView>();
    view->dialogFrame = shell.frame;
    engine::RectTransform* c = shell.content;
    engine::Text* title = Kit::AddLabel(c, "Title", {0.f, -L::TopMargin}, {L::LineWidth, 38.f}, L::TitleFontSize,
                                        engine::TextAnchor::UpperCenter, Kit::TopCentre, Kit::TopCentre);
    title->bold = true;
    view->titleText = title;

    engine::RectTransform* preview =
        Kit::Place(c, "PreviewContainer", {0.f, -80.f}, L::BackdropSize, Kit::TopCentre, Kit::TopCentre);
    view->previewContainer = preview;
    // Created before the picture at the same centre, so it is the earlier sibling and lies behind
    // it.
    view->gestureBackdropImage = Kit::AddImage(preview, "GestureBackdrop", {0.f, 0.f}, L::BackdropSize);
    engine::Image* picture = Kit::AddImage(preview, "PreviewImage", {0.f, 0.f}, {256.f, 256.f});
    view->previewImage = picture;
    // The animator sits on the picture's own object and draws its frames into that same image. It
    // does not start merely by being enabled; it has to be told to play.
    auto* animator = picture->GetGameObject()->AddComponent<SpriteSheetAnimator>();
    animator->uiImage = picture;
    animator->playWhenEnabled = false;
    animator->useUnscaledTime = true;  // the card may sit over a paused battle
    view->previewAnimator = animator;

    view->descriptionText = Kit::AddLabel(c, "Description", {0.f, -100.f}, {L::LineWidth, 120.f},
                                          L::DescriptionFontSize, engine::TextAnchor::UpperLeft, Kit::TopCentre,
                                          Kit::TopCentre);
    view->btnOk = Kit::AddButton(c, "BtnOk", {0.f, L::OkButtonY}, {190.f, 58.f}, Kit::ButtonLook::Primary,
                                 Kit::BottomCentre);
}

// Builds the guide's index without any rows: the view gets the row template's name and the empty
// ListContent. Positions run down from the top edge: the title covers 26 to 70, the rule sits at
// 78 and the list covers 92 to 522.
void DialogTemplates::BuildHelpTopicsList(engine::GameObject& root) {
    const Kit::Shell shell = Kit::BuildShell(root, 456.f, 640.f);
    auto* view = root.AddComponent<HelpTopicsDialogView>();
    view->dialogFrame = shell.frame;
    view->rowTemplate = HelpTopicRowTemplate;
    engine::RectTransform* c = shell.content;
    engine::Text* title = Kit::AddLabel(c, "Title", {0.f, -26.f}, {360.f, 44.f}, 32, engine::TextAnchor::MiddleCenter,
                                        Kit::TopCentre, Kit::TopCentre);
    title->bold = true;
    view->titleText = title;
    Kit::AddDivider(c, "TitleRule", {0.f, -78.f}, 300.f, Kit::TopCentre)->color =
        UiVisualGuard::PaletteWarmGold.WithAlpha(0.4f);

    engine::RectTransform* viewport =
        Kit::Place(c, "TopicScroll", {0.f, -92.f}, {ListWidth, 430.f}, Kit::TopCentre, Kit::TopCentre);
    // An all but invisible image that gives the scroll area something to hit. The row plates
    // ignore the pointer, so a drag that starts on a plate or in a gap between rows lands here.
    auto* catcher = viewport->GetGameObject()->AddComponent<engine::Image>();
    catcher->color = engine::Color(0.f, 0.f, 0.f, 0.001f);
    viewport->GetGameObject()->AddComponent<engine::RectMask2D>();
    engine::RectTransform* list = engine::CreateUiObject("ListContent", viewport);
    // Anchored to the viewport's top edge with the pivot at the top, so added height grows
    // downwards. The width follows the viewport, while the height starts at 0 and must be set once
    // rows are added.
    list->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    list->SetPivot({0.5f, 1.f});
    list->SetSizeDelta({0.f, 0.f});
    list->SetAnchoredPosition({0.f, 0.f});
    auto* scroll = viewport->GetGameObject()->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->viewport = viewport;
    scroll->content = list;
    scroll->scrollSensitivity = 24.f;
    view->scrollRect = scroll;
    view->listContent = list;

    view->btnBack = Kit::AddButton(c, "BtnBack", {0.f, HelpTopicsDialogView::BackButtonY}, {190.f, 58.f},
                                   Kit::ButtonLook::Secondary, Kit::BottomCentre);
}

void DialogTemplates::BuildHelpTopicRow(engine::GameObject& root) {
    engine::RectTransform* row = RootRect(root);
    row->SetSizeDelta({ListWidth - 12.f, RowHeight});
    const SpriteRegistrySO* registry = ServiceLocator::TryGet<SpriteRegistrySO>();
    auto* plate = root.AddComponent<engine::Image>();
    // Leaves pointer hits to the list's catcher, so the plate does not get in the way of
    // scrolling.
    plate->raycastTarget = false;
    plate->sprite = UiVisualGuard::TryResolveSprite(registry, {"ui_ledger_pill_9slice"});
    // Art from the registry is shown in its own colours, hence white. If none is found, the
    // generated plaque takes its place and gets its colour from the tint. The slicing below
    // applies to both.
    if (plate->sprite) {
        plate->color = engine::Color::White();
    } else {
        plate->sprite = UiVisualGuard::GetOrCreateRoundedPlaqueSprite();
        plate->color = UiVisualGuard::PaletteSlateDark;
    }
    UiVisualGuard::EnforceSlicedPanel(plate);

    // Starts 16 from the left edge and is 230 wide, so it ends at 246 of the row's 380 and leaves
    // the right side to the button.
    engine::Text* title = Kit::AddLabel(row, "TopicTitle", {16.f, 0.f}, {230.f, RowHeight - 8.f}, 21,
                                        engine::TextAnchor::MiddleLeft, {0.f, 0.5f}, {0.f, 0.5f});
    // A long topic title shrinks from 21 down to 14 at the smallest, so the row can keep its fixed
    // height.
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = 14;
    title->resizeTextMaxSize = 21;
    // A plain button: the round book badge stretched to a pill squashes it, and the label
    // spilled over its rim.
    Kit::AddButton(row, "BtnRead", {-70.f, 0.f}, {116.f, 46.f}, Kit::ButtonLook::Secondary, {1.f, 0.5f});
}

// Only makes the root fill its parent; the whole tree below it comes from SkillsDialogTemplate,
// without the shell used by the two help dialogs above.
void DialogTemplates::BuildSkills(engine::GameObject& root) {
    engine::RectTransform* rt = RootRect(root);
    rt->Stretch();
    SkillsDialogTemplate::Build(rt);
}

}  // namespace gv
