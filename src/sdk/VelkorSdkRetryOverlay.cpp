// The SDK service's retry card: a full-screen overlay over every scene, built once
// on first use, shown when the boot cannot go on.
#include "core/GameConstants.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/text/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/VelkorSdkService.h"
#include "sdk/VelkorSdkToastMapper.h"

namespace gv {
namespace {

// The regular face is tried before the bold one, so the bold one is taken only when the regular
// one is not found. The choice is made anew for each label and does not depend on the weight that
// AddLabel is asked for.
std::string ResolveProjectFont() {
    for (const char* name : {"TMV_Font_Regular", "TMV_Font_Bold"})
        if (engine::Font::Find(name)) return name;
    return std::string();  // the default family
}

// One point serves as both anchors and as the pivot, so `position` is the gap between the same
// point of parent and child. With anchor {0.5, 1} and position {0, -28} the message's top edge
// lies 28 units below the card's top edge; with {0.5, 0} and {0, 24} the button's bottom edge lies
// 24 units above the card's bottom edge.
engine::RectTransform* Place(engine::RectTransform* rt, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

engine::Text* AddLabel(engine::GameObject* go, const std::string& text, int size, bool bold) {
    auto* label = go->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->bold = bold;
    label->wrap = true;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = engine::Color::White();
    // The text lies over its button, so it takes no raycasts and leaves the taps to the button's
    // image.
    label->raycastTarget = false;
    label->fontName = ResolveProjectFont();
    return label;
}

}  // namespace

// Runs before each show and does its work only while the canvas handle is unset. The handle is
// stored at the end, once the message and button handles are there for ShowOverlay to use.
// OnDestroy clears all three.
void VelkorSdkService::EnsureRetryOverlayBuilt() {
    if (_retryOverlayCanvasGo) return;
    engine::GameObject* root = engine::GameObject::Create(RetryOverlayName);
    // The boot moves between scenes, so the card must outlive the scene it was built in; OnDestroy
    // destroys it by hand.
    engine::DontDestroyOnLoad(root);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {480.f, 800.f};
    scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
    scaler->referencePixelsPerUnit = 1.f;
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->SetSortingLayerName("Dialog");
    canvas->sortingOrder = 2100;
    root->AddComponent<engine::GraphicRaycaster>();

    engine::RectTransform* backdrop = engine::CreateUiObject("Backdrop", root);
    backdrop->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    backdrop->SetOffsetMin({0.f, 0.f});
    backdrop->SetOffsetMax({0.f, 0.f});
    backdrop->GetGameObject()->AddComponent<engine::Image>()->color = {0.f, 0.f, 0.f, 0.78f};

    // The gold outline stands behind the card, shifted by (2, -2).
    engine::RectTransform* outline =
        Place(engine::CreateUiObject("RetryCardOutline", root), {0.5f, 0.5f}, {2.f, -2.f}, {364.f, 224.f});
    // At 364 x 224 behind a 360 x 220 card and shifted by (2, -2), it spans x from -180 to 184 and
    // y from -114 to 110, so 4 units show at the right and the bottom and none at the left and the
    // top.
    auto* outlineImage = outline->GetGameObject()->AddComponent<engine::Image>();
    outlineImage->color = GameConstants::ColorGold;
    outlineImage->raycastTarget = false;

    engine::RectTransform* card = Place(engine::CreateUiObject("RetryCard", root), {0.5f, 0.5f}, {0.f, 0.f}, {360.f, 220.f});
    card->GetGameObject()->AddComponent<engine::Image>()->color = {0.08f, 0.11f, 0.20f, 0.96f};

    engine::RectTransform* message =
        Place(engine::CreateUiObject("Message", card), {0.5f, 1.f}, {0.f, -28.f}, {316.f, 100.f});
    _retryOverlayMessageText = AddLabel(message->GetGameObject(), VelkorSdkToastMapper::ConfigLoadFailed, 20, false);

    engine::RectTransform* buttonRect =
        Place(engine::CreateUiObject("RetryButton", card), {0.5f, 0.f}, {0.f, 24.f}, {180.f, 52.f});
    auto* buttonImage = buttonRect->GetGameObject()->AddComponent<engine::Image>();
    buttonImage->color = {0.76f, 0.56f, 0.16f, 1.f};
    auto* button = buttonRect->GetGameObject()->AddComponent<engine::Button>();
    button->targetGraphic = buttonImage;
    // The button holds a weak reference, not `this`: a click that comes after the service is gone
    // finds null and does nothing.
    engine::Ref<VelkorSdkService> self(this);
    button->onClick.Subscribe([self] {
        if (VelkorSdkService* service = self.Get()) service->RetryConfigLoad();
    });
    engine::RectTransform* label = engine::CreateUiObject("Label", buttonRect);
    label->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    label->SetOffsetMin({0.f, 0.f});
    label->SetOffsetMax({0.f, 0.f});
    AddLabel(label->GetGameObject(), "Retry", 22, true);
    _retryButtonGo = buttonRect->GetGameObject();

    _retryOverlayCanvasGo = root;
    // The card starts hidden, so that building it shows nothing; ShowOverlay turns it on after it
    // has set the text.
    root->SetActive(false);
}

void VelkorSdkService::ShowConfigRetryOverlay(const std::string& message) {
    ShowOverlay(message.empty() ? std::string(VelkorSdkToastMapper::ConfigLoadFailed) : message, true);
}

// One card serves two cases: a failure that the player may retry, and a refusal with no button.
// Text and button are set before the root is turned on, so that the last case does not show
// through.
void VelkorSdkService::ShowOverlay(const std::string& message, bool withRetryButton) {
    if (engine::Application::Current() == nullptr) return;  // only while the application runs
    EnsureRetryOverlayBuilt();
    if (engine::Text* text = _retryOverlayMessageText.Get()) text->text = message;
    if (engine::GameObject* button = _retryButtonGo.Get()) button->SetActive(withRetryButton);
    if (engine::GameObject* root = _retryOverlayCanvasGo.Get()) root->SetActive(true);
}

void VelkorSdkService::HideRetryOverlay() {
    if (engine::GameObject* root = _retryOverlayCanvasGo.Get()) root->SetActive(false);
}

bool VelkorSdkService::IsRetryOverlayShown() const {
    engine::GameObject* root = _retryOverlayCanvasGo.Get();
    return root != nullptr && root->ActiveSelf();
}

// The button keeps its own flag while the root is hidden, so the overlay has to be asked as well.
bool VelkorSdkService::IsRetryButtonShown() const {
    engine::GameObject* button = _retryButtonGo.Get();
    return IsRetryOverlayShown() && button != nullptr && button->ActiveSelf();
}

// Gives the last text set even while the card is hidden, and an empty string before it is first
// built.
std::string VelkorSdkService::RetryOverlayMessage() const {
    engine::Text* text = _retryOverlayMessageText.Get();
    return text != nullptr ? text->text : std::string();
}

}  // namespace gv
