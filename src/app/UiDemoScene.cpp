/*
 * Registers two scenes that share one builder, which lays out a page of engine widgets and has a
 * second page built beside it. Both pages exist from the start; a tab on each switches between
 * them by turning whole root objects on and off, so a page keeps its widgets' state while hidden.
 * Small helpers create a box, then add a label or an image to it, and return the result for
 * further settings. The widgets report through callbacks, most of them writing to one shared
 * status label, while a component on the canvas root animates the two filled images.
 */
#include "app/UiDemoScene.h"

#include "app/UiDemoGamePage.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/UiVisualGuard.h"
#include "ui/widgets/TmvButton.h"

namespace gv {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

// A rounded frame for 9-slicing: 24 x 24 with 8-pixel borders.
std::shared_ptr<engine::Sprite> PanelSprite() {
    // The shape is the set of pixels within 6 of the square from 6 to 17. Pixel (0, 0) has dx = dy
    // = 6 and d of about 8.5, so it is clear; (2, 2) has d of about 5.7 and falls in the rim; (2,
    // 12) has d = 4 and is already filling. Straight edges thus get a rim two pixels wide.
    auto t = std::make_shared<engine::Texture>(24, 24, "ui_demo_panel");
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const float dx = std::max({0.f, 6.f - x, x - 17.f}), dy = std::max({0.f, 6.f - y, y - 17.f});
            const float d = std::sqrt(dx * dx + dy * dy);
            const bool inside = d <= 6.f;
            const bool rim = inside && (d > 4.f || x < 2 || y < 2 || x > 21 || y > 21);
            t->SetPixel(x, y, !inside ? Color::Clear() : rim ? Color(0.9f, 0.75f, 0.35f) : Color(0.16f, 0.18f, 0.28f, 0.92f));
        }
    // The rounded corners take 6 pixels, so they lie wholly within the 8-pixel borders and keep
    // their shape when the middle is stretched. A larger radius above needs larger borders here.
    return engine::Sprite::Create(t, {0, 0, 24, 24}, {0.5f, 0.5f}, 1.f, {8, 8, 8, 8});
}

// Cells are 8 pixels wide: (3, 3) sums to 0 and is dark, (8, 3) sums to 1 and is light, (8, 8)
// sums to 2 and is dark again. The 16-pixel tile therefore repeats without a seam.
std::shared_ptr<engine::Sprite> CheckerSprite() {
    auto t = std::make_shared<engine::Texture>(16, 16, "ui_demo_checker");
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            t->SetPixel(x, y, ((x / 8) + (y / 8)) % 2 ? Color(0.3f, 0.6f, 0.9f) : Color(0.2f, 0.3f, 0.5f));
    // Point filtering keeps the cell edges sharp when the picture is scaled up.
    t->filterMode = engine::FilterMode::Point;
    return engine::Sprite::Create(t, {0, 0, 16, 16});
}

// One column is enough because the colour varies with y alone; the background image stretches it
// over the canvas.
std::shared_ptr<engine::Texture> GradientTexture() {
    auto t = std::make_shared<engine::Texture>(1, 64, "ui_demo_gradient");
    for (int y = 0; y < 64; ++y) {
        // Dividing by 63 rather than 64 lets the last row reach k = 1 exactly, which gives the
        // colour (0.15, 0.14, 0.32).
        const float k = static_cast<float>(y) / 63.f;
        t->SetPixel(0, y, Color(0.05f + 0.1f * k, 0.06f + 0.08f * k, 0.12f + 0.2f * k));
    }
    return t;
}

std::shared_ptr<engine::Sprite> WhiteSprite() { return engine::Sprite::FromTexture(engine::Texture::White()); }

// A fixed-size box: pivot and anchor at the top-centre of the parent, y downwards.
RectTransform* Place(RectTransform* parent, const char* name, float x, float top, float w, float h) {
    RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    rt->SetPivot({0.5f, 1.f});
    rt->SetSizeDelta({w, h});
    // Anchored y grows upwards, so the distance from the top is negated. With the pivot at the
    // top-centre, x is the box's middle: the title at x -50 and 340 wide runs from -220 to 120.
    rt->SetAnchoredPosition({x, -top});
    return rt;
}

