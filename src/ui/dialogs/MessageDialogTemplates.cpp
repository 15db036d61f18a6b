// Templates of the five small message dialogs.
#include "engine/core/GameObject.h"
#include "ui/NineSliceDialogFrame.h"
#include "ui/dialogs/CreditsDialogView.h"
#include "ui/dialogs/DialogLayoutKit.h"
#include "ui/dialogs/DialogTemplates.h"
#include "ui/dialogs/LockedLevelDialogView.h"
#include "ui/dialogs/NotEnoughOrbsDialogView.h"
#include "ui/dialogs/OkCancelDialogView.h"
#include "ui/dialogs/OkDialogView.h"
#include "ui/dialogs/SkillsDialogTemplate.h"
#include "ui/widgets/StatsDisplayView.h"
#include "ui/UiVisualGuard.h"

namespace gv {
namespace {

using Kit = DialogLayoutKit;
// Shared by the paired buttons. Centred at -96 and 96 with a width of 170, they span -181 to -11
// and 11 to 181, which leaves a gap of 22 and a row 362 wide inside the 430 frame.
constexpr engine::Vec2 ButtonSize{170.f, 56.f};

}  // namespace

// The frame size and the message rectangle set here are the ones OkDialogView captures at its
// first show and returns to after a long text. The font size of 25 is only a starting value, since
// OnShow chooses another for each message.
void DialogTemplates::BuildOk(engine::GameObject& root) {
    const Kit::Shell shell = Kit::BuildShell(root, 430.f, 300.f);
    auto* view = root.AddComponent<OkDialogView>();
    view->dialogFrame = shell.frame;
    view->messageText = Kit::AddLabel(shell.content, "Message", {0.f, 34.f}, {350.f, 170.f}, 25);
    view->btnOk = Kit::AddButton(shell.content, "BtnOk", {0.f, 48.f}, {190.f, 58.f}, Kit::ButtonLook::Primary,
                                 Kit::BottomCentre);
}

// The message size of 26 equals the upper limit OkCancelDialogView sets for its best fit, so text
// starts at full size and shrinks only when it has to.
void DialogTemplates::BuildOkCancel(engine::GameObject& root) {
    const Kit::Shell shell = Kit::BuildShell(root, 430.f, 300.f);
    auto* view = root.AddComponent<OkCancelDialogView>();
    view->dialogFrame = shell.frame;
    view->messageText = Kit::AddLabel(shell.content, "Message", {0.f, 34.f}, {350.f, 170.f}, 26);
    view->btnOk = Kit::AddButton(shell.content, "BtnOk", {-96.f, 48.f}, ButtonSize, Kit::ButtonLook::Primary,
                                 Kit::BottomCentre);
    view->btnCancel = Kit::AddButton(shell.content, "BtnCancel", {96.f, 48.f}, ButtonSize, Kit::ButtonLook::Secondary,
                                     Kit::BottomCentre);
}

// The message is one fixed text, so its box is 120 high instead of the 170 used for the question
// dialog, in a frame 30 units lower. The view leaves the font size alone, so the 26 given here is
// the one shown.
void DialogTemplates::BuildNotEnoughOrbs(engine::GameObject& root) {
    const Kit::Shell shell = Kit::BuildShell(root, 430.f, 270.f);
    auto* view = root.AddComponent<NotEnoughOrbsDialogView>();
    view->dialogFrame = shell.frame;
    view->messageText = Kit::AddLabel(shell.content, "Message", {0.f, 34.f}, {350.f, 120.f}, 26);
    view->btnGetOrbs = Kit::AddButton(shell.content, "BtnGetOrbs", {-96.f, 48.f}, ButtonSize, Kit::ButtonLook::Primary,
                                      Kit::BottomCentre);
    view->btnBack = Kit::AddButton(shell.content, "BtnBack", {96.f, 48.f}, ButtonSize, Kit::ButtonLook::Secondary,
                                   Kit::BottomCentre);
}

void DialogTemplates::BuildCredits(engine::GameObject& root) {
    const Kit::Shell shell = Kit::BuildShell(root, 420.f, 440.f);
    auto* view = root.AddComponent<CreditsDialogView>();
    view->dialogFrame = shell.frame;
    engine::RectTransform* c = shell.content;
    // Offsets grow upwards, so the distance from the top is negated: a top of 26 becomes y = -26.
    // Anchor and pivot are both the top centre, which makes a line's lower edge its top plus its
    // height.
    auto line = [c](const char* name, float top, float height, int size, bool bold) {
        engine::Text* label = Kit::AddLabel(c, name, {0.f, -top}, {360.f, height}, size, engine::TextAnchor::MiddleCenter,
                                            Kit::TopCentre, Kit::TopCentre);
        label->bold = bold;
        return label;
    };
    view->titleText = line("Title", 26.f, 44.f, 32, true);
    // The title ends at 26 + 44 = 70, so the rule at 78 falls between it and the first header at
    // 96. The warm gold is thinned to an alpha of 0.4.
    Kit::AddDivider(c, "TitleRule", {0.f, -78.f}, 300.f, Kit::TopCentre)->color = UiVisualGuard::PaletteWarmGold.WithAlpha(0.4f);
    // The two header and name pairs share one rhythm: a header of 28 starting at 96 ends at 124,
    // its name starts at 126, and the second pair repeats this 82 units lower, at 178 and 208.
    // Moving one line means moving its partner too.
    view->devHeaderText = line("DevHeader", 96.f, 28.f, 19, false);
    view->devNameText = line("DevName", 126.f, 34.f, 25, true);
    view->artHeaderText = line("ArtHeader", 178.f, 28.f, 19, false);
    view->artNameText = line("ArtName", 208.f, 34.f, 25, true);
    view->versionText = line("Version", 268.f, 28.f, 21, false);
    view->btnBack = Kit::AddButton(c, "BtnBack", {0.f, 48.f}, {190.f, 58.f}, Kit::ButtonLook::Secondary,
                                   Kit::BottomCentre);
}

// The font size of 24 stays in force, as LockedLevelDialogView sets the colour, wrapping and
// alignment of the message but not its size. The display built here is the one that view refreshes
// on each show.
void DialogTemplates::BuildLockedLevel(engine::GameObject& root) {
    const Kit::Shell shell = Kit::BuildShell(root, 430.f, 320.f);
    auto* view = root.AddComponent<LockedLevelDialogView>();
    view->dialogFrame = shell.frame;
    // The ledger stands at the top of the screen, where the shop and the skills book show it.
    view->statsDisplay = SkillsDialogTemplate::BuildStatsDisplay(shell.root);
    view->messageText = Kit::AddLabel(shell.content, "Message", {0.f, 40.f}, {350.f, 170.f}, 24);
    view->btnUnlock = Kit::AddButton(shell.content, "BtnUnlock", {-96.f, 48.f}, ButtonSize, Kit::ButtonLook::Primary,
                                     Kit::BottomCentre);
    view->btnBack = Kit::AddButton(shell.content, "BtnBack", {96.f, 48.f}, ButtonSize, Kit::ButtonLook::Secondary,
                                   Kit::BottomCentre);
}

}  // namespace gv
