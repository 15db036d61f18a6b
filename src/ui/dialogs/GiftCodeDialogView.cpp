/*
 * Opens the gift-code dialog, fits it to the screen and passes the typed text to the redeem
 * controller. Open reuses the live dialog or instantiates the template; Awake then finds the child
 * objects and wires them, and OnEnable takes over the back key, scales the panel and binds the
 * controller. From then on state flows one way: the controller publishes a RedeemUiState and
 * ApplyUiState copies it to the input and buttons. Closing goes through RequestClose, which
 * destroys the object, and OnDestroy undoes the subscriptions and the binding. The shared
 * _currentInstance keeps it to one dialog.
 */
#include "ui/dialogs/GiftCodeDialogView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/DiagLogger.h"
#include "core/GameConstants.h"
#include "core/ServiceLocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "services/AppBootstrap.h"
#include "ui/GlobalToast.h"
#include "ui/ModalStackManager.h"
#include "ui/NineSliceDialogFrame.h"
#include "ui/UiPolishAnimator.h"
#include "ui/UiVisualGuard.h"

namespace gv {
namespace {

constexpr const char* Tag = "GIFTCODE";
constexpr float MinScale = 0.1f;
constexpr float MaxScale = 4.f;
constexpr float FallbackUsableWidth = 480.f;

// The handler the dialog installs on the bootstrap, recognisable when restoring.
struct BackKeyHandler {
    // Not owned. RestoreBackKeyInterceptor compares it with this to tell its own handler from
    // another dialog's.
    GiftCodeDialogView* view;
    bool operator()() const { return view->HandleBackKey(); }
};

// Compares with a tolerance relative to the larger value: at a width of 1080 it is about 0.001, so
// rounding noise does not trigger a rescale. The tiny absolute floor keeps two zeros equal, since
// a relative tolerance alone would be 0 and the comparison is strict.
bool NearlyEqual(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     8.f * std::numeric_limits<float>::min());
    return std::fabs(a - b) < tolerance;
}

// Looks at direct children only and returns the first match, or null when the parent is null, so
// lookups can be chained without checks.
engine::GameObject* ChildNamed(engine::GameObject* parent, const char* name) {
    if (parent == nullptr) return nullptr;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        if (parent->GetChild(i)->Name() == name) return parent->GetChild(i);
    }
    return nullptr;
}

// The modal stack's object wins. Without one, the active root canvas with the highest sortingOrder
// is taken, and on a tie the one listed first stays. Null when there is neither.
engine::GameObject* DefaultParent() {
    if (auto* stack = engine::FindObjectOfType<ModalStackManager>()) return stack->GetGameObject();
    engine::Canvas* best = nullptr;
    for (engine::Canvas* canvas : engine::Canvas::SortedCanvases()) {
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
        if (best == nullptr || canvas->sortingOrder > best->sortingOrder) best = canvas;
    }
    return best != nullptr ? best->GetGameObject() : nullptr;
}

}  // namespace

float GiftCodeDialogView::ComputeWrapperScale(float usableWidth, float baseWidth) {
    // Written as a negated test so that NaN falls back to the default as well as zero, negative
    // and tiny widths.
    if (!(baseWidth > 1.f)) baseWidth = DefaultPanelBaseWidth;
    // With a base of 660, a width of 1080 gives 810 / 660, about 1.23, and a width of 480 gives
    // 360 / 660, about 0.55. The limits take hold below a width of 88 and above 3520.
    return std::clamp(usableWidth * TargetWidthFraction / baseWidth, MinScale, MaxScale);
}

