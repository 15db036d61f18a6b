// Template of the campaign result card.
#include "engine/core/GameObject.h"
#include "ui/NineSliceDialogFrame.h"
#include "ui/UiVisualGuard.h"
#include "ui/dialogs/DialogLayoutKit.h"
#include "ui/dialogs/DialogTemplates.h"
#include "ui/dialogs/SummaryDialogView.h"

namespace gv {
namespace {

using Kit = DialogLayoutKit;
// Points in the parent's unit square: the middle of its left edge and the middle of its right
// edge. Labels use the first and values the second, so numbers of different lengths end at the
// same edge.
constexpr engine::Vec2 Left{0.f, 0.5f};
constexpr engine::Vec2 Right{1.f, 0.5f};

}  // namespace

// Builds the card's parts and stores each one the view needs in its public fields. The shell comes
// first because its content rectangle is the parent of the rest. Texts and banner art stay unset
// here, as SummaryDialogView::OnShow fills them for each result.
void DialogTemplates::BuildSummary(engine::GameObject& root) {
    const Kit::Shell shell = Kit::BuildShell(root, 440.f, 690.f);
    auto* view = root.AddComponent<SummaryDialogView>();
    view->dialogFrame = shell.frame;
    engine::RectTransform* c = shell.content;

    // No sprite is given yet, because victory and defeat use different banners and the outcome is
    // known when the card is shown.
    view->headerBannerImage = Kit::AddImage(c, "HeaderBanner", {0.f, -66.f}, {330.f, 132.f}, nullptr, Kit::TopCentre);
    // The title sits across the ribbon's middle, between the laurels and under the crest.
    view->headerTitleText = Kit::AddLabel(c, "HeaderTitle", {0.f, -68.f}, {150.f, 40.f}, 30, engine::TextAnchor::MiddleCenter,
                                          Kit::TopCentre);
    view->headerTitleText->bold = true;
    view->headerTitleText->outlineWidth = 2;
    view->headerTitleText->wrap = false;
    // With wrapping off the title stays on one line, so a long translation shrinks from size 30
    // down to 16 to fit the 150 by 40 box.
    view->headerTitleText->resizeTextForBestFit = true;
    view->headerTitleText->resizeTextMinSize = 16;
    view->headerTitleText->resizeTextMaxSize = 30;
    view->summaryLabelText = Kit::AddLabel(c, "SummaryLabel", {0.f, -152.f}, {360.f, 30.f}, 22,
                                           engine::TextAnchor::MiddleCenter, Kit::TopCentre);
    view->dividerTopImage = Kit::AddDivider(c, "DividerTop", {0.f, -172.f}, 360.f, Kit::TopCentre);

    // Label, value and icon point at the view's own fields, so the loop below assigns the created
    // parts straight into the view. A null icon marks a row without one.
    struct RowSpec {
        const char* name;
        engine::Ref<engine::Text>* label;
        engine::Ref<engine::Text>* value;
        engine::Ref<engine::Image>* icon;
    };
    // Array order is the order on the card from top to bottom.
    const RowSpec rows[] = {
        {"MonstersKilled", &view->monstersKilledLabelText, &view->monstersKilledValueText, &view->monsterIconImage},
        {"TowersLost", &view->towersLostLabelText, &view->towersLostValueText, &view->towerIconImage},
        {"OrbsSpent", &view->orbsSpentLabelText, &view->orbsSpentValueText, nullptr},
        {"OrbsFound", &view->orbsFoundLabelText, &view->orbsFoundValueText, nullptr},
        {"OrbsReward", &view->orbsRewardLabelText, &view->orbsRewardValueText, nullptr},
        {"OrbsTotal", &view->orbsTotalLabelText, &view->orbsTotalValueText, nullptr},
    };
    // Running height of the next row. The first five rows land at -198, -236, -274, -312 and -350,
    // the total at -396, and the loop ends with y at -434, which puts the experience plate at
    // -504.
    float y = -198.f;
    for (const RowSpec& spec : rows) {
        // The total row is recognised by the address of its field, not by its name. At y = -388
        // the divider goes to -378, and the row then drops 8 further to clear it.
        if (spec.value == &view->orbsTotalValueText) {
            view->dividerTotalImage = Kit::AddDivider(c, "DividerTotal", {0.f, y + 10.f}, 360.f, Kit::TopCentre);
            y -= 8.f;
        }
        engine::RectTransform* row = Kit::Place(c, std::string(spec.name) + "Row", {0.f, y}, {360.f, 34.f}, Kit::TopCentre);
        if (spec.icon != nullptr) *spec.icon = Kit::AddImage(row, "Icon", {0.f, 0.f}, {34.f, 34.f}, nullptr, Left, Left);
        // Every label starts after the icon column, so the rows without an icon line up with the rest.
        *spec.label = Kit::AddLabel(row, "Label", {42.f, 0.f}, {230.f, 32.f}, 21,
                                    engine::TextAnchor::MiddleLeft, Left, Left);
        *spec.value = Kit::AddLabel(row, "Value", {0.f, 0.f}, {110.f, 32.f}, 24, engine::TextAnchor::MiddleRight, Right, Right);
        (*spec.value)->bold = true;
        // A row is 34 high, so a step of 38 leaves a gap of 4.
        y -= 38.f;
    }

    // Experience on a light plate: the navy label and value read on it.
    engine::Image* plate = Kit::AddImage(c, "ExpPlate", {0.f, y - 70.f}, {372.f, 64.f},
                                         UiVisualGuard::GetOrCreateRoundedPlaqueSprite(), Kit::TopCentre);
    // The plaque has to stretch to the full 372 by 64, which keeping the sprite's proportions
    // would prevent.
    plate->preserveAspect = false;
    plate->color = {0.95f, 0.9f, 0.79f, 0.97f};
    UiVisualGuard::EnforceSlicedPanel(plate);
    // The experience parts are children of the plate, so their offsets count from it: the texts
    // sit 10 above its middle and the bar 14 below.
    engine::RectTransform* plateRect = engine::RectTransform::Of(plate->GetGameObject());
    view->expLabelText = Kit::AddLabel(plateRect, "ExpLabel", {14.f, 10.f}, {200.f, 28.f}, 20, engine::TextAnchor::MiddleLeft,
                                       Left, Left);
    view->expLabelText->outlineWidth = 0;
    view->expValueText = Kit::AddLabel(plateRect, "ExpValue", {-14.f, 10.f}, {140.f, 28.f}, 22,
                                       engine::TextAnchor::MiddleRight, Right, Right);
    view->expValueText->bold = true;
    view->expValueText->outlineWidth = 0;
    engine::Image* track = Kit::AddImage(plateRect, "ExpTrack", {0.f, -14.f}, {340.f, 12.f},
                                         UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
    track->preserveAspect = false;
    track->color = {0.22f, 0.24f, 0.36f, 0.9f};
    UiVisualGuard::EnforceSlicedPanel(track);
    // The fill is 4 narrower and 3 lower than the track, leaving a rim of 2 at each end and 1.5
    // above and below.
    engine::Image* fill = Kit::AddImage(plateRect, "ExpFill", {0.f, -14.f}, {336.f, 9.f});
    fill->preserveAspect = false;
    // The bar grows through its fill amount, not its width.
    // SummaryDialogView::ApplyInterpolatedValues sets that amount, and the view's icon pass leaves
    // images of this type alone.
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->color = UiVisualGuard::PaletteCryoDeep;
    view->expProgressFillImage = fill;

    // Buttons 128 wide at centres 136 apart leave gaps of 8, and the row spans from -200 to 200.
    const engine::Vec2 size{128.f, 54.f};
    view->btnMap = Kit::AddButton(c, "BtnMap", {-136.f, 48.f}, size, Kit::ButtonLook::Primary, Kit::BottomCentre);
    view->btnReplay = Kit::AddButton(c, "BtnReplay", {0.f, 48.f}, size, Kit::ButtonLook::Secondary, Kit::BottomCentre);
    view->btnSkills = Kit::AddButton(c, "BtnSkills", {136.f, 48.f}, size, Kit::ButtonLook::Secondary, Kit::BottomCentre);
}

}  // namespace gv
