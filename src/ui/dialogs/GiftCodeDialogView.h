#pragma once
// The panel in which the player types a gift code and claims it. Not a modal-stack
// dialog: the home screen opens it with Open, which makes it from its template under
// the scene's modal stack; at most one lives at a time. It holds no redeem logic: the
// typed text goes to the redeem controller, whose published state enables or
// disables the input and the two buttons, and nearly every message is a toast the
// controller shows. While open it swallows the back key.

#include <string>

#include "core/IVelkorSdkRedeemController.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace gv {

class UiPolishAnimator;

class GiftCodeDialogView final : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/Dialogs/VelkorSdkGiftCode";
    static constexpr const char* InstanceName = "VelkorSdkGiftCode";
    static constexpr float TargetWidthFraction = 0.75f;
    static constexpr float DefaultPanelBaseWidth = 660.f;
    static constexpr int MaxRedeemCodeLength = 128;
    static constexpr const char* FallbackNotReadyToast = "Online services are not ready. Please try again shortly.";
    static constexpr const char* FallbackNotReadyMergeKey = "redeem_not_ready";
    static constexpr engine::Color DisabledGraphicTint{0.56f, 0.54f, 0.52f, 0.78f};

    // Reuses the live dialog (brought to the front); null without a template.
    static GiftCodeDialogView* Open(engine::GameObject* modalParent = nullptr);
    static GiftCodeDialogView* CurrentInstance() { return _currentInstance.Get(); }
    static void ResetStaticState() { _currentInstance = nullptr; }

    // The wrapper's scale for a usable width: width x 0.75 / base, within [0.1, 4].
    static float ComputeWrapperScale(float usableWidth, float baseWidth);
    static engine::Color DisabledLabelColor(engine::Color base) {
        return {base.r * 0.65f, base.g * 0.65f, base.b * 0.65f, 0.72f};
    }

    engine::Ref<engine::Image> dimMaskImage;
    engine::Ref<engine::RectTransform> scaleWrapper;
    engine::Ref<UiPolishAnimator> openAnimation;
    float panelBaseWidth = DefaultPanelBaseWidth;
    engine::Ref<engine::Image> panelBackgroundImage;
    engine::Ref<engine::Text> tipText;
    engine::Ref<engine::InputField> codeInputField;
    engine::Ref<engine::Image> inputBackgroundImage;
    engine::Ref<engine::Text> codeInputText;
    engine::Ref<engine::Text> codePlaceholderText;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Image> claimButtonImage;
    engine::Ref<engine::Text> claimButtonLabel;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Image> closeButtonImage;
    engine::Ref<engine::Text> closeButtonLabel;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnRectTransformDimensionsChange() override { UpdateScale(false); }

    void HandleClaimClicked() { SubmitCurrentCode(); }
    void HandleCloseClicked() { RequestClose(); }
    void HandleInputEndEdit(const std::string&) { ClearSelectionIfInput(); }
    void HandleUiStateChanged(const RedeemUiState& state) { ApplyUiState(state); }
    bool HandleBackKey();

    void ApplyUiState(const RedeemUiState& state);
    void UpdateScale(bool force);
    bool CanClose() const;
    void RequestClose();
    bool IsClosing() const { return _isClosing; }
    float LastAppliedUsableWidth() const { return _lastAppliedUsableWidth; }
    IVelkorSdkRedeemController* BoundController() const { return _controller; }

    // The component on a direct child of the dialog with that name.
    template <class T>
    T* FindChildComponent(const std::string& childName) const;
    // Among root and all its descendants (inactive included), in hierarchy order, the
    // first component T whose object has that name.
    template <class T>
    static T* FindDescendantComponent(engine::GameObject* root, const std::string& targetName);

private:
    void EnsureReferences();
    void CaptureLabelBaseColors();
    void ConfigureInput();
    void ApplyVisualGuards();
    void WireCallbacks();
    void UnwireCallbacks();
    void InstallBackKeyInterceptor();
    void RestoreBackKeyInterceptor();
    void PlayOpenAnimation();
    void TryBindController();
    void UnbindController();
    void SubmitCurrentCode();
    void DropInputFocus();
    void ClearSelectionIfInput();
    void ApplyButtonLook(engine::Image* image, engine::Text* label, engine::Color baseLabel, bool enabled);
    float UsableWidth() const;

    IVelkorSdkRedeemController* _controller = nullptr;
    uint64_t _controllerToken = 0;
    bool _hasInstalledBackInterceptor = false;
    std::function<bool()> _previousBackKeyInterceptor;
    bool _notifiedOpened = false;
    bool _isClosing = false;
    bool _closeInteractable = true;
    float _lastAppliedUsableWidth = -1.f;
    engine::Color _claimLabelBaseColor = engine::Color::White();
    engine::Color _closeLabelBaseColor;
    bool _capturedLabelBaseColors = false;
    bool _startedOnce = false;
    engine::SubscriptionToken _claimToken = 0, _closeToken = 0, _endEditToken = 0;

    static inline engine::Ref<GiftCodeDialogView> _currentInstance;
};

template <class T>
T* GiftCodeDialogView::FindChildComponent(const std::string& childName) const {
    engine::GameObject* self = GetGameObject();
    if (self == nullptr) return nullptr;
    for (int i = 0; i < self->ChildCount(); ++i) {
        engine::GameObject* child = self->GetChild(i);
        if (child->Name() == childName) return child->GetComponent<T>();
    }
    return nullptr;
}

template <class T>
T* GiftCodeDialogView::FindDescendantComponent(engine::GameObject* root, const std::string& targetName) {
    if (root == nullptr) return nullptr;
    for (T* found : root->GetComponentsInChildren<T>(true)) {
        if (found->GetGameObject()->Name() == targetName) return found;
    }
    return nullptr;
}

}  // namespace gv