GiftCodeDialogView* GiftCodeDialogView::Open(engine::GameObject* modalParent) {
    // A live dialog stays under its present parent; modalParent counts only when a new one is
    // made.
    if (GiftCodeDialogView* live = CurrentInstance()) {
        engine::GameObject* go = live->GetGameObject();
        go->SetAsLastSibling();
        if (!go->ActiveSelf()) go->SetActive(true);
        live->UpdateScale(true);
        return live;
    }
    engine::GameObject* parent = modalParent != nullptr ? modalParent : DefaultParent();
    if (!engine::Templates::Has(TemplatePath)) {
        DiagLogger::Error(Tag, std::string("Gift code dialog template missing: ") + TemplatePath);
        return nullptr;
    }
    engine::GameObject* root = engine::Instantiate(TemplatePath, parent);
    if (root == nullptr) {
        DiagLogger::Error(Tag, std::string("Gift code dialog template missing: ") + TemplatePath);
        return nullptr;
    }
    root->SetName(InstanceName);
    root->SetAsLastSibling();
    // Stretches the root over its parent whatever rect the template left. UsableWidth reads this
    // rect first, so the forced UpdateScale below has to come after it.
    if (auto* rt = root->GetComponent<engine::RectTransform>()) {
        rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetAnchoredPosition({0.f, 0.f});
        rt->SetSizeDelta({0.f, 0.f});
        rt->SetLocalScale({1.f, 1.f, 1.f});
    }
    auto* view = root->GetComponent<GiftCodeDialogView>();
    // The component is added only if the template did not bring one, so the object never gets a
    // second view.
    if (view == nullptr) view = root->AddComponent<GiftCodeDialogView>();
    _currentInstance = view;
    view->UpdateScale(true);
    return view;
}

// ---- references and set-up ---------------------------------------------------------

void GiftCodeDialogView::EnsureReferences() {
    // Fills only the references that are still empty, so values set beforehand win and the method
    // can run again from OnEnable after Awake. A part that is not found stays null, and the other
    // methods check for that before using it.
    engine::GameObject* root = GetGameObject();
    if (dimMaskImage.Get() == nullptr) dimMaskImage = FindChildComponent<engine::Image>("Block");
    if (scaleWrapper.Get() == nullptr) scaleWrapper = FindChildComponent<engine::RectTransform>("ScaleWrapper");
    engine::GameObject* wrapper = scaleWrapper.Get() != nullptr ? scaleWrapper->GetGameObject() : nullptr;
    if (openAnimation.Get() == nullptr) {
        // OpenAnim is looked for under the wrapper first and then directly under the root, so both
        // layouts work.
        engine::GameObject* anim = ChildNamed(wrapper != nullptr ? wrapper : root, "OpenAnim");
        if (anim == nullptr) anim = ChildNamed(root, "OpenAnim");
        if (anim != nullptr) openAnimation = anim->GetComponent<UiPolishAnimator>();
    }
    // The parts below are searched among the direct children of this object. OpenAnim counts only
    // if it carries a UiPolishAnimator; without that component the search moves to the wrapper,
    // and without a wrapper to the root.
    engine::GameObject* content = openAnimation.Get() != nullptr ? openAnimation->GetGameObject()
                                  : wrapper != nullptr           ? wrapper
                                                                 : root;
    if (panelBackgroundImage.Get() == nullptr)
        if (auto* bg = ChildNamed(content, "bg")) panelBackgroundImage = bg->GetComponent<engine::Image>();
    if (tipText.Get() == nullptr)
        if (auto* tip = ChildNamed(content, "TipStr")) tipText = tip->GetComponent<engine::Text>();
    if (engine::GameObject* panel = ChildNamed(content, "RedeemCodePanel")) {
        if (codeInputField.Get() == nullptr) codeInputField = panel->GetComponentInChildren<engine::InputField>(true);
        if (inputBackgroundImage.Get() == nullptr)
            if (auto* bg = ChildNamed(panel, "Bg")) inputBackgroundImage = bg->GetComponent<engine::Image>();
        if (codeInputText.Get() == nullptr) codeInputText = FindDescendantComponent<engine::Text>(panel, "GiftCodeText");
        if (codePlaceholderText.Get() == nullptr)
            codePlaceholderText = FindDescendantComponent<engine::Text>(panel, "Placeholder");
    }
    // Resolves a button, its image and its label from one named child. The label may sit at any
    // depth below it, inactive objects included, while the button and image must be on the child
    // itself.
    auto bindButton = [content](const char* name, engine::Ref<engine::Button>& button, engine::Ref<engine::Image>& image,
                                engine::Ref<engine::Text>& label) {
        engine::GameObject* go = ChildNamed(content, name);
        if (go == nullptr) return;
        if (button.Get() == nullptr) button = go->GetComponent<engine::Button>();
        if (image.Get() == nullptr) image = go->GetComponent<engine::Image>();
        if (label.Get() == nullptr) label = go->GetComponentInChildren<engine::Text>(true);
    };
    bindButton("ClaimBtn", claimButton, claimButtonImage, claimButtonLabel);
    bindButton("CloseBtn", closeButton, closeButtonImage, closeButtonLabel);
}

