// The gift-code dialog: one instance at a time under the modal stack, the wrapper's
// scale, the controller's state on the input and buttons, the back key, the claim
// and the close; and its offscreen picture (dialog_shots/gift_code*.png).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "core/GameConstants.h"
#include "core/IVelkorSdkRedeemController.h"
#include "engine/core/Templates.h"
#include "engine/ui/EventSystem.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "services/AppBootstrap.h"
#include "ui/dialogs/GiftCodeDialogView.h"

namespace gv::test {
namespace {

// Drives the real dialog against an in-memory redeem controller that counts and records calls
// instead of redeeming anything. A test opens the dialog through the fixture, pushes a state with
// Publish, then reads the widgets, and clicks or back-key calls come back as entries in the fake's
// counters. The busy flag and the published state are independent, so a test sets whichever it
// needs, or both. The dialog binds to the controller registered when it opens, so registering or
// unregistering one must come before OpenDialog. Closing is checked after a further frame.
class FakeRedeemController : public IVelkorSdkRedeemController {
public:
    // Starts with everything enabled and nothing to empty. In the tests below the second flag
    // follows the claim button and the fourth empties the input, while the first and third cover
    // the input and the close button.
    RedeemUiState state{true, true, true, false};
    bool busy = false;
    std::vector<std::string> submitted;
    int opened = 0;
    int closed = 0;

    bool IsBusy() const override { return busy; }
    bool IsAwaitingLateNativeResult() const override { return false; }
    RedeemUiState CurrentUiState() const override { return state; }
    Notice<const RedeemUiState&>& OnUiStateChanged() override { return changed; }
    void SubmitCode(const std::string& rawCode) override { submitted.push_back(rawCode); }
    void NotifyPanelOpened() override { ++opened; }
    void NotifyPanelClosed() override { ++closed; }

    // Stores the state before raising the notice, so a listener that calls CurrentUiState while
    // handling it reads the same value. The busy flag is left alone.
    void Publish(RedeemUiState next) {
        state = next;
        changed.Raise(next);
    }
    // Public so that a test can count the listeners and see that a closed dialog has unsubscribed.
    Notice<const RedeemUiState&> changed;
};

class GiftCodeDialogTest : public DialogTest {
protected:
    // The locator is given this object's address. As a fixture member it outlives TearDown,
    // whereas a local in a test body would not.
    FakeRedeemController controller;

