// The home screen's layout and chrome: the gift slot and the four-slot dock, the
// sprites and tints of its buttons and panels, the brand logo and the idle motion.
#include <cmath>

#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/screens/ScreenSprites.h"
#include "ui/UiPolishAnimator.h"
#include "ui/UiVisualGuard.h"
#include "ui/screens/HomeScreen.h"
#include "ui/widgets/TmvButton.h"

namespace gv {
namespace {

// Null in gives null out, so callers can try one reference after another until a parent turns up.
engine::GameObject* ParentOf(const engine::Component* c) {
    return c != nullptr ? c->GetGameObject()->Parent() : nullptr;
}

// Both anchors sit on one point at the parent's bottom centre, so the size delta is the real size
// and the position runs from that point to the rect's middle. The dock panel at y 50 with height
// 90 therefore spans 5 to 95 above the parent's bottom edge. A null rect is skipped, so results of
// RectTransform::Of can be passed straight in.
void PlaceBottomCentre(engine::RectTransform* rt, engine::Vec2 position, engine::Vec2 size) {
    if (rt == nullptr) return;
    rt->SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
}

// Centres the caption on its parent's middle and then drops it by 33. Its width of 78 stays under
// the slot spacing of 82, which leaves 4 units between neighbouring captions.
void LayoutDockLabel(engine::Text* label) {
    if (label == nullptr) return;
    if (auto* rt = engine::RectTransform::Of(label->GetGameObject())) {
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta({HomeScreen::DockLabelWidth, HomeScreen::DockLabelHeight});
        rt->SetAnchoredPosition({0.f, HomeScreen::DockLabelOffsetY});
    }
    // Wrapping is off, so a long translated caption has to shrink, between sizes 15 and 10, to
    // stay on its one line.
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 10;
    label->resizeTextMaxSize = 15;
    label->wrap = false;
    // The caption must not catch the pointer in place of the button it belongs to.
    label->raycastTarget = false;
}

// A child image made when missing, stretched between the anchors, at the sibling index.
engine::Image* MedallionLayer(engine::GameObject* parent, const char* name, float inset, int siblingIndex) {
    // Looking the layer up by name first lets the chrome be applied again without stacking
    // duplicate children.
    engine::GameObject* go = parent->FindChild(name);
    if (go == nullptr) go = engine::CreateUiObject(name, parent)->GetGameObject();
    auto* rt = engine::RectTransform::Of(go);
    // The inset is a fraction of the parent on each side: 0.16 gives anchors 0.16 to 0.84, so the
    // layer covers 68% of the width and height. The zero offsets below pin the rect to those
    // anchors, so it follows the parent's size.
    rt->SetAnchors({inset, inset}, {1.f - inset, 1.f - inset});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetOffsetMin({0.f, 0.f});
    rt->SetOffsetMax({0.f, 0.f});
    rt->SetLocalScale(engine::Vec3(1.f, 1.f, 1.f));
    go->SetSiblingIndex(siblingIndex);
    auto* image = go->GetComponent<engine::Image>();
    if (image == nullptr) image = go->AddComponent<engine::Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    image->SetEnabled(true);
    return image;
}

}  // namespace

// Finds or makes the gift slot, then spaces the shown slots evenly. It has to run before
// SetupChrome, because ApplyGiftMedallion does nothing while btnGift is unset. Without a parent
// from the shop, skills or dock references the gift slot is neither searched for nor made, but the
// slots that exist are still placed.
void HomeScreen::EnsureGiftButtonAndDockLayout() {
    engine::GameObject* parent = ParentOf(btnShop.Get());
    if (parent == nullptr) parent = ParentOf(btnSkills.Get());
    if (parent == nullptr) parent = ParentOf(arcaneDockImage.Get());
    if (parent != nullptr) {
        // A wired reference wins, then a child with the expected name, and only then is a new
        // button built. This keeps repeated calls from adding a second gift slot.
        if (btnGift.Get() == nullptr)
            if (engine::GameObject* found = parent->FindChild(GiftButtonNodeName))
                btnGift = found->GetComponent<TmvButton>();
        if (btnGift.Get() == nullptr) {
            // A fresh slot with the two children a dock slot keeps: its art and its caption.
            engine::GameObject* go = engine::CreateUiObject(GiftButtonNodeName, parent)->GetGameObject();
            auto* background = engine::CreateUiObject("Background", go);
            background->Stretch();
            auto* art = background->GetGameObject()->AddComponent<engine::Image>();
            auto* caption = engine::CreateUiObject("NavLabel", go)->GetGameObject()->AddComponent<engine::Text>();
            caption->alignment = engine::TextAnchor::MiddleCenter;
            caption->bold = true;
            auto* button = go->AddComponent<TmvButton>();
            // ApplyGiftMedallion later puts its sprites and layers on the button's background
            // image, so the new art has to be handed over here.
            button->backgroundImage = art;
            button->layoutStyle = TmvButton::ButtonLayoutStyle::GraphicOnly;
            btnGift = button;
        }
        TmvButton* gift = btnGift.Get();
        engine::GameObject* giftObject = gift->GetGameObject();
        // A wired button may carry another name; renaming it keeps lookups by GiftButtonNodeName
        // working.
        giftObject->SetName(GiftButtonNodeName);
        // The slot shows only while the gift-code dialog can be opened.
        giftObject->SetActive(static_cast<bool>(OpenGiftCodeDialog));
        gift->SetInteractable(true);
        // Sibling indices only compare within one parent, so the gift slot is moved next to the
        // shop only when both share it.
        if (TmvButton* shop = btnShop.Get(); shop != nullptr && shop->GetGameObject()->Parent() == giftObject->Parent())
            giftObject->SetSiblingIndex(shop->GetGameObject()->SiblingIndex() + 1);
        // This also picks up the caption of a freshly built slot, whose child was given the same
        // "NavLabel" name above.
        if (giftLabelText.Get() == nullptr)
            if (engine::GameObject* label = giftObject->FindChild("NavLabel"))
                giftLabelText = label->GetComponent<engine::Text>();
        if (engine::Text* label = giftLabelText.Get()) label->raycastTarget = false;
    }

    if (engine::Image* dock = arcaneDockImage.Get())
        PlaceBottomCentre(engine::RectTransform::Of(dock->GetGameObject()), {0.f, FourButtonDockPosY},
                          {FourButtonDockWidth, FourButtonDockHeight});
    struct Slot {
        TmvButton* button;
        engine::Text* label;
    };
    // The array order is the left-to-right order in the dock.
    const Slot slots[4] = {{btnSkills.Get(), skillsLabelText.Get()},
                           {btnChallenges.Get(), challengesLabelText.Get()},
                           {btnShop.Get(), shopLabelText.Get()},
                           {btnGift.Get(), giftLabelText.Get()}};
    // The shown slots are counted in a pass of their own because each x depends on the total. With
    // four shown the slots land at -123, -41, 41 and 123; with the gift hidden the other three
    // land at -82, 0 and 82.
    int shown = 0;
    for (const Slot& slot : slots)
        if (slot.button != nullptr && slot.button->GetGameObject()->ActiveSelf()) ++shown;
    int index = 0;
    for (const Slot& slot : slots) {
        if (slot.button == nullptr) continue;
        const bool active = slot.button->GetGameObject()->ActiveSelf();
        // A hidden slot takes the index just past the last shown one, so it leaves no gap: with
        // three shown it waits at x 164. The lower bound of 1 keeps the slot count valid when
        // every button is hidden.
        const float x = DockSlotX(active ? index : shown, std::max(shown, 1));
        if (active) ++index;
        PlaceBottomCentre(engine::RectTransform::Of(slot.button->GetGameObject()), {x, DockButtonPosY},
                          {DockButtonSize, DockButtonSize});
        LayoutDockLabel(slot.label);
    }
    if (engine::GameObject* pip = shopDailyBonusPip.Get())
        if (auto* rt = engine::RectTransform::Of(pip)) rt->SetAnchoredPosition({-1.f, 2.f});
}

// Each step checks its own references, so a scene lacking some of these widgets still gets the
// rest styled. The brand logo is not part of this pass; SetupBrandLogo handles it.
void HomeScreen::SetupChrome() {
    if (_sprites == nullptr) return;  // the scene's own art stays
    ApplyOrbPillChrome();
    ApplyRankShelfChrome();
    ApplyOptionsChrome();
    ApplyDockPanelChrome();
    ApplyKeystoneChrome();
    ApplyDockIcon(btnSkills.Get(), {"icon_btn_skill"}, {"icon_btn_skill"});
    ApplyDockIcon(btnChallenges.Get(), {"home_ch"}, {"home_ch_press", "home_ch"});
    ApplyDockIcon(btnShop.Get(), {"btn_orb_shop"}, {"btn_orb_shop_p", "btn_orb_shop"});
    ApplyGiftMedallion();
    ApplyPipChrome();
}

void HomeScreen::ApplyOrbPillChrome() {
    TmvButton* pill = btnOrbPill.Get();
    if (pill == nullptr || pill->BackgroundImage() == nullptr) return;
    auto sprite = Resolve({"ui_top_orb_pill_9slice", "ui_ledger_pill_9slice"});
    // Slicing needs a sprite with a border. Without one the generated plaque takes over, tinted
    // slate, whereas real art keeps its own colours under white.
    if (UiVisualGuard::HasBorder(sprite.get())) {
        pill->SetButtonSprites(sprite, sprite, engine::Color::White());
    } else {
        sprite = UiVisualGuard::GetOrCreateRoundedPlaqueSprite();
        pill->SetButtonSprites(sprite, sprite, UiVisualGuard::PaletteSlateBg);
    }
    UiVisualGuard::EnforceSlicedPanel(pill->BackgroundImage(), sprite);
}

// The panel image decides whether anything happens: without it the shelf button is left alone too.
// Button and panel get the same sprite and tint so that they match.
void HomeScreen::ApplyRankShelfChrome() {
    engine::Image* panel = constellationShelfImage.Get();
    if (panel == nullptr) return;
    auto sprite = Resolve({"ui_ledger_pill_9slice"});
    const bool found = UiVisualGuard::HasBorder(sprite.get());
    if (!found) sprite = UiVisualGuard::GetOrCreateRoundedPlaqueSprite();
    const engine::Color tint = found ? engine::Color::White() : UiVisualGuard::PaletteSlateBg;
    if (TmvButton* shelf = btnRankShelf.Get()) shelf->SetButtonSprites(sprite, sprite, tint);
    UiVisualGuard::EnforceSlicedPanel(panel, sprite);
    panel->color = tint;
    // The panel has to receive the pointer, unlike the dock panel, which is only a backdrop.
    panel->raycastTarget = true;
}

void HomeScreen::ApplyOptionsChrome() {
    TmvButton* options = btnOptions.Get();
    if (options == nullptr) return;
    auto normal = Resolve({"ui_btn_settings_circle", "home_btn_settings"});
    // With no normal sprite the button keeps the art it already has, and the pressed art is not
    // applied alone.
    if (!normal) return;
    auto pressed = Resolve({"ui_btn_settings_circle_press", "ui_btn_settings_circle", "home_btn_settings_press",
                            "home_btn_settings"});
    options->SetButtonSprites(normal, pressed ? pressed : normal, engine::Color::White());
    if (engine::Image* bg = options->BackgroundImage()) {
        // Bordered art can be stretched as a sliced panel; borderless art goes through the
        // aspect-safe path instead.
        if (UiVisualGuard::HasBorder(normal.get()))
            UiVisualGuard::EnforceSlicedPanel(bg, normal);
        else
            UiVisualGuard::EnforceAspectSafe(bg, false, false);
    }
}

void HomeScreen::ApplyDockPanelChrome() {
    engine::Image* dock = arcaneDockImage.Get();
    if (dock == nullptr) return;
    auto sprite = Resolve({"ui_home_dock_9slice"});
    if (UiVisualGuard::HasBorder(sprite.get())) {
        UiVisualGuard::EnforceSlicedPanel(dock, sprite);
        dock->color = engine::Color::White();
    } else {
        UiVisualGuard::EnforceSlicedPanel(dock, UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
        dock->color = UiVisualGuard::PaletteSlateDark;
    }
    // The dock panel lies behind the slots and must not take pointer input itself.
    dock->raycastTarget = false;
}

void HomeScreen::ApplyKeystoneChrome() {
    TmvButton* keystone = btnExpeditionKeystone.Get();
    if (keystone == nullptr) return;
    if (auto normal = Resolve({"ui_cta_keystone_9slice", "button_normal"})) {
        auto pressed = Resolve({"button_click", "ui_cta_keystone_9slice"});
        keystone->SetButtonSprites(normal, pressed ? pressed : normal, engine::Color::White());
    }
    // Text layout and breathing are set even when no sprite was found, so the play button behaves
    // the same with the scene's own art.
    keystone->ConfigureTextLayout(TmvButton::ButtonLayoutStyle::Symmetric, TmvButton::ButtonTextAlign::Center, 0.f, true,
                                  18.f, 28.f);
    keystone->SetCtaBreathingEnabled(true);
}

// Missing normal art leaves the button untouched, while missing pressed art falls back to the
// normal sprite. Skills passes the same key for both, so its picture does not change on press.
void HomeScreen::ApplyDockIcon(TmvButton* button, const std::vector<std::string>& normalKeys,
                               const std::vector<std::string>& pressedKeys) {
    if (button == nullptr) return;
    auto normal = Resolve(normalKeys);
    if (!normal) return;
    auto pressed = Resolve(pressedKeys);
    button->SetButtonSprites(normal, pressed ? pressed : normal, engine::Color::White());
    UiVisualGuard::EnforceAspectSafe(button->BackgroundImage(), false, false);
}

// Builds the gift icon in layers when backdrop, icon and background image are all present. With
// only the icon, that icon becomes the whole button face; with no icon the button stays as it was.
void HomeScreen::ApplyGiftMedallion() {
    TmvButton* gift = btnGift.Get();
    if (gift == nullptr) return;
    auto backdrop = Resolve({"btn_speed_bg"});
    auto icon = Resolve({"shop_pack_daily", "btn_orb_shop"});
    engine::Image* background = gift->BackgroundImage();
    if (backdrop && icon && background != nullptr) {
        gift->SetButtonSprites(backdrop, backdrop, engine::Color::White());
        UiVisualGuard::EnforceAspectSafe(background, false, false);
        // The two layers added below ignore the pointer, so the background has to catch it for the
        // whole medallion.
        background->raycastTarget = true;
        // Disc and glyph are children of the background and scale with it. On a background 52 wide
        // the disc is about 35 across and the glyph's box about 33, so the icon stays within the
        // disc's bounds. Indices 0 and 1 fix their order.
        engine::Image* inner = MedallionLayer(background->GetGameObject(), "GiftMedallionBackdrop", 0.16f, 0);
        inner->sprite = ScreenSprites::GetOrCreateSolidDiscSprite();
        inner->color = GiftMedallionInnerNavy;
        engine::Image* glyph = MedallionLayer(background->GetGameObject(), "GiftIcon", 0.18f, 1);
        glyph->sprite = icon;
        glyph->color = engine::Color::White();
    } else if (icon) {
        gift->SetButtonSprites(icon, icon, engine::Color::White());
        UiVisualGuard::EnforceAspectSafe(background, false, false);
    }
}

void HomeScreen::ApplyPipChrome() {
    if (engine::Image* pip = skillsUpgradePipImage.Get()) {
        if (auto sprite = Resolve({"ui_red_dot_pip"})) {
            pip->sprite = sprite;
            pip->color = engine::Color::White();
        } else {
            // The solid disc has no art of its own to show, so the crimson tint makes it read as a
            // notification dot.
            pip->sprite = ScreenSprites::GetOrCreateSolidDiscSprite();
            pip->color = FallbackCrimsonPip;
        }
        pip->preserveAspect = true;
        pip->raycastTarget = false;
    }
    if (engine::Image* lock = challengeLockIcon.Get()) {
        auto sprite = Resolve({"ui_icon_lock_small"});
        if (sprite) {
            lock->sprite = sprite;
            lock->color = engine::Color::White();
        }
        // The lock has no generated substitute, so its image is switched off when the sprite is
        // missing. Only the image is affected; the lock overlay object keeps its own state.
        lock->SetEnabled(sprite != nullptr);
        lock->preserveAspect = true;
        lock->raycastTarget = false;
    }
    if (engine::GameObject* pip = shopDailyBonusPip.Get())
        if (auto* image = pip->GetComponent<engine::Image>())
            UiVisualGuard::EnforceSlicedPanel(image, UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
}

// Picks the logo for the active language and falls back to the other language's art before the
// shared key. If nothing resolves, a sprite already on the image stays in use.
void HomeScreen::SetupBrandLogo() {
    const bool zh = IsChineseActive();
    auto sprite = zh ? Resolve({"glint_vane_logo_zh", "glint_vane_logo", "ui_logo_glint_vane"})
                     : Resolve({"glint_vane_logo", "glint_vane_logo_zh", "ui_logo_glint_vane"});
    engine::Image* logo = brandLogoImage.Get();
    if (logo == nullptr) return;
    if (sprite) logo->sprite = sprite;
    // Only the image component is disabled here, not its object, because the fallback plaque is a
    // child of that object and must still be able to show.
    logo->SetEnabled(logo->sprite != nullptr);
    UiVisualGuard::EnforceAspectSafe(logo, false, false);
    if (engine::GameObject* plaque = logo->GetGameObject()->FindChild("FallbackPlaque")) {
        plaque->SetActive(logo->sprite == nullptr);
        if (engine::GameObject* title = plaque->FindChild("BrandTitleText")) _fallbackTitle = title->GetComponent<engine::Text>();
        if (engine::GameObject* sub = plaque->FindChild("BrandSubtitleText"))
            _fallbackSubtitle = sub->GetComponent<engine::Text>();
        // The texts follow the language even while the plaque is hidden, so they are right if it
        // appears later.
        if (engine::Text* title = _fallbackTitle.Get()) title->text = zh ? "星翎" : "GLINTVANE";
        if (engine::Text* sub = _fallbackSubtitle.Get()) sub->text = zh ? "秘壁" : "WARDSPIRE";
    }
    _logoRect = engine::RectTransform::Of(logo->GetGameObject());
    // The rest position is captured once. AnimateMotion keeps moving the logo, so reading it again
    // on a later call would take a shifted position as the new base and let the logo drift.
    if (!_logoBaseCaptured && _logoRect.Get() != nullptr) {
        _logoBasePosition = _logoRect->anchoredPosition();
        _logoBaseCaptured = true;
    }
}

// Runs on unscaled time, so the idle motion does not depend on the game's time scale. It does
// nothing for the logo until SetupBrandLogo has stored its rect.
void HomeScreen::AnimateMotion() {
    const float t = engine::Time::UnscaledTime();
    if (engine::RectTransform* logo = _logoRect.Get()) {
        // The offset is worked out from the stored base each time instead of being added up, so no
        // error builds. The logo moves 3 units either way with a period of about 4.2 seconds; at t
        // = 1.05 it is near the top, at base y + 3.
        logo->SetAnchoredPosition({_logoBasePosition.x, _logoBasePosition.y + 3.f * std::sin(1.5f * t)});
        logo->SetLocalScale(engine::Vec3(1.f, 1.f, 1.f));
    }
    // A hidden pip is skipped and keeps its last scale. Since the scale depends on the clock
    // alone, it rejoins the rhythm at the current phase when shown again.
    if (engine::Image* pip = skillsUpgradePipImage.Get(); pip != nullptr && pip->GetGameObject()->ActiveInHierarchy()) {
        const float s = UiPolishAnimator::EvaluateBreathingScale(4.f * t, 0.12f);
        pip->GetTransform()->SetLocalScale(engine::Vec3(s, s, 1.f));
    }
    // The shop pip gets a slower clock factor, 3.2 against 4, and a smaller second argument, 0.06
    // against 0.12, so the two pips do not pulse in step.
    if (engine::GameObject* pip = shopDailyBonusPip.Get(); pip != nullptr && pip->ActiveInHierarchy()) {
        const float s = UiPolishAnimator::EvaluateBreathingScale(3.2f * t, 0.06f);
        pip->GetTransform()->SetLocalScale(engine::Vec3(s, s, 1.f));
    }
}

}  // namespace gv