// The text goes on the given object itself. Where a box also carries an image, the callers pass a
// stretched child instead, so the two graphics sit on separate objects.
engine::Text* Label(RectTransform* rt, const std::string& text, int size, engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    auto* label = rt->GetGameObject()->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = align;
    return label;
}

engine::Image* Fill(RectTransform* rt, Color c, std::shared_ptr<engine::Sprite> sprite = nullptr) {
    auto* img = rt->GetGameObject()->AddComponent<engine::Image>();
    img->color = c;
    img->sprite = std::move(sprite);
    return img;
}

// The anchors follow the parent's edges, so the child resizes with it; the inset is the same on
// all four sides.
RectTransform* Stretched(RectTransform* parent, const char* name, float inset = 0.f) {
    RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->Stretch(inset, inset, inset, inset);
    return rt;
}

// Turns the cooldown ring and the progress bar over time.
class DemoAnimator : public engine::Component {
public:
    // Set by BuildUiDemo after the component is added. Update tests both before use, so an unset
    // or vanished image is skipped.
    engine::Ref<engine::Image> ring, bar;
    void Update() override {
        // The ring swings between 0.5 and 1, the bar between 0.2 and 1, so neither leaves the 0 to
        // 1 fill range. The factor 0.7 makes the bar slower, and the two drift out of step.
        const float t = engine::Time::UnscaledTime();
        if (engine::Image* r = ring.Get()) r->SetFillAmount(0.75f + 0.25f * std::sin(t));
        if (engine::Image* b = bar.Get()) b->SetFillAmount(0.6f + 0.4f * std::sin(t * 0.7f));
    }
};

// A tab in the top-right corner that shows the other page.
void AddPageTab(RectTransform* root, const char* text, engine::GameObject* show, engine::GameObject* hide,
                engine::GameObject* showWorld, engine::GameObject* hideWorld) {
    // Both pages use the same offsets, so the tab stays put when the page changes. Its left edge,
    // 176 - 56 = 120, just meets the right edge of the engine page's title.
    RectTransform* rt = Place(root, "PageTab", 176, 14, 112, 36);
    engine::GameObject* go = rt->GetGameObject();
    // The tab is put together while inactive, so that its label, tint and styles are already in
    // place when it is activated below.
    go->SetActive(false);
    go->AddComponent<engine::Image>()->sprite = UiVisualGuard::GetOrCreateRoundedPlaqueSprite();
    engine::Text* label = Label(Stretched(rt, "Label"), text, 16);
    auto* tab = go->AddComponent<TmvButton>();
    tab->labelText = label;
    tab->normalTint = UiVisualGuard::PaletteSlateBg;
    tab->colorStyle = TmvButton::LabelColorStyle::Gold;
    tab->layoutStyle = TmvButton::ButtonLayoutStyle::Symmetric;
    go->SetActive(true);
    tab->SetOnClick([s = engine::Ref<engine::GameObject>(show), h = engine::Ref<engine::GameObject>(hide),
                     sw = engine::Ref<engine::GameObject>(showWorld), hw = engine::Ref<engine::GameObject>(hideWorld)] {
        // The old page goes first, so the two are not active together. The page being hidden holds
        // this very tab. The engine page has no world root and passes null for it, which the tests
        // skip.
        if (h) h->SetActive(false);
        if (hw) hw->SetActive(false);
        if (s) s->SetActive(true);
        if (sw) sw->SetActive(true);
    });
}