// Remembers the label colours before any state is applied. The disabled colour is computed from
// them, so capturing an already dimmed label would darken it twice: 1.0 to 0.65 to 0.42. The flag
// is set even if a label is missing, in which case the default colour stays for good.
void GiftCodeDialogView::CaptureLabelBaseColors() {
    if (_capturedLabelBaseColors) return;
    _capturedLabelBaseColors = true;
    if (claimButtonLabel.Get() != nullptr) _claimLabelBaseColor = claimButtonLabel->color;
    if (closeButtonLabel.Get() != nullptr) _closeLabelBaseColor = closeButtonLabel->color;
}

void GiftCodeDialogView::ConfigureInput() {
    engine::InputField* input = codeInputField.Get();
    if (input == nullptr) return;
    // The background is the field's touch area, so it has to accept pointer hits; the placeholder
    // further down gives them up.
    if (engine::Image* bg = inputBackgroundImage.Get()) {
        bg->raycastTarget = true;
        input->targetGraphic = bg;
    }
    if (engine::Text* text = codeInputText.Get()) {
        // A code stays on one line, and what does not fit is cut off instead of running out of the
        // box.
        text->wrap = false;
        text->overflow = engine::TextOverflow::Truncate;
        input->textComponent = text;
    }
    if (engine::Text* placeholder = codePlaceholderText.Get()) {
        placeholder->raycastTarget = false;
        input->placeholder = placeholder;
    }
    input->characterLimit = MaxRedeemCodeLength;
}

void GiftCodeDialogView::ApplyVisualGuards() {
    if (engine::Image* dim = dimMaskImage.Get()) {
        if (auto* rt = dim->GetGameObject()->GetComponent<engine::RectTransform>()) {
            rt->Stretch();
            rt->SetLocalScale({1.f, 1.f, 1.f});
        }
        dim->sprite = nullptr;
        dim->color = NineSliceDialogFrame::DimMaskColor;
        dim->raycastTarget = true;  // nothing behind the panel can be touched
    }
    if (engine::Image* bg = panelBackgroundImage.Get()) {
        UiVisualGuard::EnforceSlicedPanel(bg);
        // The panel art takes no pointer hits itself; the full-screen mask is what stops touches.
        bg->raycastTarget = false;
    }
    if (engine::Image* bg = inputBackgroundImage.Get()) {
        UiVisualGuard::EnforceSlicedPanel(bg);
        bg->raycastTarget = true;
    }
    if (engine::Image* claim = claimButtonImage.Get()) UiVisualGuard::EnforceSlicedPanel(claim);
    if (engine::Image* close = closeButtonImage.Get()) UiVisualGuard::EnforceAspectSafe(close, false, false);
}

// Starts by unwiring, so a second call replaces the subscriptions and one tap never submits twice.
// The lambdas hold this, which is why OnDestroy must unwire them.
void GiftCodeDialogView::WireCallbacks() {
    UnwireCallbacks();
    if (engine::Button* claim = claimButton.Get()) _claimToken = claim->onClick.Subscribe([this] { HandleClaimClicked(); });
    if (engine::Button* close = closeButton.Get()) _closeToken = close->onClick.Subscribe([this] { HandleCloseClicked(); });
    // Ending an edit only clears the selection; it does not submit the code. That matters because
    // SubmitCurrentCode itself drops the focus.
    if (engine::InputField* input = codeInputField.Get())
        _endEditToken = input->onEndEdit.Subscribe([this](const std::string& text) { HandleInputEndEdit(text); });
}

