/*
 * Builds a demo page in two halves, a world tree with a camera, a generated map picture and fog,
 * and a canvas tree with buttons and two dialogs. Both halves are put together while inactive and
 * then take the caller's active flag, and the caller gets both roots back to show or hide the
 * page. DemoGamePage joins the halves at run time: its Start opens the dialogs, exchanges button
 * art and shows toasts, and its Update repeats the unlock ring on the fog. World positions and
 * canvas layout share one scale, so the map and the dialog area have to be moved with each other
 * in mind.
 */
#include "app/UiDemoGamePage.h"

#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/ServiceLocator.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Perlin.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/DialogFrameFactory.h"
#include "ui/DialogPayloads.h"
#include "ui/GlobalToast.h"
#include "ui/HybridDualSpaceScaler.h"
#include "ui/ModalStackManager.h"
#include "ui/NineSliceDialogFrame.h"
#include "ui/UiVisualGuard.h"
#include "ui/WorldMapFogMesh.h"
#include "ui/widgets/TmvButton.h"

namespace gv {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

// The map rectangle's lower-left corner in world units (one per reference pixel, y up).
constexpr float MapLeft = 20.f, MapBottom = 370.f;

// Places a box by its top edge: x is the offset from the parent's centre line and top the distance
// down from the parent's upper edge. ButtonRow with top 60 and height 52 ends at 112, just where
// MapCaption begins.
RectTransform* PlaceTop(RectTransform* parent, const char* name, float x, float top, float w, float h) {
    RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    rt->SetPivot({0.5f, 1.f});
    rt->SetSizeDelta({w, h});
    // The canvas's y axis points up, so the distance downwards is negated.
    rt->SetAnchoredPosition({x, -top});
    return rt;
}

engine::Text* AddLabel(RectTransform* rt, const std::string& text, int size, Color color = Color::White()) {
    auto* label = rt->GetGameObject()->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

// Unlike PlaceTop this sets no anchors, so pos is relative to the anchor a new UI object has by
// default.
TmvButton* AddButton(RectTransform* parent, const char* name, const std::string& text, Vec2 pos, Vec2 size, Color tint,
                     TmvButton::LabelColorStyle style) {
    RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    engine::GameObject* go = rt->GetGameObject();
    // The button is off while its label, tint and styles are set, so TmvButton does not wake up
    // half configured. Under an inactive parent the later SetActive(true) takes effect only once
    // the parent is active too.
    go->SetActive(false);
    go->AddComponent<engine::Image>()->sprite = UiVisualGuard::GetOrCreateRoundedPlaqueSprite();
    RectTransform* labelRect = engine::CreateUiObject("Label", rt);
    engine::Text* label = AddLabel(labelRect, text, 22);
    label->bold = true;
    auto* button = go->AddComponent<TmvButton>();
    button->labelText = label;
    button->normalTint = tint;
    button->colorStyle = style;
    button->layoutStyle = TmvButton::ButtonLayoutStyle::Symmetric;
    button->maxFontSize = 22.f;
    go->SetActive(true);
    return button;
}

// A dialog that shows the message of its payload.
class DemoMessageDialog final : public BaseDialogView {
public:
    // Bound by BuildDialog after the component is added, which is why OnShow checks it before use.
    engine::Ref<engine::Text> message;

protected:
    void OnShow(const std::any& payload) override {
        engine::Text* label = message.Get();
        if (label == nullptr) return;
        // The pointer form of any_cast gives null for another type instead of throwing, so the two
        // payload kinds are tried in turn and any other payload leaves the text as it was.
        if (const auto* ok = std::any_cast<OkDialogPayload>(&payload)) {
            label->text = ResolveLocalized(ok->Message, ok->MessageKey, ok->FormatArgs);
        } else if (const auto* ask = std::any_cast<OkCancelDialogPayload>(&payload)) {
            label->text = ResolveLocalized(ask->Message, ask->MessageKey, ask->FormatArgs);
        }
    }
};

// Makes a stretched root with a framed panel of the given size, moved up or down by y, and puts
// the title and message on the frame's content area. The view component comes last and ties the
// frame and the message label together; the caller adds the buttons.
DemoMessageDialog* BuildDialog(RectTransform* area, const char* name, const std::string& title, Vec2 size, float y,
                               int school) {
    RectTransform* root = engine::CreateUiObject(name, area);
    root->Stretch();
    NineSliceDialogFrame* frame = DialogFrameFactory::Build(root, size.x, size.y);
    frame->playFadeInOnShow = false;
    frame->FrameRoot()->SetAnchoredPosition({0.f, y});
    frame->SetSchoolColor(school);
    RectTransform* content = frame->ContentViewport();
    // The title covers 14 to 48 from the top and the message starts at 52. The message height
    // leaves 130 units of the frame for the title and the buttons: a frame 230 high gives 100.
    engine::Text* heading = AddLabel(PlaceTop(content, "Title", 0, 14, size.x - 40, 34), title, 26,
                                     UiVisualGuard::PaletteWarmGold);
    heading->bold = true;
    engine::Text* body = AddLabel(PlaceTop(content, "Message", 0, 52, size.x - 48, size.y - 130), "", 19);
    body->wrap = true;
    auto* view = root->GetGameObject()->AddComponent<DemoMessageDialog>();
    view->dialogFrame = frame;
    view->message = body;
    return view;
}

// Paints the map picture in code, so the page needs no map art from the catalog.
std::shared_ptr<engine::Sprite> MapSprite() {
    constexpr int W = 220, H = 150;
    auto t = std::make_shared<engine::Texture>(W, H, "ui_demo_map");
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float n = engine::PerlinNoise(static_cast<float>(x) * 0.045f, static_cast<float>(y) * 0.045f);
            // The river's middle line is y = 75 + 22 * sin(0.05 * x), swinging between 53 and 97.
            // This value is the vertical distance to it, and less than 4 paints water, a band
            // about 8 pixels high.
            const float river = std::fabs(static_cast<float>(y) - 75.f - 22.f * std::sin(static_cast<float>(x) * 0.05f));
            // Noise above 0.62 gives brown ground; below that the green grows lighter with the
            // noise, so n = 0.5 gives (0.26, 0.505, 0.2).
            Color c = n > 0.62f ? Color(0.46f, 0.4f, 0.27f) : Color(0.16f + 0.2f * n, 0.38f + 0.25f * n, 0.2f);
            // Tested after the ground colour so that the river runs over both kinds of ground.
            if (river < 4.f) c = Color(0.2f, 0.45f, 0.75f);
            t->SetPixel(x, y, c);
        }
    // At 0.5 pixels per unit the 220 by 150 texture covers 440 by 300 world units. The pivot in
    // the lower-left corner makes the object's position the map's corner.
    return engine::Sprite::Create(t, {0, 0, W, H}, {0.f, 0.f}, 0.5f);
}

// Territories in map pixels: the west one is open, the rest lie under the fog.
const std::vector<std::vector<Vec2>>& LockedTerritories() {
    // The points are in the 440 by 300 units the sprite covers, not in texture pixels, and start
    // from the map's lower-left corner. The list is built on the first call and lives until the
    // program ends, so returning a reference is valid.
    static const std::vector<std::vector<Vec2>> locked{
        {{150, 10}, {290, 10}, {290, 140}, {220, 160}, {150, 130}},                       // convex: fanned
        {{300, 10}, {430, 10}, {430, 60}, {340, 60}, {340, 290}, {300, 290}},             // L: kernel fan
        {{150, 170}, {330, 170}, {330, 290}, {290, 290}, {290, 210}, {190, 210}, {190, 290}, {150, 290}},  // U: ears
        {{350, 80}, {430, 80}, {430, 290}, {350, 290}}};
    return locked;
}

// Starts the page's live parts once the page first runs: the dialogs, the toasts
// and the unlock rings, which it replays now and then.
class DemoGamePage final : public engine::Component {
public:
    engine::Ref<ModalStackManager> stack;
    engine::Ref<WorldMapFogMesh> fog;
    std::vector<engine::Ref<TmvButton>> artButtons;

