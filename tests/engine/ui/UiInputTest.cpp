/*
 * Drives buttons, groups, scroll views, sliders and input fields through injected input, the way a
 * running application would. The fixture starts a headless Application, a 400 x 400 pixel canvas
 * and an EventSystem; a test then injects touches, mouse moves, keys or text and steps frames, and
 * reads click counters, callbacks or widget state. Injected input takes effect when a frame is
 * stepped, so a press and its release are given a frame each. Setters called from code are checked
 * without a frame in between.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UiTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace engine::test {
namespace {

// Owns the application; canvas and events are plain pointers to engine objects and are not deleted
// here. Tests use canvas positions and pointer positions as the same numbers, because the canvas
// has one unit per pixel.
class UiInputTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        app = std::make_unique<Application>(ApplicationOptions{.headless = true});
        ASSERT_TRUE(app->Init());
        canvas = PixelCanvas(400, 400);
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    void TearDown() override {
        // The application goes before the base class tears down the engine state it was started
        // on, the reverse of SetUp.
        app.reset();
        UiTest::TearDown();
    }
    // A fixed step of 1/60 s makes speeds and scroll distances repeatable: Frame(600) is ten
    // seconds of engine time, however long it takes to run.
    void Frame(int n = 1) { app->StepFrames(n, 1.0 / 60.0); }
    // Press and release are processed in separate frames, so the event system sees the finger down
    // before it sees it lifted.
    void Tap(Vec2 p, int finger = 3) {
        Input::InjectTouch(finger, TouchPhase::Began, p);
        Frame();
        Input::InjectTouch(finger, TouchPhase::Ended, p);
        Frame();
    }
    // The rect is given a white graphic so that there is something for the pointer to hit. The
    // handler keeps the raw counter pointer, so the counter must outlive the last frame in which
    // the button can be clicked.
    Button* MakeButton(RectTransform* parent, float x, float y, float w, float h, int* clicks) {
        RectTransform* rt = Box(parent, x, y, w, h, "Button");
        Solid(rt, Color::White());
        Button* b = rt->GetGameObject()->AddComponent<Button>();
        b->onClick.Subscribe([clicks] { ++*clicks; });
        return b;
    }

    std::unique_ptr<Application> app;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
};

TEST_F(UiInputTest, ClickReachesTheTopMostTargetOnly) {
    int under = 0, over = 0;
    MakeButton(canvas->rectTransform(), 0, 0, 200, 200, &under);
    Button* top = MakeButton(canvas->rectTransform(), 100, 100, 200, 200, &over);
    // The buttons overlap in 100..200 on both axes. This tap is in the overlap, where the later
    // sibling is on top; the one at (50, 50) touches just the first button.
    Tap({150, 150});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    Tap({50, 50});
    EXPECT_EQ(under, 1);
    // A second canvas above wins even though it comes first in the hierarchy order.
    Canvas* dialog = PixelCanvas(400, 400);
    dialog->sortingOrder = 5;
    int dialogClicks = 0;
    MakeButton(dialog->rectTransform(), 140, 140, 20, 20, &dialogClicks);
    // Moving the dialog to the front of the hierarchy rules out sibling order as the reason it
    // wins, which leaves sortingOrder.
    dialog->GetGameObject()->SetSiblingIndex(0);
    Tap({150, 150});
    EXPECT_EQ(dialogClicks, 1);
    EXPECT_EQ(over, 1);
    // A release away from the pressed button is no click.
    Input::InjectTouch(1, TouchPhase::Began, {250, 250});
    Frame();
    Input::InjectTouch(1, TouchPhase::Ended, {390, 390});
    Frame();
    EXPECT_EQ(over, 1);
    (void)top;
}

TEST_F(UiInputTest, NestedCanvasWithOverrideSortingComesOnTopAndRaycasterGatesHits) {
    int nestedClicks = 0, laterClicks = 0;
    RectTransform* nested = Box(canvas->rectTransform(), 0, 0, 200, 200, "Nested");
    Canvas* inner = nested->GetGameObject()->AddComponent<Canvas>();
    MakeButton(nested, 0, 0, 200, 200, &nestedClicks);
    MakeButton(canvas->rectTransform(), 0, 0, 200, 200, &laterClicks);  // later sibling: on top by order
    Tap({100, 100});
    EXPECT_EQ(laterClicks, 1);
    // Until this is set, the nested canvas sorts by its place in the hierarchy, so the later
    // sibling took the first tap.
    inner->overrideSorting = true;
    inner->sortingOrder = 10;
    Tap({100, 100});
    EXPECT_EQ(nestedClicks, 1);
    EXPECT_EQ(laterClicks, 1);
    DrawList list;
    canvas->Populate(list, 400, 400);
    list.Build();
    ASSERT_FALSE(list.Commands().empty());
    // The highest order in the built list must be the nested canvas's 10, which shows that the
    // override reaches drawing as well as hit testing. Filling the list from the root canvas takes
    // in the nested one too.
    int top = 0;
    for (const DrawCommand& c : list.Commands()) top = std::max(top, c.state.sortingOrder);
    EXPECT_EQ(top, 10);
    // Without its raycaster the canvas draws but takes no pointers.
    canvas->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    Tap({100, 100});
    EXPECT_EQ(nestedClicks, 1);
    Input::InjectMouseMove({100, 100});
    Frame();
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(UiInputTest, CanvasGroupsDecideRaycastsAndInteractivity) {
    int under = 0, over = 0;
    MakeButton(canvas->rectTransform(), 0, 0, 200, 200, &under);
    Button* top = MakeButton(canvas->rectTransform(), 0, 0, 200, 200, &over);
    auto* group = top->GetGameObject()->AddComponent<CanvasGroup>();
    // Both buttons cover the same square, so once the upper one lets rays through, the tap has to
    // land on the lower one.
    group->blocksRaycasts = false;
    Tap({100, 100});
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 0);
    // Blocking again, but not interactable: it takes the press and does nothing.
    group->blocksRaycasts = true;
    group->interactable = false;
    Tap({100, 100});
    // The count staying at 1 is the point: a button that cannot be used still shields what lies
    // beneath it.
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 0);
    // A child group that ignores its parents is interactable again.
    RectTransform* inner = Box(RectTransform::Of(top->GetGameObject()), 0, 0, 50, 50, "Inner");
    Solid(inner, Color::White());
    int innerClicks = 0;
    inner->GetGameObject()->AddComponent<Button>()->onClick.Subscribe([&] { ++innerClicks; });
    // Its parent's group is still not interactable here, so the click can get through only because
    // this group stops the parent's settings from applying.
    inner->GetGameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    Tap({10, 10});
    EXPECT_EQ(innerClicks, 1);
}

TEST_F(UiInputTest, PointerOverUiByFingerAndForTheMouse) {
    Solid(Box(canvas->rectTransform(), 0, 0, 100, 100), Color::White());
    Text* label = Box(canvas->rectTransform(), 200, 200, 100, 100)->GetGameObject()->AddComponent<Text>();
    label->text = "not a target";
    // The label is drawn under finger 4, but it is no raycast target, so that finger counts as
    // being over nothing.
    label->raycastTarget = false;
    Input::InjectTouch(2, TouchPhase::Began, {50, 50});
    Input::InjectTouch(4, TouchPhase::Began, {250, 250});
    Input::InjectMouseMove({350, 50});
    Frame();
    EXPECT_TRUE(events->IsPointerOverGameObject(2));
    EXPECT_FALSE(events->IsPointerOverGameObject(4));
    EXPECT_FALSE(events->IsPointerOverGameObject(9));  // no such finger
    // Without an argument the question is about the mouse, which is at (350, 50) on empty canvas,
    // although finger 2 is over the panel.
    EXPECT_FALSE(events->IsPointerOverGameObject());
    Input::InjectMouseMove({10, 90});
    Frame();
    EXPECT_TRUE(events->IsPointerOverGameObject());
}

// Counts enters and exits separately, so a needless exit and re-enter shows up as a 2.
struct EnterExitProbe : Component, IPointerEnterHandler, IPointerExitHandler {
    int enters = 0, exits = 0;
    void OnPointerEnter(PointerEventData&) override { ++enters; }
    void OnPointerExit(PointerEventData&) override { ++exits; }
};

TEST_F(UiInputTest, EnterAndExitFollowThePointer) {
    // Keeps the mouse from acting as a finger as well, so the counts come from one pointer.
    Input::SetMouseSimulatesTouch(false);
    RectTransform* panel = Box(canvas->rectTransform(), 0, 0, 200, 200, "Panel");
    Solid(panel, Color::White());
    auto* panelProbe = panel->GetGameObject()->AddComponent<EnterExitProbe>();
    RectTransform* child = Box(panel, 0, 0, 50, 50, "Child");
    Solid(child, Color::White());
    auto* childProbe = child->GetGameObject()->AddComponent<EnterExitProbe>();
    Input::InjectMouseMove({100, 100});
    Frame();
    Input::InjectMouseMove({10, 10});  // into the child: the panel stays entered
    Frame();
    Input::InjectMouseMove({300, 300});
    Frame();
    // Three moves give one enter and one exit for each object. Entering the child does not leave
    // the panel, and the last move leaves both together.
    EXPECT_EQ(panelProbe->enters, 1);
    EXPECT_EQ(panelProbe->exits, 1);
    EXPECT_EQ(childProbe->enters, 1);
    EXPECT_EQ(childProbe->exits, 1);
}

struct ScrollFixture {
    ScrollRect* scroll;
    RectTransform* content;
    int clicks = 0;
};

TEST_F(UiInputTest, DragOnAScrollViewScrollsAndCancelsTheClick) {
    // A 200-high view over 1000-high content, top-aligned.
    RectTransform* view = Box(canvas->rectTransform(), 100, 100, 200, 200, "View");
    Solid(view, Color::White());
    view->GetGameObject()->AddComponent<RectMask2D>();
    RectTransform* content = CreateUiObject("Content", view);
    // Anchored to the view's top edge and stretched across its width; with the pivot at the top,
    // anchoredPosition.y is the distance scrolled, 0 at the start of the content and 800 at its
    // end.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1000});
    content->SetAnchoredPosition({0, 0});
    int clicks = 0;
    // Content bottom is at 300 - 1000 = -700 on screen, so this button covers y 200..300 and lies
    // under the finger at y = 250.
    MakeButton(content, 0, 900, 200, 100, &clicks);  // the top row
    auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    // With inertia off, the content stays where the finger left it and the distance can be
    // compared exactly.
    scroll->inertia = false;
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-4f);

    Input::InjectTouch(0, TouchPhase::Began, {200, 250});
    Frame();
    // Six moves of 10 pixels carry the finger from y = 250 to 310, and the content has to follow
    // by the full 60.
    for (int i = 1; i <= 6; ++i) {
        Input::InjectTouch(0, TouchPhase::Moved, {200, 250.f + 10.f * i});
        Frame();
    }
    Input::InjectTouch(0, TouchPhase::Ended, {200, 310});
    Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 60.f, 1e-3f);
    EXPECT_EQ(clicks, 0);
    // The hidden length is 1000 - 200 = 800, and 1 means the top, so scrolling by 60 gives 1 -
    // 0.075 = 0.925.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f - 60.f / 800.f, 1e-4f);

    // Dragging down past the top is clamped there; a plain tap still clicks.
    Input::InjectTouch(0, TouchPhase::Began, {200, 260});
    Frame();
    // Going down by 160 from a scroll of 60 would give -100, so the clamp holds the content at 0.
    Input::InjectTouch(0, TouchPhase::Moved, {200, 100});
    Frame();
    Input::InjectTouch(0, TouchPhase::Ended, {200, 100});
    Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 0.f, 1e-3f);
    Tap({200, 250});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, ScrollInertiaDeceleratesAndStopsAtTheEnd) {
    RectTransform* view = Box(canvas->rectTransform(), 0, 0, 200, 200, "View");
    Solid(view, Color::White());
    RectTransform* content = CreateUiObject("Content", view);
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1000});
    auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    // 600 units per second is about 10 units in the first frame, well short of the 800 available,
    // so the next frame shows slowing and not the end stop.
    scroll->SetVelocity({0, 600});
    Frame();
    const float v1 = scroll->velocity().y;
    const float y1 = content->anchoredPosition().y;
    Frame();
    EXPECT_GT(y1, 0.f);
    EXPECT_LT(scroll->velocity().y, v1);
    EXPECT_GT(content->anchoredPosition().y, y1);
    Frame(600);
    // Compared exactly: after ten seconds the speed must have been set to zero, not just have
    // become tiny.
    EXPECT_EQ(scroll->velocity().y, 0.f);
    EXPECT_LE(content->anchoredPosition().y, 800.f + 1e-3f);
    // A fling far past the end stops exactly at it.
    scroll->SetVelocity({0, 100000});
    Frame(30);
    EXPECT_NEAR(content->anchoredPosition().y, 800.f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.f, 1e-4f);
    // The wheel moves by its sensitivity: one step up goes back 40 units.
    scroll->scrollSensitivity = 40.f;
    // The mouse has to be over the view for the wheel to reach it.
    Input::InjectMouseMove({100, 100});
    Input::InjectMouseWheel({0, 1});
    Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 760.f, 1e-3f);
    // Takes effect at once, without a frame.
    scroll->SetVerticalNormalizedPosition(1.f);
    EXPECT_NEAR(content->anchoredPosition().y, 0.f, 1e-3f);
}

TEST_F(UiInputTest, ReleasedFlingKeepsScrolling) {
    RectTransform* view = Box(canvas->rectTransform(), 0, 0, 200, 200, "View");
    Solid(view, Color::White());
    RectTransform* content = CreateUiObject("Content", view);
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 2000});
    auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    Input::InjectTouch(0, TouchPhase::Began, {100, 20});
    Frame();
    // The finger moves 15 pixels per frame, 900 per second, which is far above the speed of 100
    // checked below.
    for (int i = 1; i <= 10; ++i) {
        Input::InjectTouch(0, TouchPhase::Moved, {100, 20.f + 15.f * i});
        Frame();
    }
    const float released = content->anchoredPosition().y;
    EXPECT_NEAR(released, 150.f, 1e-3f);  // under the finger, threshold included
    EXPECT_GT(scroll->velocity().y, 100.f);
    Input::InjectTouch(0, TouchPhase::Ended, {100, 170});
    // The content can scroll by 1800, so the fling runs on from 150 without coming near the end.
    Frame(10);
    EXPECT_GT(content->anchoredPosition().y, released + 20.f);
}

TEST_F(UiInputTest, SliderFollowsThePointerAndClamps) {
    RectTransform* area = Box(canvas->rectTransform(), 100, 100, 200, 20, "Slider");
    Solid(area, Color::White());
    RectTransform* fill = CreateUiObject("Fill", area);
    RectTransform* handle = CreateUiObject("Handle", area);
    auto* slider = area->GetGameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    // Starts outside the values the slider takes here, so a callback that is not called cannot
    // pass as one.
    float last = -1.f;
    slider->onValueChanged.Subscribe([&](float v) { last = v; });
    Input::InjectTouch(0, TouchPhase::Began, {250, 110});
    Frame();
    // The press alone sets the value: (250 - 100) / 200 = 0.75, before any drag or release.
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    EXPECT_NEAR(last, 0.75f, 1e-4f);
    EXPECT_NEAR(fill->anchorMax().x, 0.75f, 1e-4f);
    EXPECT_NEAR(handle->anchorMin().x, 0.75f, 1e-4f);
    // x = 50 is left of the slider, yet the drag stays with it and the value stops at 0.
    Input::InjectTouch(0, TouchPhase::Moved, {50, 110});
    Frame();
    EXPECT_EQ(slider->value(), 0.f);
    Input::InjectTouch(0, TouchPhase::Ended, {50, 110});
    Frame();
    slider->SetValueWithoutNotify(0.5f);
    // The callback still holds the 0 from the drag, while the fill has already moved to the new
    // value.
    EXPECT_EQ(last, 0.f);
    EXPECT_NEAR(fill->anchorMax().x, 0.5f, 1e-4f);
}

TEST_F(UiInputTest, InputFieldTakesTypedTextUpToItsLimitInCodePoints) {
    RectTransform* box = Box(canvas->rectTransform(), 0, 0, 300, 40, "Field");
    Solid(box, Color::White());
    Text* label = CreateUiObject("Text", box)->GetGameObject()->AddComponent<Text>();
    label->rectTransform()->Stretch();
    Text* hint = CreateUiObject("Placeholder", box)->GetGameObject()->AddComponent<Text>();
    hint->text = "Your name";
    auto* field = box->GetGameObject()->AddComponent<InputField>();
    field->textComponent = label;
    field->placeholder = hint;
    field->characterLimit = 6;
    std::string changed, ended;
    int changes = 0, ends = 0;
    field->onValueChanged.Subscribe([&](const std::string& s) { changed = s, ++changes; });
    field->onEndEdit.Subscribe([&](const std::string& s) { ended = s, ++ends; });

    Input::InjectText("ignored");  // not focused yet
    Frame();
    EXPECT_EQ(field->text(), "");
    Tap({100, 20});
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(events->currentSelectedGameObject(), box->GetGameObject());
    // The line break is dropped and does not end the edit. "Zoë" is three code points but four
    // bytes in UTF-8, so counting bytes would give a different limit.
    Input::InjectText("Zoë\n");
    Frame();
    EXPECT_EQ(field->text(), "Zoë");
    EXPECT_FALSE(hint->Enabled());
    Input::InjectText("日本語です");  // three more fit
    Frame();
    EXPECT_EQ(field->text(), "Zoë日本語");
    EXPECT_EQ(label->text, "Zoë日本語");
    // Both keys are handled in one frame, in the order given: Backspace removes the last
    // character, then the caret steps back from 5 to 4. In the other order a different character
    // would be lost.
    Input::InjectKey(KeyCode::Backspace);
    Input::InjectKey(KeyCode::LeftArrow);
    Frame();
    Input::InjectText("x");
    Frame();
    EXPECT_EQ(field->text(), "Zoë日x本");
    // The caret counts code points too: x went in at 4, so the caret is now at 5.
    EXPECT_EQ(field->caretPosition(), 5);
    EXPECT_EQ(changed, "Zoë日x本");
    Input::InjectKey(KeyCode::Return);
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ended, "Zoë日x本");

    const int before = changes;
    field->SetTextWithoutNotify("Ada Lovelace");
    // The space counts as one of the six.
    EXPECT_EQ(field->text(), "Ada Lo");  // the limit holds for code too
    EXPECT_EQ(changes, before);
    field->SetText("");
    EXPECT_EQ(changes, before + 1);
    // The placeholder returns as soon as the text is empty, even when code emptied it.
    EXPECT_TRUE(hint->Enabled());
    // Pressing elsewhere deselects; a focused field then ends its edit.
    Tap({100, 20});
    EXPECT_TRUE(field->isFocused());
    // This point is outside the 300 x 40 field, on empty canvas.
    Tap({350, 350});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, 2);
}

}  // namespace
}  // namespace engine::test