void GiftCodeDialogView::UnwireCallbacks() {
    // Token 0 stands for no subscription. Resetting all three afterwards makes a repeated call
    // harmless.
    if (engine::Button* claim = claimButton.Get(); claim != nullptr && _claimToken != 0) claim->onClick.Unsubscribe(_claimToken);
    if (engine::Button* close = closeButton.Get(); close != nullptr && _closeToken != 0) close->onClick.Unsubscribe(_closeToken);
    if (engine::InputField* input = codeInputField.Get(); input != nullptr && _endEditToken != 0)
        input->onEndEdit.Unsubscribe(_endEditToken);
    _claimToken = _closeToken = _endEditToken = 0;
}

// ---- life cycle ----------------------------------------------------------------------

void GiftCodeDialogView::Awake() {
    // Set before the capture, which overwrites it when there is a close label. The references must
    // also be found before the steps that follow, as these skip whatever is null.
    _closeLabelBaseColor = GameConstants::ColorGold;
    EnsureReferences();
    CaptureLabelBaseColors();
    ConfigureInput();
    ApplyVisualGuards();
    WireCallbacks();
}

// Runs again if a hidden dialog is reactivated, so it resets the closing flag and takes the back
// key anew. A controller bound earlier is kept, because OnDisable does not unbind it.
void GiftCodeDialogView::OnEnable() {
    _currentInstance = this;
    _isClosing = false;
    EnsureReferences();
    InstallBackKeyInterceptor();
    UpdateScale(true);
    PlayOpenAnimation();
    TryBindController();
}

void GiftCodeDialogView::Start() {
    UpdateScale(true);
    // Second chance for a controller that was registered after OnEnable. If it is still missing,
    // the next attempt comes with the next OnEnable.
    if (_controller == nullptr) TryBindController();
}

void GiftCodeDialogView::LateUpdate() {
    // Follows width changes frame by frame, in addition to OnRectTransformDimensionsChange. This
    // also covers the case where the width comes from the canvas and not from the dialog's own
    // rect.
    const float width = UsableWidth();
    if (!NearlyEqual(width, _lastAppliedUsableWidth)) UpdateScale(false);
    // Without a bootstrap to install on, the dialog reads the back key itself.
    if (!_hasInstalledBackInterceptor && engine::Input::GetKeyDown(engine::KeyCode::Escape) && CanClose()) RequestClose();
}

void GiftCodeDialogView::OnDisable() {
    DropInputFocus();
    RestoreBackKeyInterceptor();
}

void GiftCodeDialogView::OnDestroy() {
    // Repeats the two steps of OnDisable. Both check their own state first, so the second run
    // changes nothing.
    DropInputFocus();
    RestoreBackKeyInterceptor();
    UnwireCallbacks();
    UnbindController();
    // Cleared only if it still points here, so a newer dialog that took the slot is not forgotten.
    if (_currentInstance.Get() == this) _currentInstance = nullptr;
}

void GiftCodeDialogView::InstallBackKeyInterceptor() {
    // Without this check a second call would save the dialog's own handler as the previous one,
    // and restoring would put it straight back.
    if (_hasInstalledBackInterceptor) return;
    AppBootstrap* bootstrap = AppBootstrap::Instance();
    // The flag stays false here, which is what makes LateUpdate read Escape itself.
    if (bootstrap == nullptr) return;
    _previousBackKeyInterceptor = bootstrap->BackKeyInterceptor;
    bootstrap->BackKeyInterceptor = BackKeyHandler{this};
    _hasInstalledBackInterceptor = true;
}

void GiftCodeDialogView::RestoreBackKeyInterceptor() {
    if (!_hasInstalledBackInterceptor) return;
    _hasInstalledBackInterceptor = false;
    if (AppBootstrap* bootstrap = AppBootstrap::Instance()) {
        // target returns null unless the stored callable is a BackKeyHandler. The old interceptor
        // is put back only if this dialog's handler is still installed; one set later by other
        // code is left in place.
        const auto* installed = bootstrap->BackKeyInterceptor.target<BackKeyHandler>();
        if (installed != nullptr && installed->view == this) bootstrap->BackKeyInterceptor = _previousBackKeyInterceptor;
    }
    _previousBackKeyInterceptor = nullptr;
}

bool GiftCodeDialogView::HandleBackKey() {
    // While closing is not allowed, for instance because the controller's state forbids it, the
    // key is swallowed and nothing else happens.
    if (CanClose()) RequestClose();
    return true;  // the screens behind never see it while the dialog is open
}