    // Runs only once the canvas is active, so a page built hidden opens no dialogs and shows no
    // toasts before it is first shown.
    void Start() override {
        if (ModalStackManager* s = stack.Get()) {
            s->OpenDialog(DialogId::Ok, OkDialogPayload{.Message = "Three towers still stand at the eastern gate. "
                                                                   "Hold them until the last wave breaks."});
            s->OpenDialog(DialogId::OkCancel,
                          OkCancelDialogPayload{.Message = "Open the map?\nОткрыть карту?\n打开地图？"});
            // Frames that found no art in the catalog when they first showed get the plaque.
            for (BaseDialogView* view : s->OpenDialogs()) DialogFrameFactory::UsePlaqueWhenNoFrameArt(view->dialogFrame.Get());
        }
        // The catalog's button art when the game has it; the plaque stays otherwise.
        const auto* registry = ServiceLocator::TryGet<SpriteRegistrySO>();
        auto normal = UiVisualGuard::TryResolveSprite(registry, {"button_normal"});
        auto pressed = UiVisualGuard::TryResolveSprite(registry, {"button_click"});
        // Without the normal sprite the whole exchange is skipped, label style included, so the
        // buttons keep their plaque and tint. With it the tint becomes white, which leaves the
        // art's own colours unchanged.
        if (normal) {
            for (const auto& ref : artButtons) {
                if (TmvButton* button = ref.Get()) {
                    button->SetButtonSprites(normal, pressed, engine::Color::White());
                    button->SetLabelColorStyle(TmvButton::LabelColorStyle::Gold);
                }
            }
        }
        GlobalToast::Show("Payment successful", "demo_payment");
        GlobalToast::ShowNumericDelta("demo_orbs", 5, "+{0} Zavure Vaze");
        PlayRing();
    }
    void Update() override {
        // Unscaled time keeps the ring repeating when the game's time scale is slowed or set to
        // zero.
        _ringTimer += engine::Time::UnscaledDeltaTime();
        // The ring replays on the first frame past two seconds. PlayRing sets the timer to zero
        // and drops the excess, so the interval is slightly longer than two seconds, never
        // shorter.
        if (_ringTimer > 2.f) PlayRing();
    }

private:
    void PlayRing() {
        // Resetting here instead of in Update means the ring started by Start also begins a full
        // interval.
        _ringTimer = 0.f;
        // In the coordinates of LockedTerritories this point is in the open west strip, left of x
        // = 150 where the locked outlines begin, and at half the map's height.
        if (WorldMapFogMesh* f = fog.Get()) f->PlayUnlockDispersion({80.f, 150.f});
    }
    float _ringTimer = 0.f;
};

}  // namespace

