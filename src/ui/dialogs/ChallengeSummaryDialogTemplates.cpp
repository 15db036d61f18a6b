// Template of the trial result card.
#include "engine/core/GameObject.h"
#include "ui/NineSliceDialogFrame.h"
#include "ui/UiVisualGuard.h"
#include "ui/dialogs/ChallengeSummaryDialogView.h"
#include "ui/dialogs/DialogLayoutKit.h"
#include "ui/dialogs/DialogTemplates.h"

namespace gv {
namespace {

using Kit = DialogLayoutKit;
// Row anchors at mid height: labels hold to the left edge of a row and values to the right.
constexpr engine::Vec2 Left{0.f, 0.5f};
constexpr engine::Vec2 Right{1.f, 0.5f};

}  // namespace

// Builds the card's widgets and hands each one to the view, which finds them through these
// references and not by name. Most texts stay unset here because the view writes them in OnShow,
// so a widget added here also needs a field and a line there.
void DialogTemplates::BuildChallengeSummary(engine::GameObject& root) {
    const Kit::Shell shell = Kit::BuildShell(root, 440.f, 640.f);
    auto* view = root.AddComponent<ChallengeSummaryDialogView>();
    view->dialogFrame = shell.frame;
    engine::RectTransform* c = shell.content;

    engine::Image* banner = Kit::AddImage(c, "WaveBanner", {0.f, -54.f}, {330.f, 66.f},
                                          UiVisualGuard::GetOrCreateRoundedPlaqueSprite(), Kit::TopCentre);
    banner->preserveAspect = false;
    banner->color = UiVisualGuard::PaletteInkDark;
    UiVisualGuard::EnforceSlicedPanel(banner);
    // The label has to remain a direct child of the banner image: the view reaches the banner
    // through this text's parent.
    view->waveNumberBannerText = Kit::AddLabel(engine::RectTransform::Of(banner->GetGameObject()), "WaveNumber", {0.f, 0.f},
                                               {300.f, 50.f}, 32);
    view->waveNumberBannerText->bold = true;
    view->summaryLabelText = Kit::AddLabel(c, "SummaryLabel", {0.f, -116.f}, {360.f, 30.f}, 22,
                                           engine::TextAnchor::MiddleCenter, Kit::TopCentre);
    Kit::AddDivider(c, "Divider", {0.f, -136.f}, 360.f, Kit::TopCentre)->color = UiVisualGuard::PaletteWarmGold.WithAlpha(0.6f);
    struct RowSpec {
        const char* name;
        engine::Ref<engine::Text>* label;
        engine::Ref<engine::Text>* value;
    };
    // The table holds the addresses of the view's fields, so the loop below can assign the
    // references through them. A new row needs only a new entry here, plus room above the medal.
    const RowSpec rows[] = {{"MonstersKilled", &view->monstersKilledLabelText, &view->monstersKilledValueText},
                            {"OrbsSpent", &view->orbsSpentLabelText, &view->orbsSpentValueText},
                            {"OrbsFound", &view->orbsFoundLabelText, &view->orbsFoundValueText}};
    float y = -162.f;
    for (const RowSpec& spec : rows) {
        engine::RectTransform* row = Kit::Place(c, std::string(spec.name) + "Row", {0.f, y}, {360.f, 34.f}, Kit::TopCentre);
        *spec.label = Kit::AddLabel(row, "Label", {0.f, 0.f}, {240.f, 32.f}, 21, engine::TextAnchor::MiddleLeft, Left, Left);
        *spec.value = Kit::AddLabel(row, "Value", {0.f, 0.f}, {110.f, 32.f}, 24, engine::TextAnchor::MiddleRight, Right, Right);
        (*spec.value)->bold = true;
        // Rows land at -162, -200 and -238; a step of 38 leaves 4 between rows 34 high. Label and
        // value take 240 + 110 = 350 of the 360 width, so they do not touch.
        y -= 38.f;
    }
    // No sprite yet: the view picks the medal by school and rank when the card is shown.
    view->rankMedalImage = Kit::AddImage(c, "RankMedal", {0.f, -340.f}, {124.f, 124.f}, nullptr, Kit::TopCentre);
    view->rankTitleText = Kit::AddLabel(c, "RankTitle", {0.f, -424.f}, {360.f, 38.f}, 28, engine::TextAnchor::MiddleCenter,
                                        Kit::TopCentre);
    view->rankTitleText->bold = true;
    view->rankBonusDescText = Kit::AddLabel(c, "RankBonus", {0.f, -470.f}, {370.f, 52.f}, 20,
                                            engine::TextAnchor::MiddleCenter, Kit::TopCentre);
    // The buttons sit 192 apart and are 170 wide, which leaves a gap of 22.
    view->btnChallenges = Kit::AddButton(c, "BtnChallenges", {-96.f, 48.f}, {170.f, 56.f}, Kit::ButtonLook::Secondary,
                                         Kit::BottomCentre);
    view->btnReplay = Kit::AddButton(c, "BtnReplay", {96.f, 48.f}, {170.f, 56.f}, Kit::ButtonLook::Primary, Kit::BottomCentre);
}

}  // namespace gv