void GiftCodeDialogView::PlayOpenAnimation() {
    UiPolishAnimator* anim = openAnimation.Get();
    if (anim == nullptr) return;
    // Passes the animated object's own rect and not the wrapper, whose scale belongs to
    // UpdateScale.
    anim->PlayModalPopIn(anim->GetGameObject()->GetComponent<engine::RectTransform>());
}

void GiftCodeDialogView::TryBindController() {
    if (_controller != nullptr) return;
    IVelkorSdkRedeemController* controller = ServiceLocator::TryGet<IVelkorSdkRedeemController>();
    if (controller == nullptr) {
        // A fixed state stands in for the controller's. _controller stays null, so
        // SubmitCurrentCode answers with the not-ready toast.
        ApplyUiState(RedeemUiState(true, true, true, false));
        return;
    }
    _controller = controller;
    // Subscribes before announcing the panel, so a state published during NotifyPanelOpened is not
    // missed. Reading CurrentUiState at the end covers the case where none was published.
    _controllerToken = controller->OnUiStateChanged().Subscribe([this](const RedeemUiState& s) { HandleUiStateChanged(s); });
    controller->NotifyPanelOpened();
    _notifiedOpened = true;
    ApplyUiState(controller->CurrentUiState());
}

void GiftCodeDialogView::UnbindController() {
    if (_controller == nullptr) return;
    // At shutdown the boot object (and the controller with it) may be destroyed before this
    // dialog; it unregisters the controller first, so a controller no longer registered is gone.
    if (ServiceLocator::TryGet<IVelkorSdkRedeemController>() != _controller) {
        // Only the pointer was compared; the controller is not dereferenced on this path, so no
        // unsubscribe and no close notice.
        _controller = nullptr;
        _controllerToken = 0;
        _notifiedOpened = false;
        return;
    }
    // Unsubscribing comes first, so a state change caused by NotifyPanelClosed does not reach a
    // dialog that is being destroyed.
    _controller->OnUiStateChanged().Unsubscribe(_controllerToken);
    if (_notifiedOpened) {
        // A standard exception is logged and goes no further, so the fields below are still reset
        // and OnDestroy can finish.
        try {
            _controller->NotifyPanelClosed();
        } catch (const std::exception& error) {
            DiagLogger::Warn(Tag, std::string("NotifyPanelClosed threw: ") + error.what());
        }
    }
    _controller = nullptr;
    _controllerToken = 0;
    _notifiedOpened = false;
}

// ---- scale -----------------------------------------------------------------------------

float GiftCodeDialogView::UsableWidth() const {
    // Widths of 1 or less are treated as not laid out yet. The order is the dialog's own rect,
    // then the root canvas, then the fixed fallback, so the result is always above 1.
    if (auto* own = GetGameObject()->GetComponent<engine::RectTransform>(); own != nullptr && own->rect().width > 1.f)
        return own->rect().width;
    if (engine::Canvas* canvas = engine::Canvas::RootCanvasOf(GetGameObject()))
        if (engine::RectTransform* rt = canvas->rectTransform(); rt != nullptr && rt->rect().width > 1.f)
            return rt->rect().width;
    return FallbackUsableWidth;
}

void GiftCodeDialogView::UpdateScale(bool force) {
    const float width = UsableWidth();
    if (width <= 1.f) return;
    // Unforced calls arrive every time the rect changes, so an unchanged width ends here. Force is
    // for moments when the wrapper needs its scale even though the width is the same.
    if (!force && NearlyEqual(width, _lastAppliedUsableWidth)) return;
    float base = panelBaseWidth;
    // The background is measured only if panelBaseWidth is set to 1 or less; with its default of
    // 660 this block is skipped.
    if (!(base > 1.f)) {
        base = DefaultPanelBaseWidth;
        if (engine::Image* bg = panelBackgroundImage.Get())
            if (auto* rt = bg->GetGameObject()->GetComponent<engine::RectTransform>(); rt != nullptr && rt->rect().width > 1.f)
                base = rt->rect().width;
    }
    const float scale = ComputeWrapperScale(width, base);
    if (engine::RectTransform* wrapper = scaleWrapper.Get()) wrapper->SetLocalScale({scale, scale, 1.f});
    // Recorded even without a wrapper, otherwise LateUpdate would try again on every frame.
    _lastAppliedUsableWidth = width;
}

