/*
 * Builds the gift code dialog as a tree of engine widgets and registers it under the path its view
 * names. Build works from the outside in: a full-size block, a fixed-size wrapper, an animated
 * node, and within that the background, texts, input field and two buttons. Node places a
 * rectangle, Label and Plaque add a graphic to one, and PlainButton combines them. Captions and
 * art are looked up while building, with English text and a plaque as fallbacks.
 */
#include "ui/dialogs/GiftCodeDialogTemplate.h"

#include <algorithm>

#include "core/GameConstants.h"
#include "core/ILocalizationService.h"
#include "core/ServiceLocator.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiPolishAnimator.h"
#include "ui/UiVisualGuard.h"
#include "ui/dialogs/GiftCodeDialogView.h"

namespace gv {
namespace {

constexpr float PanelWidth = GiftCodeDialogView::DefaultPanelBaseWidth;
constexpr float PanelHeight = 440.f;
constexpr engine::Color InputBackground{0.035f, 0.055f, 0.1f, 1.f};
constexpr engine::Color PlaceholderGrey{0.62f, 0.66f, 0.74f, 0.8f};

// The panel's texts in the player's language; English where no table has the key.
std::string TextOfKey(const char* key, const char* english) {
    auto* localization = ServiceLocator::TryGet<ILocalizationService>();
    if (localization == nullptr) return english;
    std::string text = localization->Get(key);
    // A result equal to the key counts as missing too, so a raw key such as gift_code_tip does not
    // reach the player.
    return text.empty() || text == key ? std::string(english) : text;
}

// Positions run from the parent's centre to the node's own centre, y upwards: the title at 166
// with height 60 covers 136 to 196, inside the panel's upper half of 220.
engine::RectTransform* Node(engine::RectTransform* parent, const char* name, engine::Vec2 position, engine::Vec2 size) {
    engine::RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

engine::Text* Label(engine::RectTransform* rt, const std::string& text, int size, engine::Color color, bool bold = false) {
    auto* label = rt->GetGameObject()->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->bold = bold;
    label->color = color;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

engine::Image* Plaque(engine::RectTransform* rt, engine::Color color, std::shared_ptr<engine::Sprite> sprite = nullptr) {
    auto* image = rt->GetGameObject()->AddComponent<engine::Image>();
    image->sprite = sprite ? sprite : UiVisualGuard::GetOrCreateRoundedPlaqueSprite();
    image->color = color;
    return image;
}

// A plain platform button: an image, a button on it and a stretched label.
// `artKeepsItsShape`: the art is drawn at its own aspect inside the button, narrower than the button,
// so the label keeps within the art and shrinks to fit a long word there.
void PlainButton(engine::RectTransform* parent, const char* name, engine::Vec2 position, const std::string& text,
                 engine::Color labelColor, std::shared_ptr<engine::Sprite> sprite, bool artKeepsItsShape = false) {
    constexpr engine::Vec2 Size{250.f, 84.f};
    // Must come before the sprite is moved into Plaque, which leaves this pointer null. Without a
    // sprite, or with one of zero height, the button's own 250 / 84 is used, so nothing is divided
    // by zero.
    const float artAspect = sprite && sprite->rect().height > 0.f ? sprite->rect().width / sprite->rect().height : Size.x / Size.y;
    engine::RectTransform* rt = Node(parent, name, position, Size);
    engine::Image* image = Plaque(rt, engine::Color::White(), std::move(sprite));
    auto* button = rt->GetGameObject()->AddComponent<engine::Button>();
    button->targetGraphic = image;
    engine::RectTransform* labelRect = engine::CreateUiObject("Label", rt);
    labelRect->Stretch();
    engine::Text* label = Label(labelRect, text, 34, labelColor, true);
    if (artKeepsItsShape) {
        // The rounded ends take about a quarter of the art's height each.
        const float artWidth = std::min(Size.x, Size.y * artAspect);
        // Half of the space beside the art plus a quarter of the height for the rounded end. Art
        // of 200 x 100 is 84 * 2 = 168 wide here, so each side is 41 + 21 = 62 and the caption
        // keeps 126 of 250 units.
        const float side = (Size.x - artWidth) * 0.5f + Size.y * 0.25f;
        label->margins.left = label->margins.right = side;
        label->wrap = false;
        label->resizeTextForBestFit = true;
        label->resizeTextMinSize = 18;
        label->resizeTextMaxSize = 34;
    }
    label->outlineWidth = 1;
    label->outlineColor = engine::Color(0.f, 0.f, 0.f, 0.5f);
}

}  // namespace

void GiftCodeDialogTemplate::Register() { engine::Templates::Register(GiftCodeDialogView::TemplatePath, Build); }

void GiftCodeDialogTemplate::Build(engine::GameObject& root) {
    auto* rootRect = root.AddComponent<engine::RectTransform>();
    rootRect->Stretch();

    engine::RectTransform* block = engine::CreateUiObject("Block", rootRect);
    block->Stretch();
    block->GetGameObject()->AddComponent<engine::Image>();

    // The fixed panel size sits on the wrapper and the animator on its stretched child.
    // Background, texts, input and buttons all hang under that child, so they follow it as one.
    engine::RectTransform* wrapper = Node(rootRect, "ScaleWrapper", {0.f, 0.f}, {PanelWidth, PanelHeight});
    engine::RectTransform* anim = engine::CreateUiObject("OpenAnim", wrapper);
    anim->Stretch();
    anim->GetGameObject()->AddComponent<UiPolishAnimator>();

    engine::RectTransform* bg = engine::CreateUiObject("bg", anim);
    bg->Stretch();
    if (auto frame = UiVisualGuard::TryResolveSprite(ServiceLocator::TryGet<SpriteRegistrySO>(), {"dialog_frame_9slice"})) {
        Plaque(bg, engine::Color::White(), frame);
    } else {
        Plaque(bg, UiVisualGuard::PaletteSlateBg.WithAlpha(0.98f));
    }

    engine::RectTransform* title = Node(anim, "Title", {0.f, 166.f}, {560.f, 60.f});
    Label(title, TextOfKey("gift_code_title", "Gift Code"), 40, GameConstants::ColorGold, true);
    // Measured from the centre, the tip covers 61 to 131, the input -48 to 40 and the buttons -184
    // to -100; a taller box has to fit these gaps.
    engine::RectTransform* tip = Node(anim, "TipStr", {0.f, 96.f}, {580.f, 70.f});
    engine::Text* tipLabel = Label(tip, TextOfKey("gift_code_tip", "Enter a gift code to claim its reward."), 28, engine::Color(0.86f, 0.89f, 0.95f, 1.f));
    tipLabel->wrap = true;

    engine::RectTransform* panel = Node(anim, "RedeemCodePanel", {0.f, -4.f}, {560.f, 88.f});
    engine::RectTransform* inputBg = engine::CreateUiObject("Bg", panel);
    inputBg->Stretch();
    Plaque(inputBg, InputBackground);
    engine::RectTransform* area = engine::CreateUiObject("Text Area", panel);
    // The insets turn the 560 x 88 panel into a text area of 516 x 72. Placeholder and typed text
    // both fill it and align left, so typing starts where the hint stood.
    area->Stretch(22.f, 8.f, 22.f, 8.f);
    engine::RectTransform* placeholderRect = engine::CreateUiObject("Placeholder", area);
    placeholderRect->Stretch();
    engine::Text* placeholder = Label(placeholderRect, TextOfKey("gift_code_placeholder", "Enter gift code"), 32, PlaceholderGrey);
    placeholder->alignment = engine::TextAnchor::MiddleLeft;
    engine::RectTransform* textRect = engine::CreateUiObject("GiftCodeText", area);
    textRect->Stretch();
    engine::Text* typed = Label(textRect, "", 34, engine::Color::White(), true);
    typed->alignment = engine::TextAnchor::MiddleLeft;
    engine::RectTransform* caret = engine::CreateUiObject("Caret", area);
    caret->SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
    caret->SetSizeDelta({3.f, 44.f});
    auto* caretImage = caret->GetGameObject()->AddComponent<engine::Image>();
    caretImage->color = GameConstants::ColorGold;
    caretImage->raycastTarget = false;
    auto* input = panel->GetGameObject()->AddComponent<engine::InputField>();
    input->caret = caret;

    // The dialog tints enabled buttons white, so their look comes from the art.
    const auto* registry = ServiceLocator::TryGet<SpriteRegistrySO>();
    // May be null, in which case both buttons get the plaque. PlainButton takes the pointer by
    // value, so the move inside it leaves this one intact for the second button.
    std::shared_ptr<engine::Sprite> buttonArt = UiVisualGuard::TryResolveSprite(registry, {"button_normal"});
    PlainButton(anim, "CloseBtn", {-150.f, -142.f}, TextOfKey("gift_code_close", "Close"), GameConstants::ColorGold, buttonArt,
                true);
    PlainButton(anim, "ClaimBtn", {150.f, -142.f}, TextOfKey("gift_code_claim", "Claim"), engine::Color::White(), buttonArt);

    // Added last, when the whole tree below the root already exists.
    root.AddComponent<GiftCodeDialogView>();
}

}  // namespace gv
