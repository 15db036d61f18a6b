// Templates of the level and trial cards. Names, rows and rules are navy, so they
// sit on a light parchment plate; the leaderboard keeps a dark inset of its own.
#include "engine/core/GameObject.h"
#include "ui/NineSliceDialogFrame.h"
#include "ui/UiVisualGuard.h"
#include "ui/dialogs/ChallengeDetailsDialogView.h"
#include "ui/dialogs/DialogLayoutKit.h"
#include "ui/dialogs/DialogTemplates.h"
#include "ui/dialogs/LocationDetailsDialogView.h"

namespace gv {
namespace {

using Kit = DialogLayoutKit;
constexpr engine::Vec2 ButtonSize{170.f, 56.f};
constexpr engine::Color Parchment{0.95f, 0.9f, 0.79f, 0.97f};
constexpr engine::Vec2 Left{0.f, 0.5f};
constexpr engine::Vec2 Right{1.f, 0.5f};

// Adds a tinted panel whose top edge lies top units below the parent's, and returns its rectangle
// so that widgets can be placed inside it. The offset is negated because y grows upwards.
engine::RectTransform* Plate(engine::RectTransform* parent, const char* name, float top, engine::Vec2 size,
                             engine::Color tint) {
    engine::Image* plate = Kit::AddImage(parent, name, {0.f, -top}, size, UiVisualGuard::GetOrCreateRoundedPlaqueSprite(),
                                         Kit::TopCentre, Kit::TopCentre);
    // AddImage turns preserveAspect on, which would hold the plaque to its own proportions instead
    // of filling the given size.
    plate->preserveAspect = false;
    plate->color = tint;
    UiVisualGuard::EnforceSlicedPanel(plate);
    return engine::RectTransform::Of(plate->GetGameObject());
}

// A label whose pivot sits at its top centre, `top` below the parent's top edge.
engine::Text* TopLabel(engine::RectTransform* parent, const char* name, float x, float top, engine::Vec2 size, int fontSize,
                       engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    return Kit::AddLabel(parent, name, {x, -top}, size, fontSize, align, Kit::TopCentre, Kit::TopCentre);
}

}  // namespace

// Builds the level card: mode header at the top, parchment plate in the middle, two buttons at the
// bottom. Widgets stored in the view's fields are the ones it can reach later; the plate, the rows
// and the badge's background stay local to this method.
void DialogTemplates::BuildLocationDetails(engine::GameObject& root) {
    const Kit::Shell shell = Kit::BuildShell(root, 440.f, 610.f);
    auto* view = root.AddComponent<LocationDetailsDialogView>();
    view->dialogFrame = shell.frame;
    engine::RectTransform* c = shell.content;

    view->contractHeaderText = TopLabel(c, "ContractHeader", 0.f, 20.f, {360.f, 36.f}, 28);
    view->contractHeaderText->bold = true;
    // The three pictures share one centre, 110 below the top, because only the anchor is passed
    // and the pivot stays in the middle. The largest covers 58 to 162, ending 8 above the plate at
    // 170, so move all three together.
    view->modeHighlightImage = Kit::AddImage(c, "ModeHighlight", {-110.f, -110.f}, {104.f, 104.f}, nullptr, Kit::TopCentre);
    view->modeEmblemImage = Kit::AddImage(c, "ModeEmblem", {-110.f, -110.f}, {72.f, 72.f}, nullptr, Kit::TopCentre);
    view->modeSelectionSwordsImage = Kit::AddImage(c, "ModeSwords", {-110.f, -110.f}, {96.f, 96.f}, nullptr, Kit::TopCentre);
    // A box 200 wide centred on x 50 spans -50 to 150, and so starts 8 to the right of the
    // highlight's edge at -58.
    view->modeHeaderText = TopLabel(c, "ModeHeader", 50.f, 78.f, {200.f, 26.f}, 18, engine::TextAnchor::MiddleLeft);
    view->modeNameText = TopLabel(c, "ModeName", 50.f, 104.f, {200.f, 36.f}, 27, engine::TextAnchor::MiddleLeft);
    view->modeNameText->bold = true;

    engine::RectTransform* plate = Plate(c, "ContractCard", 170.f, {396.f, 336.f}, Parchment);
    view->levelIconImage = Kit::AddImage(plate, "LevelIcon", {-150.f, -40.f}, {56.f, 56.f}, nullptr, Kit::TopCentre);
    view->levelNameText = TopLabel(plate, "LevelName", 0.f, 18.f, {270.f, 40.f}, 27);  // clear of the seal
    view->levelNameText->bold = true;
    view->levelNameText->outlineWidth = 0;
    // One line above the divider: a long name shrinks rather than wrapping onto it.
    view->levelNameText->wrap = false;
    view->levelNameText->resizeTextForBestFit = true;
    view->levelNameText->resizeTextMinSize = 16;
    view->levelNameText->resizeTextMaxSize = 27;
    view->dividerTopImage = Kit::AddDivider(plate, "DividerTop", {0.f, -66.f}, 340.f, Kit::TopCentre);
    // The tops step by 34 for rows 30 high, which leaves 4 between them; the last row ends at 178,
    // above the lower divider at 190. The four arrays share one index, so their entries must keep
    // the same order and number.
    const float rowTops[] = {80.f, 114.f, 148.f};
    engine::Ref<engine::Text>* labels[] = {&view->wavesText, &view->complexityText, &view->rewardText};
    engine::Ref<engine::Text>* values[] = {&view->wavesValueText, &view->complexityValueText, &view->rewardValueText};
    const char* names[] = {"Waves", "Complexity", "Reward"};
    for (int i = 0; i < 3; ++i) {
        // Label and value take 220 and 120 of the row's 340 units from opposite edges, so their
        // boxes meet without overlapping.
        engine::RectTransform* row = Kit::Place(plate, std::string(names[i]) + "Row", {0.f, -rowTops[i]}, {340.f, 30.f},
                                                Kit::TopCentre, Kit::TopCentre);
        *labels[i] = Kit::AddLabel(row, std::string(names[i]) + "Label", {0.f, 0.f}, {220.f, 30.f}, 21,
                                   engine::TextAnchor::MiddleLeft, Left, Left);
        *values[i] = Kit::AddLabel(row, std::string(names[i]) + "Value", {0.f, 0.f}, {120.f, 30.f}, 22,
                                   engine::TextAnchor::MiddleRight, Right, Right);
        (*values[i])->bold = true;
        (*labels[i])->outlineWidth = 0;
        (*values[i])->outlineWidth = 0;
    }
    view->dividerBottomImage = Kit::AddDivider(plate, "DividerBottom", {0.f, -190.f}, 340.f, Kit::TopCentre);
    view->goalDescText = TopLabel(plate, "GoalDesc", 0.f, 202.f, {340.f, 74.f}, 19, engine::TextAnchor::UpperCenter);
    view->goalDescText->outlineWidth = 0;
    // The badge's centre is 30 above the plate's bottom, so it covers 288 to 324 from the top of
    // the 336-high plate. The goal text ends at 202 + 74 = 276, which leaves 12 units between
    // them.
    engine::Image* pill = Kit::AddImage(plate, "MissionBadge", {0.f, 30.f}, {270.f, 36.f},
                                        UiVisualGuard::GetOrCreateRoundedPlaqueSprite(), Kit::BottomCentre);
    pill->preserveAspect = false;
    pill->color = UiVisualGuard::PaletteInkDark;
    UiVisualGuard::EnforceSlicedPanel(pill);
    engine::RectTransform* pillRect = engine::RectTransform::Of(pill->GetGameObject());
    view->missionTypeBadgeText = Kit::AddLabel(pillRect, "MissionBadgeText", {0.f, 0.f}, {250.f, 30.f}, 19);
    view->missionTypeBadgeText->bold = true;

    // Buttons hang from the content's bottom edge and the plate from its top, so a lower frame
    // brings them closer together.
    view->btnFight = Kit::AddButton(c, "BtnFight", {-96.f, 48.f}, ButtonSize, Kit::ButtonLook::Primary, Kit::BottomCentre);
    view->btnBack = Kit::AddButton(c, "BtnBack", {96.f, 48.f}, ButtonSize, Kit::ButtonLook::Secondary, Kit::BottomCentre);
}

// Builds the trial card: heading, a ten-row leaderboard on its own dark plate and a strip for the
// rank ladder, all on one parchment plate. The rows are made here once and reach the view through
// rowSlots.
void DialogTemplates::BuildChallengeDetails(engine::GameObject& root) {
    const Kit::Shell shell = Kit::BuildShell(root, 440.f, 720.f);
    auto* view = root.AddComponent<ChallengeDetailsDialogView>();
    view->dialogFrame = shell.frame;
    engine::RectTransform* c = shell.content;

    engine::RectTransform* plate = Plate(c, "TrialCard", 14.f, {400.f, 596.f}, Parchment);
    view->challengeEmblemImage = Kit::AddImage(plate, "Emblem", {0.f, -12.f}, {92.f, 92.f}, nullptr, Kit::TopCentre,
                                               Kit::TopCentre);
    view->challengeTitleText = TopLabel(plate, "Title", 0.f, 108.f, {360.f, 38.f}, 27);
    view->challengeTitleText->bold = true;
    view->challengeTitleText->outlineWidth = 0;
    view->challengeTitleText->wrap = false;
    view->challengeTitleText->resizeTextForBestFit = true;
    view->challengeTitleText->resizeTextMinSize = 16;
    view->challengeTitleText->resizeTextMaxSize = 27;
    view->headerDividerImage = Kit::AddDivider(plate, "HeaderDivider", {0.f, -150.f}, 320.f, Kit::TopCentre);
    view->yourScoreText = TopLabel(plate, "YourScore", 0.f, 158.f, {340.f, 30.f}, 21);
    view->yourScoreText->outlineWidth = 0;

    engine::RectTransform* board = Plate(plate, "Leaderboard", 196.f, {372.f, 322.f}, UiVisualGuard::PaletteSlateDark);
    // Row k starts at 12 + 30 * k: the first at 12, the tenth at 282, ending at 312 on a board 322
    // high. More or taller rows need a taller board, which in turn must end above the ladder
    // strip.
    for (int k = 0; k < 10; ++k) {
        engine::RectTransform* row = Kit::Place(board, "Row_" + std::to_string(k + 1), {0.f, -(12.f + 30.f * k)},
                                                {348.f, 30.f}, Kit::TopCentre, Kit::TopCentre);
        // Columns from the row's left edge: medal 0 to 26, position 32 to 72, name 74 to 274, wave
        // 284 to 348. Slots are pushed from top to bottom, so rowSlots keeps the order seen on
        // screen.
        LeaderboardRowSlot slot;
        slot.rowRoot = row->GetGameObject();
        slot.rankMedalImage = Kit::AddImage(row, "Medal", {0.f, 0.f}, {26.f, 26.f}, nullptr, Left, Left);
        slot.rankNumberText = Kit::AddLabel(row, "Position", {32.f, 0.f}, {40.f, 28.f}, 19, engine::TextAnchor::MiddleLeft,
                                            Left, Left);
        slot.playerNameText = Kit::AddLabel(row, "Name", {74.f, 0.f}, {200.f, 28.f}, 19, engine::TextAnchor::MiddleLeft,
                                            Left, Left);
        slot.waveScoreText = Kit::AddLabel(row, "Wave", {0.f, 0.f}, {64.f, 28.f}, 20, engine::TextAnchor::MiddleRight,
                                           Right, Right);
        slot.waveScoreText->bold = true;
        view->rowSlots.push_back(slot);
    }
    // Just an empty rectangle; its bottom pivot puts it 530 to 582 from the plate's top, 12 below
    // the end of the board at 518.
    engine::RectTransform* ladder = Kit::Place(plate, "RankLadderTrack", {0.f, 14.f}, {368.f, 52.f}, Kit::BottomCentre,
                                               Kit::BottomCentre);
    view->rankLadderContainer = ladder;

    view->btnFight = Kit::AddButton(c, "BtnFight", {-96.f, 48.f}, ButtonSize, Kit::ButtonLook::Primary, Kit::BottomCentre);
    view->btnBack = Kit::AddButton(c, "BtnBack", {96.f, 48.f}, ButtonSize, Kit::ButtonLook::Secondary, Kit::BottomCentre);
}

}  // namespace gv
