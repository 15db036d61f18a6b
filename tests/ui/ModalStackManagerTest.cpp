/*
 * Checks the order in which a stack of modal dialogs shows, hides and announces its members.
 * Recording dialogs and event subscriptions write into one shared log, so a single comparison
 * covers the sequence across all of them. The fixture builds the stack on an inactive object; a
 * test may adjust hooks and bindings, then calls Wake() to activate it. Requests made while a
 * change is running are queued and run later inside the same outer call, and several cases depend
 * on that. Failures thrown from dialog hooks reach the caller, and the stack must still be usable
 * afterwards.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../support/LogCapture.h"
#include "UiTestSupport.h"
#include "core/EnumNames.h"
#include "engine/core/Templates.h"
#include "services/ScreenRouter.h"
#include "ui/DialogFrameFactory.h"
#include "ui/DialogPayloads.h"
#include "ui/ModalStackManager.h"
#include "ui/NineSliceDialogFrame.h"
#include "ui/UiPolishAnimator.h"

namespace gv {
namespace {

using Log = std::vector<std::string>;

// A dialog that records its callbacks and what it could observe at that moment. The log pointer is
// used without a check, so it must be set before the stack first shows or hides the dialog. The
// hooks run after the log entry is written, so a hook that throws still leaves its "show" or
// "hide" line behind.
class TestDialog : public BaseDialogView {
public:
    Log* log = nullptr;
    std::string name;
    std::function<void(TestDialog&, const std::any&)> onShow;
    std::function<void(TestDialog&)> onHide;
    std::any lastPayload;
    float dimAtShow = -1.f;
    int depthAtShow = -1;

    void OnReturnedToTop() override { log->push_back("top " + name); }

protected:
    void OnShow(const std::any& payload) override {
        lastPayload = payload;
        // Reading the dim here shows that the stack sets it before calling OnShow. The value stays
        // -1 for a dialog without a frame.
        if (NineSliceDialogFrame* frame = dialogFrame.Get()) dimAtShow = frame->DimBackdrop()->color.a;
        // The depth already counts the dialog being shown, so the first one sees 1.
        depthAtShow = ModalOwner() ? ModalOwner()->StackDepth() : -1;
        log->push_back("show " + name);
        if (onShow) onShow(*this, payload);
    }
    void OnHide() override {
        log->push_back("hide " + name);
        if (onHide) onHide(*this);
    }
};

class ModalStackManagerTest : public test::GameUiTest {
protected:
    void SetUp() override {
        GameUiTest::SetUp();
        canvas = PixelCanvas();
        stackRect = engine::CreateUiObject("ModalStack", canvas->rectTransform());
        stackRect->Stretch();
        // Deactivating the object before the component is added delays the stack's start until
        // Wake(). Bindings, hooks and dialogParent can therefore still be changed in a test body.
        stackRect->GetGameObject()->SetActive(false);
        stack = stackRect->GetGameObject()->AddComponent<ModalStackManager>();
        a = MakeDialog("A", DialogId::Ok);
        b = MakeDialog("B", DialogId::OkCancel);
        c = MakeDialog("C", DialogId::HelpTopic);
    }
    // Builds the dialogs and wakes the stack (which boots the game).
    void Wake() {
        // Activation comes before the subscriptions, and the log is cleared last, so a test starts
        // with an empty log whatever waking up wrote to it.
        stackRect->GetGameObject()->SetActive(true);
        stack->OnDialogOpened.Subscribe([this](DialogId id) { log.push_back("opened " + EnumName(id)); });
        stack->OnDialogClosed.Subscribe([this](DialogId id) { log.push_back("closed " + EnumName(id)); });
        log.clear();
    }
    TestDialog* MakeDialog(const std::string& name, DialogId id, bool bind = true) {
        engine::RectTransform* root = engine::CreateUiObject(name, stackRect);
        root->Stretch();
        NineSliceDialogFrame* frame = DialogFrameFactory::Build(root, 300, 200);
        auto* view = root->GetGameObject()->AddComponent<TestDialog>();
        view->dialogFrame = frame;
        view->log = &log;
        view->name = name;
        // The last field is a template path. It stays empty here because the view already exists
        // in the scene.
        if (bind) stack->dialogBindings.push_back({id, view, {}});
        return view;
    }
    // Lists the open dialogs from bottom to top. The cast holds because the dialogs opened in
    // these tests, including the one made from a template, are all TestDialog.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (BaseDialogView* v : stack->OpenDialogs()) out.push_back(static_cast<TestDialog*>(v)->name);
        return out;
    }
    static bool Active(const BaseDialogView* v) { return v->GetGameObject()->ActiveSelf(); }

    engine::Canvas* canvas = nullptr;
    engine::RectTransform* stackRect = nullptr;
    ModalStackManager* stack = nullptr;
    TestDialog *a = nullptr, *b = nullptr, *c = nullptr;
    Log log;
};

TEST_F(ModalStackManagerTest, CreationBindsAndHidesSceneDialogs) {
    Wake();
    // The dialogs are built active, so being inactive here is the work of the stack as it wakes.
    // It also hands them their owner and the id from their binding.
    EXPECT_FALSE(Active(a));
    EXPECT_EQ(a->ModalOwner(), stack);
    EXPECT_EQ(c->DialogId(), DialogId::HelpTopic);
    EXPECT_FALSE(stack->HasOpenDialogs());
    EXPECT_EQ(stack->TopDialogId(), DialogId::None);
}

TEST_F(ModalStackManagerTest, OpeningShowsOnTopWithTheDimOfItsDepth) {
    Wake();
    stack->OpenDialog(DialogId::Ok, OkDialogPayload{.Message = "Hello"});
    EXPECT_TRUE(Active(a));
    EXPECT_EQ(stack->TopDialogId(), DialogId::Ok);
    // The dim alpha depends on depth: 0.7 for the first dialog and 0.85 for the second.
    EXPECT_FLOAT_EQ(a->dimAtShow, 0.7f);
    EXPECT_EQ(a->depthAtShow, 1);
    ASSERT_NE(std::any_cast<OkDialogPayload>(&a->lastPayload), nullptr);
    EXPECT_EQ(std::any_cast<OkDialogPayload>(a->lastPayload).Message, "Hello");
    // The payload sets just Message, so this key comes from the default in the payload type.
    EXPECT_EQ(std::any_cast<OkDialogPayload>(a->lastPayload).OkButtonKey, "ok");
    stack->OpenDialog(DialogId::OkCancel, {});
    EXPECT_FLOAT_EQ(b->dimAtShow, 0.85f);
    // The opened dialog becomes the last child of the stack, which places it after its siblings.
    EXPECT_EQ(b->GetGameObject()->SiblingIndex(), stackRect->GetGameObject()->ChildCount() - 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(log, (Log{"show A", "opened Ok", "show B", "opened OkCancel"}));
    // The frame root pops in from 0.9.
    auto* popIn = a->dialogFrame->FrameRoot()->GetGameObject()->GetComponent<UiPolishAnimator>();
    ASSERT_NE(popIn, nullptr);
    // No frame has run since opening, so the animation is still at its starting scale.
    EXPECT_TRUE(popIn->IsAnimating());
    EXPECT_FLOAT_EQ(a->dialogFrame->FrameRoot()->LocalScale().y, 0.9f);
}

TEST_F(ModalStackManagerTest, ReopeningAnOpenDialogMovesItUpAndShowsItAgainWithoutASecondAnnouncement) {
    Wake();
    stack->OpenDialog(DialogId::Ok, {});
    stack->OpenDialog(DialogId::OkCancel, {});
    log.clear();
    // The stack goes from A, B to B, A. A is shown again with the new payload but not hidden
    // first, and its depth is not counted twice.
    stack->OpenDialog(DialogId::Ok, std::string("again"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(log, (Log{"show A"}));  // no opened, nothing for B
    EXPECT_EQ(std::any_cast<std::string>(a->lastPayload), "again");
    stack->OpenDialog(DialogId::Ok, {});  // already on top
    EXPECT_EQ(stack->StackDepth(), 2);
}

TEST_F(ModalStackManagerTest, ADialogOpenedFromOnShowRunsAfterTheFirstOneIsAnnounced) {
    // The nested request returns before B is shown. Run immediately, it would log "show B" ahead
    // of "A requested B" and "opened Ok", and B would be announced before the dialog that asked
    // for it.
    a->onShow = [this](TestDialog&, const std::any&) {
        stack->OpenDialog(DialogId::OkCancel, {});
        log.push_back("A requested B");
    };
    Wake();
    stack->OpenDialog(DialogId::Ok, {});
    EXPECT_EQ(log, (Log{"show A", "A requested B", "opened Ok", "show B", "opened OkCancel"}));
    EXPECT_EQ(b->depthAtShow, 2);
    EXPECT_FLOAT_EQ(b->dimAtShow, 0.85f);
    // The queue is drained within the outer OpenDialog call, so no change is left running when it
    // returns.
    EXPECT_FALSE(stack->IsChanging());
}

TEST_F(ModalStackManagerTest, ADialogClosingItselfFromOnShowIsOpenedThenClosedInOneRequest) {
    // Closing from inside OnShow is queued in the same way. Listeners therefore get "opened Ok"
    // before "closed Ok", never a close without its open.
    a->onShow = [](TestDialog& self, const std::any&) { self.CloseSelf(); };
    Wake();
    stack->OpenDialog(DialogId::Ok, {});
    EXPECT_EQ(log, (Log{"show A", "opened Ok", "hide A", "closed Ok"}));
    EXPECT_FALSE(stack->HasOpenDialogs());
    EXPECT_FALSE(Active(a));
}

TEST_F(ModalStackManagerTest, OnlyClosingTheTopReturnsTheNextOneToTop) {
    Wake();
    for (DialogId id : {DialogId::Ok, DialogId::OkCancel, DialogId::HelpTopic}) stack->OpenDialog(id, {});
    log.clear();
    // B lies in the middle, so C stays on top and no dialog is told it returned. Closing C
    // afterwards uncovers A, since B is already gone.
    stack->CloseDialog(b);
    EXPECT_EQ(log, (Log{"hide B", "closed OkCancel"}));
    EXPECT_FALSE(Active(b));
    log.clear();
    stack->CloseTopDialog();
    EXPECT_EQ(log, (Log{"hide C", "closed HelpTopic", "top A"}));
    log.clear();
    stack->CloseDialog(b);  // not open: nothing
    stack->CloseDialog(nullptr);
    stack->CloseTopDialog();
    stack->CloseTopDialog();  // empty: nothing
    EXPECT_EQ(log, (Log{"hide A", "closed Ok"}));
}

TEST_F(ModalStackManagerTest, CloseAllClosesTopFirstWithoutReturningAnyToTop) {
    Wake();
    for (DialogId id : {DialogId::Ok, DialogId::OkCancel, DialogId::HelpTopic}) stack->OpenDialog(id, {});
    log.clear();
    // Closing the three one at a time would also log "top B" and "top A". Those notices are left
    // out because the uncovered dialogs are about to close too.
    stack->CloseAllDialogs();
    EXPECT_EQ(log, (Log{"hide C", "closed HelpTopic", "hide B", "closed OkCancel", "hide A", "closed Ok"}));
    EXPECT_FALSE(Active(a) || Active(b) || Active(c));
}

TEST_F(ModalStackManagerTest, ReplaceClosesEverythingThenShowsAtDepthOne) {
    Wake();
    stack->OpenDialog(DialogId::Ok, {});
    stack->OpenDialog(DialogId::OkCancel, {});
    log.clear();
    stack->ReplaceWithDialog(DialogId::HelpTopic, HelpTopicPayload{.TopicId = 9});
    EXPECT_EQ(log, (Log{"hide B", "closed OkCancel", "hide A", "closed Ok", "show C", "opened HelpTopic"}));
    // The old dialogs are gone before C is shown, so it sees depth 1 and gets the dim of a first
    // dialog.
    EXPECT_EQ(c->depthAtShow, 1);
    EXPECT_FLOAT_EQ(c->dimAtShow, 0.7f);
    // PauseCombat is not set in the payload above, so its default of true has to survive the trip
    // through std::any.
    EXPECT_TRUE(std::any_cast<HelpTopicPayload>(c->lastPayload).PauseCombat);
}

TEST_F(ModalStackManagerTest, UnboundIdsWarnAndNoneIsSilent) {
    test::LogCapture capture;
    Wake();
    stack->OpenDialog(DialogId::Ok, {});
    // Clearing here drops anything logged by waking and by the first open. The later count of one
    // line then covers just the Credits warning, and shows that None added nothing.
    capture.Clear();
    stack->OpenDialog(DialogId::Credits, {});
    EXPECT_EQ(capture.Warnings("[TMV:MODAL] No dialog view or prefab bound for DialogId.Credits."), 1);
    stack->OpenDialog(DialogId::None, {});
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(stack->StackDepth(), 1);
}

TEST_F(ModalStackManagerTest, AnEmptyBindingIsSkippedAndTemplatesAreMadeOnceUnderTheParent) {
    int made = 0;
    // The builder runs once for each instance made from the template, so the counter tells reuse
    // from a new build. This view gets no dialogFrame, so opening must also work without one.
    engine::Templates::Register("UI/Dialogs/TestSkills", [this, &made](engine::GameObject& root) {
        ++made;
        auto* rt = root.AddComponent<engine::RectTransform>();
        rt->Stretch();
        auto* view = root.AddComponent<TestDialog>();
        view->log = &log;
        view->name = "Skills";
    });
    engine::RectTransform* parent = engine::CreateUiObject("DialogParent", stackRect);
    stack->dialogParent = parent;
    // A binding with neither a view nor a path cannot supply a dialog, so the search must go on to
    // the next binding with the same id.
    stack->dialogBindings.push_back({DialogId::Skills, nullptr, {}});
    stack->dialogBindings.push_back({DialogId::Skills, nullptr, "UI/Dialogs/TestSkills"});
    Wake();
    stack->OpenDialog(DialogId::Skills, {});
    ASSERT_EQ(made, 1);
    BaseDialogView* skills = stack->OpenDialogs().at(0);
    EXPECT_EQ(skills->GetGameObject()->Name(), "UI/Dialogs/TestSkills");
    EXPECT_EQ(skills->GetGameObject()->Parent(), parent->GetGameObject());
    stack->CloseTopDialog();
    stack->OpenDialog(DialogId::Skills, {});
    EXPECT_EQ(made, 1);
    // A destroyed dialog is made again from its binding.
    stack->CloseAllDialogs();
    // The dialog is closed before it is destroyed, and the frame step lets the destruction finish.
    // The skills pointer must not be used after that; the stack has to notice the loss and build a
    // second instance.
    engine::Destroy(skills->GetGameObject());
    Frame();
    stack->OpenDialog(DialogId::Skills, {});
    EXPECT_EQ(made, 2);
    EXPECT_EQ(stack->TopDialogId(), DialogId::Skills);
}

// A change that fails keeps the stack consistent and drops what it had queued, so a
// later, unrelated request does not run it.
TEST_F(ModalStackManagerTest, AFailingChangeDropsTheChangesItQueued) {
    test::LogCapture capture;
    // A queues B and then throws, so exactly one change is waiting when the failure leaves
    // OpenDialog.
    a->onShow = [this](TestDialog&, const std::any&) {
        stack->OpenDialog(DialogId::OkCancel, {});
        throw std::runtime_error("A broke");
    };
    Wake();
    EXPECT_THROW(stack->OpenDialog(DialogId::Ok, {}), std::runtime_error);
    EXPECT_FALSE(stack->IsChanging());
    EXPECT_EQ(Names(), std::vector<std::string>{"A"});  // shown, so it stays
    EXPECT_TRUE(Active(a));
    EXPECT_FALSE(Active(b));
    EXPECT_EQ(capture.Errors("dropped 1 queued change(s)"), 1);
    a->onShow = nullptr;
    stack->OpenDialog(DialogId::HelpTopic, {});
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
    // "opened Ok" is absent because the exception came before the announcement. "show B" is absent
    // because the queued request was dropped and not carried over to this later call.
    EXPECT_EQ(log, (Log{"show A", "show C", "opened HelpTopic"}));
}

TEST_F(ModalStackManagerTest, AFailingQueuedChangeDropsTheOnesQueuedAfterIt) {
    test::LogCapture capture;
    // A itself succeeds here. B then fails while the queue is being drained, leaving C as the one
    // change to drop. The exception still comes out of the call that opened A.
    a->onShow = [this](TestDialog&, const std::any&) {
        stack->OpenDialog(DialogId::OkCancel, {});
        stack->OpenDialog(DialogId::HelpTopic, {});
    };
    b->onShow = [](TestDialog&, const std::any&) { throw std::runtime_error("B broke"); };
    Wake();
    EXPECT_THROW(stack->OpenDialog(DialogId::Ok, {}), std::runtime_error);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(Active(c));
    EXPECT_EQ(capture.Errors("B broke"), 1);
    EXPECT_EQ(capture.Errors("dropped 1 queued change(s)"), 1);
    a->onShow = nullptr;
    b->onShow = nullptr;
    // An unrelated request must not revive C. B was shown before it failed, so it is still on top
    // and is what closes here.
    stack->CloseTopDialog();
    EXPECT_EQ(Names(), std::vector<std::string>{"A"});
    EXPECT_FALSE(Active(c));
}

TEST_F(ModalStackManagerTest, AHideThatThrowsStillTakesTheDialogDown) {
    Wake();
    stack->OpenDialog(DialogId::Ok, {});
    // The hook is set after opening and throws after the hide is logged. The dialog must leave the
    // stack and be deactivated even though the exception goes on to the caller.
    a->onHide = [](TestDialog&) { throw std::runtime_error("hide broke"); };
    test::LogCapture capture;
    EXPECT_THROW(stack->CloseTopDialog(), std::runtime_error);
    EXPECT_FALSE(stack->HasOpenDialogs());
    EXPECT_FALSE(Active(a));
}

TEST_F(ModalStackManagerTest, TheEnabledStackIsTheRoutersDialogHost) {
    Wake();
    auto* router = dynamic_cast<ScreenRouter*>(ServiceLocator::TryGet<IScreenRouter>());
    // When no ScreenRouter is registered, one is made here. The stack is then switched off and on,
    // because it attaches itself to the router when enabled.
    if (router == nullptr) {
        router = engine::GameObject::Create("Router")->AddComponent<ScreenRouter>();
        ServiceLocator::Register<IScreenRouter>(router);
        stackRect->GetGameObject()->SetActive(false);
        stackRect->GetGameObject()->SetActive(true);
    }
    EXPECT_EQ(router->DialogHost(), stack);
    router->OpenDialog(DialogId::OkCancel, OkCancelDialogPayload{});
    EXPECT_EQ(router->ActiveDialog(), DialogId::OkCancel);
    EXPECT_TRUE(Active(b));
    // Disabling has to detach the stack, or the router would keep sending dialogs to an inactive
    // host.
    stackRect->GetGameObject()->SetActive(false);
    EXPECT_EQ(router->DialogHost(), nullptr);
}

TEST_F(ModalStackManagerTest, HideSnapsAPopInToFullSize) {
    Wake();
    stack->OpenDialog(DialogId::Ok, {});
    // One step of 0.02 seconds leaves the pop-in part way, so the full scale checked below comes
    // from hiding and not from a finished animation.
    Frame(1, 0.02);
    stack->CloseTopDialog();
    EXPECT_FLOAT_EQ(a->dialogFrame->FrameRoot()->LocalScale().y, 1.f);
}

TEST(BaseDialogViewTest, ResolveLocalizedPrefersDirectTextThenTheKey) {
    // With the service registry cleared there is nothing to translate with, so the key "ok" comes
    // back as its own text.
    ServiceLocator::Clear();
    EXPECT_EQ(BaseDialogView::ResolveLocalized("Direct", "key"), "Direct");
    EXPECT_EQ(BaseDialogView::ResolveLocalized("", ""), "");
    EXPECT_EQ(BaseDialogView::ResolveLocalized("", "ok"), "ok");
}

}  // namespace
}  // namespace gv