// Both output pointers are assigned on the last lines whatever the flag says. Show or hide the two
// roots together, since the map lies in one and its caption and dialogs in the other.
void BuildUiDemoGamePage(bool active, engine::GameObject*& canvasRoot, engine::GameObject*& worldRoot) {
    // The world half: a camera over the map rectangle with the fog on it.
    engine::GameObject* world = engine::GameObject::Create("GameWidgetsWorld");
    world->SetActive(false);
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera", world);
    // The map covers 20 to 460 in x, so it is centred on the camera's 240, and 370 to 670 in y, so
    // nearly all of it is above the camera's centre at 400.
    cameraObject->GetTransform()->SetLocalPosition({240.f, 400.f, 0.f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->backgroundColor = UiVisualGuard::PaletteSlateDark.WithAlpha(1.f);
    engine::GameObject* map = engine::GameObject::Create("MapPicture", world);
    map->GetTransform()->SetLocalPosition({MapLeft, MapBottom, 0.f});
    auto* mapRenderer = map->AddComponent<engine::SpriteRenderer>();
    mapRenderer->sprite = MapSprite();
    mapRenderer->SetSortingLayerName("Background");
    engine::GameObject* fogObject = engine::GameObject::Create("WorldMapFog", world);
    // The fog shares the map's corner so that its outlines fall on the picture: the territory
    // point {150, 10} lands at world {170, 380}. Moving one without the other would shift the fog
    // off the land.
    fogObject->GetTransform()->SetLocalPosition({MapLeft, MapBottom, 0.f});
    auto* fog = fogObject->AddComponent<WorldMapFogMesh>();
    fog->Rebuild(LockedTerritories());

    // The UI half: title, buttons, and the dialog area below the map.
    engine::Canvas* canvas = engine::CreateCanvas("GameWidgetsCanvas", "HUD", 0);
    engine::GameObject* canvasObject = canvas->GetGameObject();
    // The canvas stays off until the dialogs and the page component are wired, so activating parts
    // of it below does not wake them yet.
    canvasObject->SetActive(false);
    canvasObject->AddComponent<HybridDualSpaceScaler>();
    RectTransform* root = canvas->rectTransform();
    engine::Text* title = AddLabel(PlaceTop(root, "Title", -40, 12, 360, 40), "Game UI widgets", 30, UiVisualGuard::PaletteWarmGold);
    title->bold = true;
    title->outlineWidth = 2;
    RectTransform* row = PlaceTop(root, "ButtonRow", 0, 60, 460, 52);
    // The three buttons are 140 wide with centres 150 apart, which leaves gaps of 10 and fills
    // -220 to 220 of the row's 460 units.
    TmvButton* play =
        AddButton(row, "Play", "Play", {-150, 0}, {140, 48}, UiVisualGuard::PaletteWarmGold, TmvButton::LabelColorStyle::Navy);
    TmvButton* shop = AddButton(row, "Shop", "Shop", {0, 0}, {140, 48}, UiVisualGuard::PaletteCryoDeep,
                                TmvButton::LabelColorStyle::White);
    shop->SetCtaBreathingEnabled(true);
    AddButton(row, "Locked", "Locked", {150, 0}, {140, 48}, UiVisualGuard::PaletteSpirit, TmvButton::LabelColorStyle::White)
        ->SetInteractable(false);
    AddLabel(PlaceTop(root, "MapCaption", 0, 112, 440, 18), "World-map fog over the locked territories", 14,
             Color(0.8f, 0.8f, 0.9f));

    RectTransform* area = engine::CreateUiObject("DialogArea", root);
    // The anchors span the parent's bottom edge, so a width delta of 0 means full width. The
    // height of 362 ends 8 units under the map's lower edge at 370.
    area->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    area->SetPivot({0.5f, 0.f});
    area->SetSizeDelta({0.f, 362.f});
    area->SetAnchoredPosition({0.f, 0.f});
    // The stack reads its bindings when it wakes up, so the area is off until both dialogs are
    // built and bound.
    area->GetGameObject()->SetActive(false);
    auto* stack = area->GetGameObject()->AddComponent<ModalStackManager>();
    // The offsets of 52 and -62 set the two frames 114 units apart, so neither fully hides the
    // other when both are open.
    DemoMessageDialog* board = BuildDialog(area, "QuestBoard", "Quest board", {420, 230}, 52, 1);
    TmvButton* accept = AddButton(board->dialogFrame->ContentViewport(), "Accept", "Accept", {0, -72}, {160, 46},
                                  UiVisualGuard::PaletteWarmGold, TmvButton::LabelColorStyle::Navy);
    // The lambda keeps a raw pointer to the dialog; the button sits inside that dialog's frame and
    // so belongs to the same tree.
    accept->SetOnClick([board] { board->CloseSelf(); });
    DemoMessageDialog* ask = BuildDialog(area, "OpenMap", "Are you sure?", {330, 210}, -62, 2);
    RectTransform* askContent = ask->dialogFrame->ContentViewport();
    TmvButton* ok =
        AddButton(askContent, "Ok", "OK", {-72, -68}, {120, 44}, UiVisualGuard::PaletteWarmGold, TmvButton::LabelColorStyle::Navy);
    ok->SetOnClick([ask] { ask->CloseSelf(); });
    // Cancel closes every open dialog, the quest board included, while OK closes only its own.
    AddButton(askContent, "Cancel", "Cancel", {72, -68}, {120, 44}, UiVisualGuard::PaletteSlateBg, TmvButton::LabelColorStyle::Gold)
        ->SetOnClick([ask] { ask->CloseAllModals(); });
    // These bindings name a view that already exists and leave the last member empty, where
    // AddModalStack in the scene kit gives a template path instead.
    stack->dialogBindings.push_back({DialogId::Ok, board, {}});
    stack->dialogBindings.push_back({DialogId::OkCancel, ask, {}});
    area->GetGameObject()->SetActive(true);

    // The page component is added while the canvas is inactive, so its references are in place
    // before Start uses them.
    auto* page = canvasObject->AddComponent<DemoGamePage>();
    page->stack = stack;
    page->fog = fog;
    // Only these three buttons change to the catalog's art; Shop, Locked and Cancel keep the
    // plaque and their own tints.
    for (TmvButton* b : {play, accept, ok}) page->artButtons.emplace_back(b);
    canvasObject->SetActive(active);
    world->SetActive(active);
    canvasRoot = canvasObject;
    worldRoot = world;
}

}  // namespace gv
