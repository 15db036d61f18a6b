/*
 * Builds the common parts of the screen scenes from a few small helpers: Box places a rectangle,
 * AddImage and AddText put a graphic on it, and the larger pieces are put together from these. A
 * scene builder calls CreateScreenCanvas first, since that starts the boot which the later sprite
 * lookups depend on. Components get their fields after they are added, so a builder keeps the
 * surrounding object inactive until the wiring is done; the dialog stack and the banner do this
 * for themselves. The helpers hold no state of their own and return raw pointers to objects that
 * live in the scene tree.
 */
#include "app/ScreenSceneKit.h"

#include "core/EnumNames.h"
#include "core/GameConstants.h"
#include "core/ServiceLocator.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/AppBootstrap.h"
#include "ui/ModalStackManager.h"
#include "ui/BgFullBleedFitter.h"
#include "ui/UiVisualGuard.h"
#include "ui/widgets/TmvButton.h"
#include "ui/widgets/ToastBannerView.h"

namespace gv::scenekit {

// DialogId::Ok, for example, gives "UI/Dialogs/Ok"; AddModalStack stores this path in the binding.
std::string DialogTemplateName(DialogId id) { return "UI/Dialogs/" + EnumName(id); }

engine::RectTransform* CreateScreenCanvas(const std::string& name) {
    // The scene's art comes from the sprite catalog the boot loads.
    AppBootstrap::EnsureBootstrapped();
    // Each call creates another event system along with the canvas, so a scene should call this
    // once.
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    return engine::CreateCanvas(name, "HUD", 0)->rectTransform();
}

// One pixel of width is enough because the colour changes only with height; whoever shows the
// texture stretches it. Row 0 is the bottom.
std::shared_ptr<engine::Texture> GradientTexture(engine::Color bottom, engine::Color top, const std::string& name) {
    auto texture = std::make_shared<engine::Texture>(1, 64, name);
    for (int y = 0; y < 64; ++y) {
        // Dividing by 63, the last row's index, makes both ends exact: row 0 gives k = 0, row 21
        // gives one third and row 63 gives 1. With 64 the top colour would not be reached.
        const float k = static_cast<float>(y) / 63.f;
        texture->SetPixel(0, y, engine::Color(bottom.r + (top.r - bottom.r) * k, bottom.g + (top.g - bottom.g) * k,
                                              bottom.b + (top.b - bottom.b) * k, bottom.a + (top.a - bottom.a) * k));
    }
    return texture;
}

engine::GameObject* Backdrop(engine::RectTransform* parent, const char* name, engine::Color bottom, engine::Color top) {
    engine::RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->Stretch();
    // A RawImage shows a texture directly, so no sprite has to be made for the gradient.
    auto* raw = rt->GetGameObject()->AddComponent<engine::RawImage>();
    raw->texture = GradientTexture(bottom, top, std::string(name) + "_Gradient");
    // The backdrop fills its parent and would otherwise be a pointer target over the whole area.
    raw->raycastTarget = false;
    return rt->GetGameObject();
}

engine::RectTransform* Box(engine::RectTransform* parent, const char* name, engine::Vec2 anchor, engine::Vec2 position,
                           engine::Vec2 size) {
    engine::RectTransform* rt = engine::CreateUiObject(name, parent);
    // With both anchors on one point the parent's size adds nothing, so the size delta is the real
    // size and the position is the offset of the box's centre from that point. Anchor {1, 0},
    // position {-50, 14} and size {90, 20} put the right edge 5 units inside the parent and the
    // box 4 to 24 above its bottom.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// The image keeps the component's default for raycastTarget, so a caller adding pure decoration
// has to switch it off itself.
engine::Image* AddImage(engine::RectTransform* rt, engine::Color color, std::shared_ptr<engine::Sprite> sprite) {
    auto* image = rt->GetGameObject()->AddComponent<engine::Image>();
    image->color = color;
    image->sprite = std::move(sprite);
    return image;
}

engine::Text* AddText(engine::RectTransform* rt, const std::string& text, int size, engine::Color color, bool bold) {
    auto* label = rt->GetGameObject()->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->bold = bold;
    label->alignment = engine::TextAnchor::MiddleCenter;
    // Text does not take pointer hits, so a caption over a button leaves the click to the button.
    label->raycastTarget = false;
    return label;
}

TmvButton* AddButton(engine::RectTransform* rt, const std::string& text, int fontSize) {
    engine::Image* background = AddImage(rt, engine::Color::White(), UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
    background->type = engine::Image::Type::Sliced;
    // The label gets a child object of its own, apart from the background image, and stretches so
    // that it follows the button's size.
    engine::RectTransform* labelRect = engine::CreateUiObject("Label", rt);
    labelRect->Stretch();
    engine::Text* label = AddText(labelRect, text, fontSize, GameConstants::ColorGold, true);
    auto* button = rt->GetGameObject()->AddComponent<TmvButton>();
    button->backgroundImage = background;
    button->labelText = label;
    // The requested size is also the upper limit for the label's font.
    button->maxFontSize = static_cast<float>(fontSize);
    return button;
}

std::shared_ptr<engine::Sprite> Sprite(const char* key) {
    // The registry pointer is passed on unchecked and may be null when none is registered; callers
    // test the returned sprite before they depend on it.
    return UiVisualGuard::TryResolveSprite(ServiceLocator::TryGet<SpriteRegistrySO>(), {key});
}

void CoverParent(engine::RectTransform* square, float scale) {
    if (square == nullptr) return;
    // The extra size goes into the local scale while the fitter is configured with 1, so the
    // factor is applied once: 1.1 makes the picture 10 percent larger than the covering size.
    square->SetLocalScale({scale, scale, 1.f});
    square->GetGameObject()->AddComponent<BgFullBleedFitter>()->Configure(BgFullBleedFitter::FitMode::EnvelopeAspect, 1.f);
}

ModalStackManager* AddModalStack(engine::RectTransform* parent) {
    engine::RectTransform* rt = engine::CreateUiObject("ModalStack", parent);
    rt->Stretch();
    engine::GameObject* go = rt->GetGameObject();
    go->SetActive(false);  // bindings are read when the stack wakes up
    auto* stack = go->AddComponent<ModalStackManager>();
    // The loop walks the enum's numeric values, so Ok must stay the first dialog, Credits the
    // last, and the values between them without gaps. A dialog added after Credits would get no
    // binding.
    for (int id = static_cast<int>(DialogId::Ok); id <= static_cast<int>(DialogId::Credits); ++id) {
        DialogBinding binding;
        binding.DialogId = static_cast<DialogId>(id);
        binding.Template = DialogTemplateName(binding.DialogId);
        stack->dialogBindings.push_back(binding);
    }
    go->SetActive(true);
    return stack;
}

// y is measured from the parent's top edge to the banner's centre, negative downwards: -130 with a
// height of 44 covers 108 to 152 below the top.
ToastBannerView* AddToastBanner(engine::RectTransform* parent, float y) {
    engine::RectTransform* rt = Box(parent, "ToastBanner", {0.5f, 1.f}, {0.f, y}, {420.f, 44.f});
    engine::GameObject* go = rt->GetGameObject();
    go->SetActive(false);
    // Starting fully transparent keeps the empty band from showing when the object is switched on
    // below.
    go->AddComponent<engine::CanvasGroup>()->alpha = 0.f;
    engine::Image* band = AddImage(rt, UiVisualGuard::PaletteSlateDark, UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
    band->type = engine::Image::Type::Sliced;
    band->raycastTarget = false;
    engine::RectTransform* textRect = engine::CreateUiObject("Message", rt);
    textRect->Stretch(12.f, 2.f, 12.f, 2.f);
    engine::Text* text = AddText(textRect, "", 18, GameConstants::ColorGold, true);
    // A long message shrinks from 18 down to 12 to fit the band instead of running past it.
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 12;
    text->resizeTextMaxSize = 18;
    auto* banner = go->AddComponent<ToastBannerView>();
    banner->messageText = text;
    go->SetActive(true);
    return banner;
}

}  // namespace gv::scenekit
