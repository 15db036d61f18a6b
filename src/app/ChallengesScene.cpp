// "04_Challenges": the title, one row per school with its two trial cards, the wide
// ultimate card, the info and back buttons and the dialog stack.
#include "app/MapScenes.h"

#include "app/ScreenSceneKit.h"
#include "core/GameConstants.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/ModalStackManager.h"
#include "ui/UiVisualGuard.h"
#include "ui/screens/ChallengesScreen.h"
#include "ui/widgets/TmvButton.h"

namespace gv {

namespace {

// Creates one card with its button and two score lines, and returns the slot that ties them to the
// level id. The card is left at the centre of its row, and nothing here handles its clicks.
ChallengeCardSlot MakeCard(engine::RectTransform* row, const char* levelId) {
    engine::RectTransform* rt = scenekit::Box(row, (std::string("Card_") + levelId).c_str(), {0.5f, 0.5f}, {}, {172, 90});
    engine::Image* bg = scenekit::AddImage(rt, engine::Color::White(), scenekit::Sprite("dialog_frame_9slice"));
    // The comma joins both assignments under the condition: the plaque and its slate tint are used
    // together, while a frame sprite that was found keeps its white tint.
    if (!bg->sprite) bg->sprite = UiVisualGuard::GetOrCreateRoundedPlaqueSprite(), bg->color = UiVisualGuard::PaletteSlateBg;
    // Slicing keeps the frame's corners unstretched at the card's size.
    bg->type = engine::Image::Type::Sliced;
    auto* button = rt->GetGameObject()->AddComponent<TmvButton>();
    button->backgroundImage = bg;
    button->layoutStyle = TmvButton::ButtonLayoutStyle::GraphicOnly;

    ChallengeCardSlot slot;
    slot.levelId = levelId;
    slot.cardButton = button;
    slot.topScoreText = scenekit::AddText(scenekit::Box(rt, "TopScore", {0.5f, 0.5f}, {}, {168, 24}), "", 16,
                                          GameConstants::ColorGold);
    slot.playerSubScoreText = scenekit::AddText(scenekit::Box(rt, "PlayerSubScore", {0.5f, 0.5f}, {}, {168, 22}), "",
                                                15, ChallengesScreen::SubScoreTealColor);
    // Both lines start empty and hidden, so a card without scores shows no blank labels. They
    // share one position until they are laid out.
    slot.topScoreText->GetGameObject()->SetActive(false);
    slot.playerSubScoreText->GetGameObject()->SetActive(false);
    return slot;
}

}  // namespace

// Builds the widgets from the backdrop forward, then adds the screen component and hands it
// references to them.
void BuildChallengesScene(const engine::Scene&) {
    engine::RectTransform* canvas = scenekit::CreateScreenCanvas("ChallengesCanvas");
    scenekit::Backdrop(canvas, "Backdrop", {0.05f, 0.04f, 0.1f, 1.f}, {0.13f, 0.09f, 0.22f, 1.f});
    engine::Text* title =
        scenekit::AddText(scenekit::Box(canvas, "Title", {0.5f, 1.f}, {0.f, -54.f}, {360, 48}), "Arcane Trials", 28,
                          GameConstants::ColorGold, true);

    std::vector<ChallengeCardSlot> cards;
    // The order here is the order of the cards in the vector: the pairs fill indices 0 to 5 and
    // the ultimate card follows at 6.
    const char* rows[][2] = {{"ch_f_1", "ch_f_2"}, {"ch_i_1", "ch_i_2"}, {"ch_d_1", "ch_d_2"}};
    float y = -170.f;
    for (const auto& pair : rows) {
        engine::RectTransform* row = scenekit::Box(canvas, "Row", {0.5f, 1.f}, {0.f, y}, {480, 150});
        cards.push_back(MakeCard(row, pair[0]));
        cards.push_back(MakeCard(row, pair[1]));
        // The step equals the row height, so rows meet without overlapping: they sit at -170, -320
        // and -470, and the ultimate row takes the next value, -620.
        y -= 150.f;
    }
    engine::RectTransform* last = scenekit::Box(canvas, "RowUltimate", {0.5f, 1.f}, {0.f, y}, {480, 150});
    cards.push_back(MakeCard(last, "ch_u"));

    TmvButton* back =
        scenekit::AddButton(scenekit::Box(canvas, "BtnBack", {0.f, 0.f}, {80.f, 40.f}, {132.f, 52.f}), "Back", 22);
    back->normalTint = UiVisualGuard::PaletteSlateBg;
    // Anchored to the top right corner, hence the negative x offset; the back button uses the
    // bottom left corner and positive offsets.
    engine::RectTransform* infoRect = scenekit::Box(canvas, "BtnLeaderboardInfo", {1.f, 1.f}, {-40.f, -54.f}, {52, 52});
    scenekit::AddImage(infoRect, engine::Color::White(), scenekit::Sprite("icon_btn_help"));
    auto* info = infoRect->GetGameObject()->AddComponent<TmvButton>();
    info->layoutStyle = TmvButton::ButtonLayoutStyle::GraphicOnly;

    // Added after the cards and buttons, so dialogs are drawn over them.
    ModalStackManager* stack = scenekit::AddModalStack(canvas);

    // On the canvas itself: the screen's look pass walks every image below it.
    auto* screen = canvas->GetGameObject()->AddComponent<ChallengesScreen>();
    // The title text doubles as the name header, so anything the screen writes there replaces
    // "Arcane Trials".
    screen->playerNameHeader = title;
    // Moved, so the local vector must not be used after this line.
    screen->challengeCards = std::move(cards);
    screen->btnBack = back;
    screen->btnLeaderboardInfo = info;
    screen->modalStack = stack;
}

}  // namespace gv
