// "05_Shop": the vault backdrop, the hero's stats bar, the catalog sheet the shop fills,
// the back button, the message banner and the dialog stack.
#include "app/ScreenSceneKit.h"
#include "app/ScreenScenes.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/ModalStackManager.h"
#include "ui/dialogs/SkillsDialogTemplate.h"
#include "ui/UiVisualGuard.h"
#include "ui/screens/ShopScreen.h"
#include "ui/widgets/StatsDisplayView.h"
#include "ui/widgets/TmvButton.h"
#include "ui/widgets/ToastBannerView.h"

namespace gv {

// As the root is inactive during the build, ShopScreen first wakes up when the stats bar, banner,
// button and dialog stack are all bound.
void BuildShopScene(const engine::Scene&) {
    using namespace scenekit;
    engine::RectTransform* canvas = CreateScreenCanvas("ShopCanvas");
    engine::RectTransform* root = engine::CreateUiObject("05_Shop", canvas);
    root->Stretch();
    engine::GameObject* rootObject = root->GetGameObject();
    rootObject->SetActive(false);
    Backdrop(root, "Background", {0.04f, 0.05f, 0.1f, 1.f}, {0.12f, 0.09f, 0.22f, 1.f});
    engine::Image* glow = AddImage(Box(root, "VaultGlow", {0.5f, 0.5f}, {0.f, 40.f}, {560.f, 640.f}),
                                   {0.95f, 0.7f, 0.3f, 0.12f}, UiVisualGuard::GetOrCreateSoftGlowSprite());
    // The glow is decoration in the middle of the screen and must not catch clicks.
    glow->raycastTarget = false;

    // The sheet is only an empty plaque here, 262 units up and down from a centre 14 below the
    // middle; its rows are not part of this tree.
    engine::RectTransform* sheet = Box(root, "ShopCatalogSheet", {0.5f, 0.5f}, {0.f, -14.f}, {436.f, 524.f});
    engine::Image* sheetArt = AddImage(sheet, UiVisualGuard::PaletteSlateBg, UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
    sheetArt->type = engine::Image::Type::Sliced;

    engine::RectTransform* backRect = Box(root, "BackButton", {0.5f, 0.f}, {0.f, 62.f}, {220.f, 64.f});
    TmvButton* back = AddButton(backRect, "Back", 26);
    back->layoutStyle = TmvButton::ButtonLayoutStyle::Symmetric;
    // The normal art decides: without it the button keeps the plaque AddButton gave it. The click
    // sprite is not checked, so it may be passed as null.
    if (auto normal = Sprite("button_normal")) back->SetButtonSprites(normal, Sprite("button_click"));
    back->colorStyle = TmvButton::LabelColorStyle::Gold;

    auto* screen = rootObject->AddComponent<ShopScreen>();
    screen->statsDisplay = SkillsDialogTemplate::BuildStatsDisplay(root);
    screen->btnBack = back;
    // Between the stats bar and the sheet, so a message covers neither.
    screen->toastBanner = AddToastBanner(root, -130.f);
    // The stack is parented to the canvas, beside the screen root, so switching the root off does
    // not switch off the dialogs with it.
    screen->modalStack = AddModalStack(canvas);
    rootObject->SetActive(true);
}

}  // namespace gv