void BuildUiDemo(bool gamePage) {
    // The event system stands outside both canvases, so hiding either page leaves it active to
    // serve the other.
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::Canvas* canvas = engine::CreateCanvas("UiDemoCanvas", "HUD", 0);
    RectTransform* root = canvas->rectTransform();
    RectTransform* bg = Stretched(root, "Background");
    bg->GetGameObject()->AddComponent<engine::RawImage>()->texture = GradientTexture();
    // One sprite is shared by the buttons, the name field, the list frame and the disabled group;
    // each tints it with its own colour.
    const auto panel = PanelSprite();

    engine::Text* title = Label(Place(root, "Title", -50, 16, 340, 48), "Engine UI demo", 34);
    title->bold = true;
    title->outlineWidth = 2;
    title->color = Color(1.f, 0.9f, 0.55f);

    // Buttons in a horizontal row; the count shows in the status label.
    RectTransform* row = Place(root, "ButtonRow", 0, 76, 440, 56);
    auto* layout = row->GetGameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 12;
    layout->childControlWidth = true;
    layout->childControlHeight = true;
    engine::Text* status = Label(Place(root, "Status", 0, 136, 440, 24), "Tap a button", 18);
    // One count for all three buttons, held by a shared pointer because the handlers outlive this
    // function. Pressing Play and then Shop shows "Shop pressed (2)".
    auto clicks = std::make_shared<int>(0);
    for (const char* name : {"Play", "Shop", "Settings"}) {
        // The buttons get no size of their own, since the row's layout group controls both width
        // and height.
        RectTransform* b = engine::CreateUiObject(name, row);
        engine::Image* img = Fill(b, Color(0.35f, 0.55f, 0.95f), panel);
        img->type = engine::Image::Type::Sliced;
        auto* button = b->GetGameObject()->AddComponent<engine::Button>();
        button->targetGraphic = img;
        button->onClick.Subscribe([status, clicks, n = std::string(name)] {
            status->text = n + " pressed (" + std::to_string(++*clicks) + ")";
        });
        Label(Stretched(b, "Label"), name, 20)->bold = true;
    }

    // Slider with its value.
    RectTransform* sliderArea = Place(root, "Slider", -40, 172, 300, 24);
    Fill(sliderArea, Color(0.12f, 0.12f, 0.18f));
    RectTransform* fill = engine::CreateUiObject("Fill", sliderArea);
    Fill(fill, Color(0.35f, 0.85f, 0.45f));
    fill->SetPivot({0.f, 0.5f});
    RectTransform* handle = engine::CreateUiObject("Handle", sliderArea);
    handle->SetSizeDelta({20, 8});
    Fill(handle, Color::White());
    auto* slider = sliderArea->GetGameObject()->AddComponent<engine::Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    // With a zero size delta the fill's size comes from its anchors alone, with no extra margin.
    fill->SetSizeDelta({0, 0});
    engine::Text* sliderValue = Label(Place(root, "SliderValue", 165, 172, 90, 24), "40 %", 18);
    slider->onValueChanged.Subscribe([sliderValue](float v) {
        // Rounds to the nearest per cent where a plain cast would cut off: 0.456 shows 46 %, not
        // 45 %.
        sliderValue->text = std::to_string(static_cast<int>(std::nearbyint(v * 100.f))) + " %";
    });
    // Set after the handler is subscribed. The label's starting text already says 40 %, so change
    // both together.
    slider->SetValue(0.4f);

    // Input field with placeholder and caret.
    RectTransform* field = Place(root, "NameField", 0, 212, 400, 44);
    engine::Image* fieldBg = Fill(field, Color(0.9f, 0.9f, 0.95f), panel);
    fieldBg->type = engine::Image::Type::Sliced;
    engine::Text* typed = Label(Stretched(field, "Text"), "", 20, engine::TextAnchor::MiddleLeft);
    // The hint below has the same margins, so typed text begins where the placeholder did, clear
    // of the frame's rim.
    typed->margins = {14, 0, 14, 0};
    typed->color = Color(1.f, 1.f, 1.f);
    engine::Text* hint = Label(Stretched(field, "Placeholder"), "Type your name (max 12)", 20, engine::TextAnchor::MiddleLeft);
    hint->margins = {14, 0, 14, 0};
    hint->color = Color(0.7f, 0.7f, 0.75f, 0.8f);
    RectTransform* caret = engine::CreateUiObject("Caret", field);
    caret->SetSizeDelta({2, 26});
    Fill(caret, Color::White());
    auto* input = field->GetGameObject()->AddComponent<engine::InputField>();
    input->textComponent = typed;
    input->placeholder = hint;
    input->caret = caret;
    // The placeholder text names this limit too and has to change with it.
    input->characterLimit = 12;
    input->onEndEdit.Subscribe([status](const std::string& s) { status->text = "Hello, " + (s.empty() ? std::string("stranger") : s); });

    // Scroll list in a masked viewport with a vertical scrollbar.
    RectTransform* listFrame = Place(root, "ListFrame", -30, 272, 380, 230);
    Fill(listFrame, Color::White(), panel)->type = engine::Image::Type::Sliced;
    // The inset leaves a viewport of 364 by 214 inside the 380 by 230 frame, so the panel's rim
    // stays visible around the masked rows.
    RectTransform* view = Stretched(listFrame, "Viewport", 8);
    Fill(view, Color(0, 0, 0, 0.25f));
    view->GetGameObject()->AddComponent<engine::RectMask2D>();
    RectTransform* content = engine::CreateUiObject("Content", view);
    // Anchored to the viewport's top edge and as wide as the viewport; the height is fixed below.
    // The list therefore starts at its first row.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    constexpr int kRows = 20;
    // Twenty rows at a pitch of 40 make 800, against a viewport height of 214, which leaves 586 to
    // scroll.
    content->SetSizeDelta({0, kRows * 40.f});
    for (int i = 0; i < kRows; ++i) {
        RectTransform* item = engine::CreateUiObject("Row", content);
        item->SetAnchors({0, 1}, {1, 1});
        item->SetPivot({0.5f, 1});
        item->SetSizeDelta({-8, 36});
        // A row is 36 high with a gap of 4 above it: row 0 spans 4 to 40 and row 19 spans 764 to
        // 800, exactly the content's end. The pitch of 40 here must match the content height.
        item->SetAnchoredPosition({0, -4.f - 40.f * i});
        Fill(item, i % 2 ? Color(0.22f, 0.26f, 0.4f) : Color(0.28f, 0.32f, 0.5f));
        Label(Stretched(item, "Label", 4), "Scroll row " + std::to_string(i + 1), 18, engine::TextAnchor::MiddleLeft)->margins = {10, 0, 0, 0};
    }
    auto* scroll = view->GetGameObject()->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    // Equal to the row pitch.
    scroll->scrollSensitivity = 40.f;
    // Same top and height as the list frame. The frame ends at x 160 and the track begins at 167.
    RectTransform* track = Place(root, "Scrollbar", 175, 272, 16, 230);
    Fill(track, Color(0.12f, 0.12f, 0.18f));
    RectTransform* barHandle = Stretched(track, "Handle");
    Fill(barHandle, Color(0.9f, 0.75f, 0.35f));
    auto* bar = track->GetGameObject()->AddComponent<engine::Scrollbar>();
    bar->handleRect = barHandle;
    scroll->SetVerticalScrollbar(bar);

    // Fills: a radial cooldown ring and a horizontal bar, animated; a tiled strip.
    RectTransform* ringBox = Place(root, "Cooldown", -170, 518, 90, 90);
    Fill(ringBox, Color(0.1f, 0.1f, 0.15f));
    engine::Image* ring = Fill(Stretched(ringBox, "Ring", 4), Color(0.95f, 0.45f, 0.3f), WhiteSprite());
    ring->type = engine::Image::Type::Filled;
    ring->fillMethod = engine::Image::FillMethod::Radial360;
    // The origin is a plain integer, hence the cast from the enum that belongs to the radial
    // method.
    ring->fillOrigin = static_cast<int>(engine::Image::Origin360::Top);
    ring->fillAmount = 0.75f;
    RectTransform* barBox = Place(root, "Progress", 50, 530, 320, 24);
    Fill(barBox, Color(0.1f, 0.1f, 0.15f));
    engine::Image* progress = Fill(Stretched(barBox, "Fill", 3), Color(0.3f, 0.8f, 0.95f), WhiteSprite());
    progress->type = engine::Image::Type::Filled;
    progress->fillAmount = 0.6f;
    engine::Image* tiles = Fill(Place(root, "Tiled", 50, 566, 320, 32), Color::White(), CheckerSprite());
    tiles->type = engine::Image::Type::Tiled;
    // Placed on the canvas root, so it is switched off together with the page whose images it
    // drives.
    auto* animator = root->GetGameObject()->AddComponent<DemoAnimator>();
    animator->ring = ring;
    animator->bar = progress;

    // A square picture fitted in a wide frame, and a best-fit label beside it.
    RectTransform* wide = Place(root, "AspectFrame", -120, 620, 200, 90);
    Fill(wide, Color(0.1f, 0.1f, 0.15f));
    RectTransform* square = engine::CreateUiObject("Square", wide);
    Fill(square, Color::White(), CheckerSprite());
    auto* fitter = square->GetGameObject()->AddComponent<engine::AspectRatioFitter>();
    fitter->aspectMode = engine::AspectRatioFitter::AspectMode::FitInParent;
    // In the 200 by 90 frame the height is the tighter limit, so a ratio of 1 gives a 90 by 90
    // square.
    fitter->aspectRatio = 1.f;
    RectTransform* fitBox = Place(root, "BestFit", 110, 620, 220, 40);
    Fill(fitBox, Color(0.1f, 0.1f, 0.15f));
    engine::Text* fitted = Label(Stretched(fitBox, "Label", 2), "Best fit shrinks long labels to the box", 40);
    fitted->resizeTextForBestFit = true;
    fitted->resizeTextMinSize = 8;
    fitted->resizeTextMaxSize = 40;
    // Without wrapping the whole sentence has to fit on one line of the 216 by 36 label, which
    // forces the size down from 40.
    fitted->wrap = false;
    engine::Text* clipped = Label(Place(root, "Ellipsis", 110, 666, 220, 44), "Long words wrap and then end in an ellipsis when the box is full", 16, engine::TextAnchor::UpperLeft);
    clipped->overflow = engine::TextOverflow::Ellipsis;

    // A faded, non-interactable group with a button that cannot be pressed.
    RectTransform* faded = Place(root, "DisabledGroup", 0, 720, 440, 56);
    auto* group = faded->GetGameObject()->AddComponent<engine::CanvasGroup>();
    group->alpha = 0.5f;
    group->interactable = false;
    engine::Image* offImg = Fill(faded, Color(0.8f, 0.3f, 0.3f), panel);
    offImg->type = engine::Image::Type::Sliced;
    // The handler exists to show a failure: its text appears in the status label only if the group
    // lets a press through.
    faded->GetGameObject()->AddComponent<engine::Button>()->onClick.Subscribe([status] { status->text = "should not happen"; });
    Label(Stretched(faded, "Label"), "Canvas group: 50 % alpha, not interactable", 18);

    // The second page: the game's own widgets.
    engine::GameObject* gameCanvas = nullptr;
    engine::GameObject* gameWorld = nullptr;
    // Has to run before the tabs are made, because it fills in the two roots that they switch.
    BuildUiDemoGamePage(gamePage, gameCanvas, gameWorld);
    AddPageTab(root, "Game UI >", gameCanvas, canvas->GetGameObject(), gameWorld, nullptr);
    AddPageTab(engine::RectTransform::Of(gameCanvas), "< Engine UI", canvas->GetGameObject(), gameCanvas, nullptr, gameWorld);
    // The other page was given its starting state by its builder. This one is built active and
    // switched off last, so a single page shows at the start.
    if (gamePage) canvas->GetGameObject()->SetActive(false);
}

}  // namespace

// Registers the builders; the pages are made when a scene of that name is loaded. The two names
// differ only in which page starts active.
void RegisterUiDemoScene() {
    engine::SceneManager::Register("ui_demo", [](const engine::Scene&) { BuildUiDemo(false); });
    engine::SceneManager::Register("ui_demo_game", [](const engine::Scene&) { BuildUiDemo(true); });
}

}  // namespace gv