    // The boot runs first, so the fake is registered into services that already exist. The
    // dialog's static state outlives a single test and is therefore reset at both ends.
    void SetUp() override {
        DialogTest::SetUp();
        GiftCodeDialogView::ResetStaticState();
        ServiceLocator::Register<IVelkorSdkRedeemController>(&controller);
    }
    void TearDown() override {
        GiftCodeDialogView::ResetStaticState();
        DialogTest::TearDown();
    }
    GiftCodeDialogView* OpenDialog() {
        GiftCodeDialogView* view = GiftCodeDialogView::Open(stack->GetGameObject());
        Frame();
        return view;
    }
    // Hides the base fixture's Click, which takes a TmvButton. It calls the handler directly, with
    // no raycast or event system involved, and the button must not be null.
    static void Click(engine::Button* button) {
        engine::PointerEventData e;
        button->OnPointerClick(e);
    }
    static float Scale(const GiftCodeDialogView* view) { return view->scaleWrapper->LocalScale().x; }
};

TEST(GiftCodeDialogRules, WrapperScaleFollowsTheUsableWidth) {
    struct Case {
        float width, base, scale;
    };
    // The scale is width * 0.75 / base, held between 0.1 and 4. A width of 10 gives 7.5 / 660,
    // about 0.011, and is raised to 0.1; 8000 gives about 9.09 and is cut to 4.
    const std::vector<Case> cases = {
        {1080.f, 660.f, 1080.f * 0.75f / 660.f},
        {480.f, 660.f, 480.f * 0.75f / 660.f},
        {480.f, 0.5f, 480.f * 0.75f / 660.f},  // no usable base: the default
        {10.f, 660.f, 0.1f},
        {8000.f, 660.f, 4.f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(GiftCodeDialogView::ComputeWrapperScale(c.width, c.base), c.scale) << c.width;
    // A worked number beside the table, whose expectations repeat the formula: 810 / 660 = 1.2273.
    EXPECT_NEAR(GiftCodeDialogView::ComputeWrapperScale(1080.f, 660.f), 1.2273f, 1e-4f);
    // Each colour channel is multiplied by 0.65, so 0.5 becomes 0.325, and an opaque label ends at
    // alpha 0.72.
    const engine::Color disabled = GiftCodeDialogView::DisabledLabelColor({1.f, 0.5f, 0.2f, 1.f});
    EXPECT_FLOAT_EQ(disabled.r, 0.65f);
    EXPECT_FLOAT_EQ(disabled.g, 0.325f);
    EXPECT_FLOAT_EQ(disabled.b, 0.13f);
    EXPECT_FLOAT_EQ(disabled.a, 0.72f);
}

TEST_F(GiftCodeDialogTest, OpensOnceUnderTheStackWithEveryPartFound) {
    GiftCodeDialogView* view = OpenDialog();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetGameObject()->Name(), "VelkorSdkGiftCode");
    EXPECT_EQ(view->GetGameObject()->Parent(), stack->GetGameObject());
    EXPECT_EQ(GiftCodeDialogView::CurrentInstance(), view);
    for (bool found : {view->dimMaskImage.Get() != nullptr, view->scaleWrapper.Get() != nullptr,
                       view->openAnimation.Get() != nullptr, view->panelBackgroundImage.Get() != nullptr,
                       view->tipText.Get() != nullptr, view->codeInputField.Get() != nullptr,
                       view->inputBackgroundImage.Get() != nullptr, view->codeInputText.Get() != nullptr,
                       view->codePlaceholderText.Get() != nullptr, view->claimButtonLabel.Get() != nullptr,
                       view->closeButtonImage.Get() != nullptr})
        EXPECT_TRUE(found);
    EXPECT_EQ(view->codeInputField->characterLimit, 128);
    EXPECT_TRUE(view->dimMaskImage->raycastTarget);
    EXPECT_EQ(controller.opened, 1);
    // The test canvas is 480 wide, so the wrapper shrinks to 360 / 660, about 0.545.
    EXPECT_FLOAT_EQ(Scale(view), 480.f * 0.75f / 660.f);

    // A hidden dialog is shown again, in front of what was opened meanwhile.
    view->GetGameObject()->SetActive(false);
    // Becomes the last sibling, so the dialog is no longer in front and the second Open has to
    // move it.
    engine::CreateUiObject("Later", stack->GetComponent<engine::RectTransform>());
    EXPECT_EQ(GiftCodeDialogView::Open(stack->GetGameObject()), view);
    EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
    EXPECT_EQ(view->GetGameObject()->SiblingIndex(), stack->GetGameObject()->ChildCount() - 1);
}

TEST_F(GiftCodeDialogTest, BusyControllerDisablesEverythingAndSwallowsTheBackKey) {
    GiftCodeDialogView* view = OpenDialog();
    AppBootstrap* bootstrap = AppBootstrap::Instance();
    ASSERT_NE(bootstrap, nullptr);
    // Opening the dialog installs this handler; the end of the test checks that closing takes it
    // away again.
    ASSERT_TRUE(bootstrap->BackKeyInterceptor);

    // Set before publishing, so a listener that asks IsBusy during the notice gets an answer that
    // fits the new state.
    controller.busy = true;
    controller.Publish({false, false, false, false});
    EXPECT_FALSE(view->codeInputField->interactable());
    EXPECT_FALSE(view->claimButton->interactable());
    EXPECT_FALSE(view->closeButton->interactable());
    EXPECT_FLOAT_EQ(view->claimButtonLabel->color.a, 0.72f);
    EXPECT_FLOAT_EQ(view->closeButtonImage->color.a, GiftCodeDialogView::DisabledGraphicTint.a);
    EXPECT_TRUE(bootstrap->BackKeyInterceptor());  // consumed
    // A close would have taken effect by the end of this frame, so finding the instance afterwards
    // shows the key was swallowed.
    Frame();
    EXPECT_EQ(GiftCodeDialogView::CurrentInstance(), view);

    // After a time-out only the claim stays disabled; the back key then closes.
    controller.busy = false;
    controller.Publish({true, false, true, false});
    EXPECT_TRUE(view->closeButton->interactable());
    EXPECT_FALSE(view->claimButton->interactable());
    EXPECT_FLOAT_EQ(view->closeButtonLabel->color.r, GameConstants::ColorGold.r);
    // The handler returns true both when it swallows the key and when it closes; only the instance
    // check tells the two apart.
    EXPECT_TRUE(bootstrap->BackKeyInterceptor());
    Frame();
    EXPECT_EQ(GiftCodeDialogView::CurrentInstance(), nullptr);
    EXPECT_EQ(controller.closed, 1);
    // The closing dialog has to unsubscribe, or the next Publish would call into a destroyed view.
    EXPECT_EQ(controller.changed.Count(), 0u);
    EXPECT_FALSE(bootstrap->BackKeyInterceptor);  // what was there before
}

TEST_F(GiftCodeDialogTest, ClaimSendsTheTypedTextAndTheResultDecidesTheInput) {
    GiftCodeDialogView* view = OpenDialog();
    view->codeInputField->SetText("  GIFT-2026 ");
    Click(view->claimButton.Get());
    EXPECT_EQ(controller.submitted, (std::vector<std::string>{"  GIFT-2026 "}));  // trimming is the controller's

    controller.Publish({true, true, true, false});  // a late or failed answer: the text stays
    EXPECT_EQ(view->codeInputField->text(), "  GIFT-2026 ");
    // Only the fourth flag differs from the previous publish, so it alone accounts for the emptied
    // text.
    controller.Publish({true, true, true, true});  // granted in time: emptied
    EXPECT_EQ(view->codeInputField->text(), "");
    EXPECT_FALSE(view->codeInputField->isFocused());

    // Nothing is published here, so the button keeps its last enabled state and the refusal has to
    // happen at the click itself.
    controller.busy = true;  // a busy controller is not asked again
    Click(view->claimButton.Get());
    EXPECT_EQ(controller.submitted.size(), 1u);

    controller.busy = false;
    Click(view->closeButton.Get());
    Frame();
    EXPECT_EQ(GiftCodeDialogView::CurrentInstance(), nullptr);
}

TEST_F(GiftCodeDialogTest, TypingStopsAtTheCodeLimit) {
    // Injected text goes to the selected object, so an event system must exist before the input
    // can be selected.
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    GiftCodeDialogView* view = OpenDialog();
    engine::EventSystem::Current()->SetSelectedGameObject(view->codeInputField->GetGameObject());
    // Twelve characters over the limit of 128; the excess is dropped and the rest is kept.
    engine::Input::InjectText(std::string(140, 'K'));
    Frame();
    EXPECT_EQ(view->codeInputField->text(), std::string(128, 'K'));
}

TEST_F(GiftCodeDialogTest, WithoutAControllerThePanelStaysEnabled) {
    // Must come before opening, because the fixture has already registered its fake.
    ServiceLocator::Unregister<IVelkorSdkRedeemController>();
    GiftCodeDialogView* view = OpenDialog();
    EXPECT_EQ(view->BoundController(), nullptr);
    EXPECT_TRUE(view->claimButton->interactable());
    EXPECT_TRUE(view->codeInputField->interactable());
    Click(view->claimButton.Get());  // the not-ready toast, nothing else
    EXPECT_EQ(GiftCodeDialogView::CurrentInstance(), view);
    ASSERT_TRUE(AppBootstrap::Instance()->BackKeyInterceptor());
    Frame();
    EXPECT_EQ(GiftCodeDialogView::CurrentInstance(), nullptr);
}

// Quitting with the dialog open: the boot object unregisters and destroys the controller
// before the scene's dialog goes; the dialog must not reach the dead controller then.
TEST_F(GiftCodeDialogTest, AControllerGoneFirstIsNotTouchedWhenTheDialogCloses) {
    auto early = std::make_unique<FakeRedeemController>();
    // Takes the place of the fixture's controller, which stays alive and can show whether the
    // dialog turned to it instead.
    ServiceLocator::Register<IVelkorSdkRedeemController>(early.get());
    GiftCodeDialogView* view = OpenDialog();
    ASSERT_EQ(view->BoundController(), early.get());
    ServiceLocator::Unregister<IVelkorSdkRedeemController>();
    early.reset();  // with AddressSanitizer, any use below is reported
    // Destroys the object directly, without the close button or the back key, as happens when a
    // scene goes away.
    engine::Destroy(view->GetGameObject());
    Frame();
    EXPECT_EQ(GiftCodeDialogView::CurrentInstance(), nullptr);
    // The dead controller's counter can't be read, so this checks that the close was not reported
    // to the surviving one.
    EXPECT_EQ(controller.closed, 0);
}

TEST_F(GiftCodeDialogTest, MissingTemplateOpensNothing) {
    // Drops the templates that SetUp registered; the next test's SetUp registers them again.
    engine::Templates::ResetForTests();
    EXPECT_EQ(GiftCodeDialogView::Open(stack->GetGameObject()), nullptr);
}

// Created on the first call and shared afterwards. A failed creation is remembered as null, so the
// caller has to check before rendering.
engine::GraphicsDevice* Device() {
    static std::unique_ptr<engine::GraphicsDevice> device = engine::GraphicsDevice::CreateHidden(480, 800);
    if (device) device->MakeCurrent();
    return device.get();
}

TEST_F(GiftCodeDialogTest, Screenshot) {
    if (Device() == nullptr) GTEST_SKIP() << "no OpenGL context on this machine";
    engine::RectTransform* back = engine::CreateUiObject("Backdrop", canvas->rectTransform());
    back->Stretch();
    // Index 0 draws the backdrop behind the modal stack, so the dialog's dim lies over a known
    // opaque colour.
    back->GetGameObject()->SetSiblingIndex(0);
    back->GetGameObject()->AddComponent<engine::Image>()->color = UiVisualGuard::PaletteSlateBg.WithAlpha(1.f);
    engine::SceneRenderer renderer(Device());
    renderer.SetPresent(false);
    // Placed beside the test binary, so the pictures don't depend on the working directory. The
    // path used to find it exists on Linux.
    const auto folder = std::filesystem::canonical("/proc/self/exe").parent_path() / "dialog_shots";
    std::filesystem::create_directories(folder);

    GiftCodeDialogView* view = OpenDialog();
    // Gives the opening animation time to run before the first picture.
    Frame(30);
    auto shoot = [&](const char* name) {
        renderer.RenderFrame();
        engine::RenderTarget::BindDefault();
        const auto pixels = engine::ReadFramebufferPixels(0, 0, 480, 800);
        EXPECT_TRUE(engine::Screenshot::SavePNG((folder / name).string(), pixels, 480, 800));
        return pixels;
    };
    shoot("gift_code_empty.png");
    view->codeInputField->SetText("GLINT-2026-WINTER");
    controller.busy = true;
    controller.Publish({false, false, false, false});
    Frame();
    const auto busy = shoot("gift_code_busy.png");
    // The dim covers the corners; the panel's middle is lit.
    const auto sum = [&](int x, int y) {
        // Four bytes per pixel in rows of 480: (240, 480) starts at (480 * 480 + 240) * 4 =
        // 922560.
        const size_t i = (static_cast<size_t>(y) * 480 + x) * 4;
        return busy[i] + busy[i + 1] + busy[i + 2];
    };
    // The sum of three channels can reach 765; staying under 180 means an average below 60 per
    // channel.
    EXPECT_LT(sum(4, 4), 3 * 60);
    EXPECT_GT(sum(240, 480), sum(4, 4));
}

}  // namespace
}  // namespace gv::test