// ---- state and actions -------------------------------------------------------------

void GiftCodeDialogView::ApplyButtonLook(engine::Image* image, engine::Text* label, engine::Color baseLabel,
                                         bool enabled) {
    // White leaves the sprite's own colours untouched. The label colour is worked out from the
    // captured base and not from the current colour, so repeated disabling does not darken it
    // further.
    if (image != nullptr) image->color = enabled ? engine::Color::White() : DisabledGraphicTint;
    if (label != nullptr) label->color = enabled ? baseLabel : DisabledLabelColor(baseLabel);
}

void GiftCodeDialogView::ApplyUiState(const RedeemUiState& state) {
    // Kept apart from the button, so CanClose and the back key obey the state even if there is no
    // close button.
    _closeInteractable = state.CloseInteractable;
    if (engine::InputField* input = codeInputField.Get()) {
        if (state.ClearInputWithoutRefocus) {
            // Focus is dropped before the text is emptied, and the text is set without notifying
            // listeners. Nothing gives the focus back afterwards.
            DropInputFocus();
            input->SetTextWithoutNotify("");
        } else if (!state.InputInteractable) {
            DropInputFocus();
        }
        input->SetInteractable(state.InputInteractable);
    }
    if (engine::Button* claim = claimButton.Get()) claim->SetInteractable(state.ClaimInteractable);
    ApplyButtonLook(claimButtonImage.Get(), claimButtonLabel.Get(), _claimLabelBaseColor, state.ClaimInteractable);
    if (engine::Button* close = closeButton.Get()) close->SetInteractable(state.CloseInteractable);
    ApplyButtonLook(closeButtonImage.Get(), closeButtonLabel.Get(), _closeLabelBaseColor, state.CloseInteractable);
}

// The checks run from local to remote: closing, the button, the controller's presence, then its
// state. The text is passed on as typed, and an empty one is sent too, so judging it is the
// controller's task.
void GiftCodeDialogView::SubmitCurrentCode() {
    if (_isClosing) return;
    if (engine::Button* claim = claimButton.Get(); claim != nullptr && !claim->interactable()) return;
    DropInputFocus();
    if (_controller == nullptr) {
        GlobalToast::Show(FallbackNotReadyToast, FallbackNotReadyMergeKey, 2.2f);
        return;
    }
    // Asks the controller directly, as the button shows only the last state applied.
    if (!_controller->CurrentUiState().ClaimInteractable || _controller->IsBusy()) return;
    engine::InputField* input = codeInputField.Get();
    _controller->SubmitCode(input != nullptr ? input->text() : std::string());
}

void GiftCodeDialogView::DropInputFocus() {
    engine::InputField* input = codeInputField.Get();
    if (input == nullptr) return;
    if (input->isFocused()) input->DeactivateInputField();
    // Deactivating the field and clearing the event system's selection are separate steps. The
    // second runs even if the field was not focused.
    ClearSelectionIfInput();
}

void GiftCodeDialogView::ClearSelectionIfInput() {
    engine::InputField* input = codeInputField.Get();
    engine::EventSystem* events = engine::EventSystem::Current();
    if (input == nullptr || events == nullptr) return;
    // Touches the selection only if the input holds it, so a selected button keeps it.
    if (events->currentSelectedGameObject() == input->GetGameObject()) events->SetSelectedGameObject(nullptr);
}

bool GiftCodeDialogView::CanClose() const {
    if (!_closeInteractable) return false;
    // Both the last applied state and the controller's current one must agree; without a
    // controller the applied state decides alone.
    return _controller == nullptr || _controller->CurrentUiState().CloseInteractable;
}

void GiftCodeDialogView::RequestClose() {
    if (_isClosing || !CanClose()) return;
    // Raised before Destroy, so a second tap or back key is ignored and SubmitCurrentCode sends
    // nothing more.
    _isClosing = true;
    engine::Destroy(GetGameObject());
}

}  // namespace gv
