// "02_Home": the camp backdrop, the top orb pill and options button, the brand logo,
// the rank shelf, the play keystone with its first-visit pointer, the four-slot dock,
// the message banner and the dialog stack.
#include "app/ScreenSceneKit.h"
#include "app/ScreenScenes.h"
#include "core/GameConstants.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiVisualGuard.h"
#include "ui/ModalStackManager.h"
#include "ui/screens/HomeScreen.h"
#include "ui/widgets/ToastBannerView.h"
#include "ui/widgets/HelpArrowAnimator.h"
#include "ui/widgets/TmvButton.h"
#include "vfx/HomeCampAtmosphereVFX.h"

namespace gv {
namespace {

using namespace scenekit;

// Returns the rect so that a caller can still narrow it, as LowerShade does with its anchors.
engine::RectTransform* Stretched(engine::RectTransform* parent, const char* name) {
    engine::RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->Stretch();
    return rt;
}

// A dock slot: the icon button and its caption below it.
TmvButton* DockSlot(engine::RectTransform* dock, const char* name, engine::Text*& caption) {
    // Each slot starts from this same rect, whatever its name, so the helper does not spread the
    // slots along the dock.
    engine::RectTransform* rt = Box(dock, name, {0.5f, 0.f}, {0.f, 63.f}, {52.f, 52.f});
    engine::Image* art = AddImage(rt);
    art->preserveAspect = true;
    auto* button = rt->GetGameObject()->AddComponent<TmvButton>();
    button->backgroundImage = art;
    button->layoutStyle = TmvButton::ButtonLayoutStyle::GraphicOnly;
    // The caption goes back through the reference because the return value is the button. It is a
    // child of the button and so moves along with it, and its text starts empty.
    caption = AddText(Box(rt, "NavLabel", {0.5f, 0.5f}, {0.f, -33.f}, {78.f, 18.f}), "", 15, GameConstants::ColorGold,
                      true);
    caption->outlineWidth = 1;
    caption->outlineColor = {0.f, 0.f, 0.f, 0.7f};
    return button;
}

engine::Image* Badge(engine::RectTransform* shelf, const char* name, float x) {
    engine::Image* badge = AddImage(Box(shelf, name, {0.5f, 0.5f}, {x, 0.f}, {56.f, 56.f}));
    badge->preserveAspect = true;
    // Badges lie on a shelf that is itself a button. Kept out of hit tests, they leave the press
    // to the shelf panel.
    badge->raycastTarget = false;
    return badge;
}

}  // namespace

// Works in three steps: create the screen component on an inactive root, build the tree under it,
// then hand the screen its pointers and switch the root on. A new widget that the screen uses
// needs both its node and its assignment before that last step.
void BuildHomeScene(const engine::Scene&) {
    engine::RectTransform* canvas = CreateScreenCanvas("HomeCanvas");
    engine::RectTransform* root = Stretched(canvas, "02_Home");
    engine::GameObject* rootObject = root->GetGameObject();
    // Switched off before the component is added, so that HomeScreen does not wake while its
    // fields are still null.
    rootObject->SetActive(false);
    auto* screen = rootObject->AddComponent<HomeScreen>();

    // The camp backdrop: night sky over the world map.
    engine::RectTransform* back = Stretched(root, "HomeBack");
    Backdrop(back, "Sky", {0.05f, 0.08f, 0.12f, 1.f}, {0.1f, 0.09f, 0.24f, 1.f});
    // The map picture is optional: without the sprite no land node is made and the sky stands
    // alone.
    if (auto map = Sprite("map_full")) {
        engine::Image* land = AddImage(Box(back, "CampLand", {0.5f, 0.5f}, {0.f, -40.f}, {880.f, 880.f}),
                                       {0.3f, 0.34f, 0.5f, 0.5f}, map);
        land->raycastTarget = false;
        CoverParent(engine::RectTransform::Of(land->GetGameObject()), 1.1f);
    }
    engine::RectTransform* vignette = Stretched(back, "LowerShade");
    // Replaces the full stretch with the bottom 40 percent of the backdrop, so on a parent 800
    // high the shade covers 320.
    vignette->SetAnchors({0.f, 0.f}, {1.f, 0.4f});
    // Both ends share one colour and only alpha changes, from 0.9 to 0, so the shade runs out
    // without a visible edge.
    Backdrop(vignette, "Shade", {0.03f, 0.04f, 0.09f, 0.9f}, {0.03f, 0.04f, 0.09f, 0.f});
    Stretched(back, "CampStageLayer")->GetGameObject()->AddComponent<HomeCampAtmosphereVFX>();

    // Top bar: the orb pill on the left, the options button on the right.
    engine::RectTransform* pillRect = Box(root, "OrbPill", {0.f, 1.f}, {104.f, -38.f}, {184.f, 46.f});
    engine::Image* pillArt = AddImage(pillRect, {1, 1, 1, 1}, UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
    auto* pill = pillRect->GetGameObject()->AddComponent<TmvButton>();
    pill->backgroundImage = pillArt;
    pill->layoutStyle = TmvButton::ButtonLayoutStyle::GraphicOnly;
    // Taking offsets as rect centres, the 184 wide pill holds the level at 8 to 68, the orb icon
    // at 83 to 113 and the count at 112 to 176. Icon and count already touch, so widening one
    // means moving the other.
    engine::Text* level = AddText(Box(pillRect, "HeroLevel", {0.f, 0.5f}, {38.f, 0.f}, {60.f, 30.f}), "Lv.0", 18,
                                  {1, 1, 1, 1}, true);
    engine::Image* orbIcon = AddImage(Box(pillRect, "OrbIcon", {0.5f, 0.5f}, {6.f, 0.f}, {30.f, 30.f}), {1, 1, 1, 1},
                                      Sprite("orbs_icon_gain"));
    orbIcon->preserveAspect = true;
    orbIcon->raycastTarget = false;
    engine::Text* orbs = AddText(Box(pillRect, "OrbCount", {1.f, 0.5f}, {-40.f, 0.f}, {64.f, 30.f}), "0", 20,
                                 GameConstants::ColorGold, true);
    engine::RectTransform* optionsRect = Box(root, "OptionsButton", {1.f, 1.f}, {-38.f, -38.f}, {52.f, 52.f});
    auto* options = optionsRect->GetGameObject()->AddComponent<TmvButton>();
    options->backgroundImage = AddImage(optionsRect);
    options->layoutStyle = TmvButton::ButtonLayoutStyle::GraphicOnly;

    // Brand logo with the text plaque for a build without logo art.
    engine::RectTransform* logoRect = Box(root, "BrandLogo", {0.5f, 1.f}, {0.f, -186.f}, {380.f, 190.f});
    engine::Image* logo = AddImage(logoRect);
    logo->preserveAspect = true;
    logo->raycastTarget = false;
    // No screen field points to the plaque or its two texts, so code that wants them has to find
    // them in the tree; take care when renaming these nodes.
    engine::RectTransform* plaque = Stretched(logoRect, "FallbackPlaque");
    AddText(Box(plaque, "BrandTitleText", {0.5f, 0.5f}, {0.f, 22.f}, {360.f, 64.f}), "", 52, GameConstants::ColorGold, true)
        ->outlineWidth = 2;
    AddText(Box(plaque, "BrandSubtitleText", {0.5f, 0.5f}, {0.f, -34.f}, {360.f, 34.f}), "", 26, {0.8f, 0.9f, 1.f, 1.f},
            true);
    // Starts hidden, as it shares the logo's rect and would otherwise show together with the logo
    // picture.
    plaque->GetGameObject()->SetActive(false);

    // Rank shelf: one badge per trial school.
    engine::RectTransform* shelfRect = Box(root, "RankShelf", {0.5f, 0.5f}, {0.f, 30.f}, {300.f, 80.f});
    engine::Image* shelfPanel = AddImage(shelfRect);
    auto* shelf = shelfRect->GetGameObject()->AddComponent<TmvButton>();
    shelf->backgroundImage = shelfPanel;
    shelf->layoutStyle = TmvButton::ButtonLayoutStyle::GraphicOnly;
    // The badges are 66 apart and 56 wide, which leaves gaps of 10, and the offsets mirror around
    // 0 to keep the row centred. A fifth badge would need all the offsets worked out again.
    screen->fireRankBadge = Badge(shelfRect, "FireBadge", -99.f);
    screen->iceRankBadge = Badge(shelfRect, "IceBadge", -33.f);
    screen->deathRankBadge = Badge(shelfRect, "DeathBadge", 33.f);
    screen->ultimateRankBadge = Badge(shelfRect, "UltimateBadge", 99.f);
    // Nothing here switches the spinner off, so it is active when the screen wakes.
    engine::RectTransform* spinner = Box(shelfRect, "RankLoadingSpinner", {0.5f, 0.5f}, {0.f, 0.f}, {32.f, 32.f});
    AddImage(spinner, {1, 1, 1, 0.6f}, UiVisualGuard::GetOrCreateRingSprite());

    // Play keystone and its first-visit pointer.
    engine::RectTransform* keystoneRect = Box(root, "ExpeditionKeystone", {0.5f, 0.f}, {0.f, 196.f}, {250.f, 78.f});
    TmvButton* keystone = AddButton(keystoneRect, "PLAY", 28);
    keystone->colorStyle = TmvButton::LabelColorStyle::Navy;
    // With offsets as centres, the keystone's top is at 196 + 39 = 235 and the arrow's lower edge
    // at 272 - 28 = 244, a gap of 9. Moving or resizing the keystone means moving the arrow as
    // well, because both hang from the root.
    engine::RectTransform* arrowRect = Box(root, "HelpArrow", {0.5f, 0.f}, {0.f, 272.f}, {56.f, 56.f});
    auto* arrowImage = AddImage(arrowRect);
    arrowImage->preserveAspect = true;
    auto* arrow = arrowRect->GetGameObject()->AddComponent<HelpArrowAnimator>();
    // The animator needs its image before the root is switched on, like the screen's own fields.
    arrow->uiImage = arrowImage;

    // The bottom dock.
    engine::RectTransform* dock = Stretched(root, "Dock");
    // The dock node fills the screen and only this panel is bar-sized. With offsets as centres it
    // spans 5 to 95 in height, which holds the slot icons at 37 to 89 and their captions at 21 to
    // 39.
    engine::Image* dockPanel = AddImage(Box(dock, "DockPanel", {0.5f, 0.f}, {0.f, 50.f}, {424.f, 90.f}));
    engine::Text* skillsLabel = nullptr;
    engine::Text* trialsLabel = nullptr;
    engine::Text* shopLabel = nullptr;
    engine::Text* giftLabel = nullptr;
    TmvButton* skills = DockSlot(dock, "SkillsButton", skillsLabel);
    TmvButton* trials = DockSlot(dock, "ChallengesButton", trialsLabel);
    TmvButton* shop = DockSlot(dock, "ShopButton", shopLabel);
    // The name comes from HomeScreen's own constant, so the builder and the lookup cannot drift
    // apart.
    TmvButton* gift = DockSlot(dock, HomeScreen::GiftButtonNodeName, giftLabel);
    (void)gift;  // found again by name
    engine::RectTransform* skillsRect = engine::RectTransform::Of(skills->GetGameObject());
    // Anchored to the corner of the skills button as its child, so it follows the slot wherever
    // that is placed.
    engine::Image* skillsPip = AddImage(Box(skillsRect, "UpgradePip", {1.f, 1.f}, {-4.f, -4.f}, {16.f, 16.f}));
    engine::RectTransform* trialsRect = engine::RectTransform::Of(trials->GetGameObject());
    // The lock icon hangs under the overlay, so switching the overlay off hides both.
    engine::RectTransform* lockOverlay = Stretched(trialsRect, "LockOverlay");
    engine::Image* lockIcon = AddImage(Box(lockOverlay, "LockIcon", {0.5f, 0.5f}, {0.f, 0.f}, {24.f, 24.f}));
    engine::RectTransform* shopRect = engine::RectTransform::Of(shop->GetGameObject());
    engine::RectTransform* pipRect = Box(shopRect, "DailyBonusPip", {1.f, 1.f}, {-1.f, 2.f}, {44.f, 18.f});
    // The pip covers part of the shop button; out of hit tests, it does not take the press meant
    // for the button.
    AddImage(pipRect, UiVisualGuard::PalettePyro)->raycastTarget = false;
    engine::Text* freeTag = AddText(Stretched(pipRect, "Label"), "FREE", 12, {1, 1, 1, 1}, true);

    screen->toastBanner = AddToastBanner(root, -96.f);
    // Given the canvas rather than the screen root, unlike the toast banner, so the dialogs are
    // not tied to the root's active state.
    screen->modalStack = AddModalStack(canvas);

    // The remaining references are handed over together here; the badges, toast banner and dialog
    // stack were assigned where they were made. The gift button gets no field.
    screen->btnOrbPill = pill;
    screen->heroLevelText = level;
    screen->orbCountText = orbs;
    screen->btnRankShelf = shelf;
    screen->constellationShelfImage = shelfPanel;
    screen->btnOptions = options;
    screen->rankLoadingSpinner = spinner->GetGameObject();
    screen->brandLogoImage = logo;
    screen->ftueHelpArrow = arrow;
    screen->arcaneDockImage = dockPanel;
    screen->btnExpeditionKeystone = keystone;
    screen->btnSkills = skills;
    screen->skillsLabelText = skillsLabel;
    screen->skillsUpgradePipImage = skillsPip;
    screen->btnChallenges = trials;
    screen->challengesLabelText = trialsLabel;
    screen->challengeLockOverlay = lockOverlay->GetGameObject();
    screen->challengeLockIcon = lockIcon;
    screen->btnShop = shop;
    screen->shopLabelText = shopLabel;
    screen->shopDailyBonusPip = pipRect->GetGameObject();
    screen->shopDailyBonusLabelText = freeTag;
    // Has to stay last: the screen starts from here and may read any field set above.
    rootObject->SetActive(true);
}

}  // namespace gv
