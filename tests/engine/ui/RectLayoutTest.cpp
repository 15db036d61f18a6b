/*
 * Checks where rects end up, in canvas units and in screen pixels, under different screens,
 * anchors, pivots, scales and parents. A typical test builds a canvas, hangs rects under it and
 * compares rect() in local units or WorldRect() in pixels with numbers worked out by hand. Screen
 * size, scenes and the list of canvases are global engine state, so the loops that change the
 * screen call ResetEngineForTests for each case and build their objects anew.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace engine::test {
namespace {

// The tolerance is absolute, since quotients such as 2400 / 2.25 have no exact float value.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

class RectLayoutTest : public UiTest {};

TEST_F(RectLayoutTest, ScalerFactorIsTheSmallerOfTheTwoRatios) {
    struct Case { int w, h; float factor; };
    // The reference size is 480 x 800. A 1080 x 1920 screen gives ratios 2.25 and 2.4, so the
    // width decides; 800 x 800 gives 1.67 and 1, so the height does.
    for (const Case& c : {Case{480, 800, 1.f}, Case{1080, 1920, 2.25f}, Case{1440, 2400, 3.f}, Case{800, 800, 1.f},
                          Case{240, 800, 0.5f}, Case{1080, 2400, 2.25f}}) {
        CanvasScaler scaler;
        EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(c.w, c.h), c.factor) << c.w << "x" << c.h;
    }
}

TEST_F(RectLayoutTest, CanvasCoversTheScreenInReferenceUnits) {
    Screen::SetSize(1080, 2400);
    Canvas* canvas = CreateCanvas("Canvas");
    canvas->UpdateLayout(1080, 2400);
    // 2.25 pixels per unit: 480 wide, and taller than the reference in units.
    ExpectRect(canvas->rectTransform()->rect(), -240.f, -2400.f / 2.25f / 2.f, 480.f, 2400.f / 2.25f);
    // The local rect is centred on the canvas origin, while the world rect starts at the screen
    // corner and counts pixels.
    ExpectRect(canvas->rectTransform()->WorldRect(), 0.f, 0.f, 1080.f, 2400.f);
}

TEST_F(RectLayoutTest, AnchorsAndOffsetsResolveUnderSeveralScreens) {
    for (auto [w, h] : {std::pair{480, 800}, std::pair{1080, 1920}, std::pair{1200, 1600}}) {
        ResetEngineForTests();
        Screen::SetSize(w, h);
        Canvas* canvas = CreateCanvas("Canvas");
        canvas->UpdateLayout(w, h);
        // Same rule as the scaler. At 1200 x 1600 the ratios are 2.5 and 2, so s is 2 and the
        // canvas is 600 units wide instead of 480.
        const float s = std::min(w / 480.f, h / 800.f);
        // Stretched with insets: left 10, bottom 20, right 30, top 40 canvas units.
        RectTransform* panel = CreateUiObject("Panel", canvas->rectTransform());
        panel->Stretch(10, 20, 30, 40);
        // At 1200 x 1600 this is (20, 40, 1120, 1480): the insets scale with s, the screen size
        // does not.
        ExpectRect(panel->WorldRect(), 10 * s, 20 * s, w - 40 * s, h - 60 * s);
        EXPECT_NEAR(panel->offsetMin().x, 10, 1e-4f);
        // An inset from the top is a negative offset, because offsetMax is measured from the upper
        // anchor.
        EXPECT_NEAR(panel->offsetMax().y, -40, 1e-4f);
        // Top-right corner badge: pivot (1, 1), 100 x 50, pulled in by (-5, -5) inside the panel.
        RectTransform* badge = CreateUiObject("Badge", panel);
        badge->SetAnchors({1, 1}, {1, 1});
        badge->SetPivot({1, 1});
        badge->SetSizeDelta({100, 50});
        badge->SetAnchoredPosition({-5, -5});
        // The panel's top-right corner is 30 and 40 units in from the screen's, and the badge adds
        // 5 to each. At 480 x 800 it spans x 345..445 and y 705..755.
        ExpectRect(badge->WorldRect(), w - 35 * s - 100 * s, h - 45 * s - 50 * s, 100 * s, 50 * s);
        // Half-width column on the left half with a 4-unit gap at its right via offsetMax.
        RectTransform* column = CreateUiObject("Column", panel);
        column->SetAnchors({0, 0}, {0.5f, 1});
        column->SetOffsetMin({0, 0});
        column->SetOffsetMax({-4, 0});
        // Panel width in canvas units: 440 at 480 x 800, which makes the column 220 - 4 = 216
        // wide.
        const float pw = w / s - 40;
        EXPECT_NEAR(column->rect().width, pw * 0.5f - 4, 1e-3f);
        EXPECT_NEAR(column->rect().height, h / s - 60, 1e-3f);
    }
}

TEST_F(RectLayoutTest, SafeAreaAnchorsFollowTheScreen) {
    struct Case { int w, h; Rect safe; };
    for (const Case& c : {Case{1080, 2400, {0, 100, 1080, 2200}}, Case{480, 800, {20, 0, 440, 760}},
                          Case{1000, 1000, {-50, 0, 1100, 1000}}}) {
        ResetEngineForTests();
        Screen::SetSize(c.w, c.h);
        Screen::SetSafeArea(c.safe);
        Canvas* canvas = CreateCanvas("Canvas");
        canvas->UpdateLayout(c.w, c.h);
        RectTransform* area = CreateUiObject("Safe", canvas->rectTransform());
        area->FitToSafeArea();
        // The third case has a safe area of -50..1050 on a screen 1000 wide, so the fitted rect
        // must stop at 0 and 1000. The y ranges of all three cases lie on the screen and need no
        // clamping here.
        const float x0 = std::max(0.f, c.safe.x), x1 = std::min<float>(c.w, c.safe.XMax());
        ExpectRect(area->WorldRect(), x0, c.safe.y, x1 - x0, c.safe.height);
        Screen::ClearSafeArea();
    }
}

TEST_F(RectLayoutTest, NegativeScaleMirrorsAndRotationTurnsAboutThePivot) {
    Canvas* canvas = PixelCanvas(200, 200);
    RectTransform* box = Box(canvas->rectTransform(), 100, 50, 40, 20);
    box->SetLocalScale({-1, 1, 1});
    // Mirroring about the pivot at x = 100 turns the span 100..140 into 60..100.
    ExpectRect(box->WorldRect(), 60, 50, 40, 20);
    box->SetLocalScale({1, 1, 1});
    box->SetLocalRotation(90);
    // Pivot (0, 0) at (100, 50); x now runs up, y runs left.
    ExpectRect(box->WorldRect(), 80, 50, 20, 40);
    EXPECT_TRUE(box->ContainsWorldPoint({90, 80}));
    // This point lies inside the unrotated box, so a hit test that ignored the rotation would fail
    // here.
    EXPECT_FALSE(box->ContainsWorldPoint({110, 60}));
}

TEST_F(RectLayoutTest, MovingTheLocalPositionMovesTheAnchoredPosition) {
    Canvas* canvas = PixelCanvas(200, 200);
    RectTransform* box = Box(canvas->rectTransform(), 10, 10, 20, 20);
    box->SetLocalPosition({-50, -60, 0});  // the canvas origin is its centre
    // The box is anchored at the canvas corner, (-100, -100) from the centre, so -50 + 100 = 50
    // and -60 + 100 = 40.
    EXPECT_EQ(box->anchoredPosition(), Vec2(50, 40));
    // Another layout pass must keep the moved position, not bring back the one given to Box.
    canvas->UpdateLayout(200, 200);
    ExpectRect(box->WorldRect(), 50, 40, 20, 20);
}

// Counts notices, so a test can tell one notice from a repeated one.
struct SizeWatcher : Component {
    int changes = 0;
    void OnRectTransformDimensionsChange() override { ++changes; }
};

TEST_F(RectLayoutTest, SizeChangeNoticeReachesStretchedChildrenOnly) {
    Canvas* canvas = PixelCanvas(200, 200);
    RectTransform* fill = CreateUiObject("Fill", canvas->rectTransform());
    fill->Stretch();
    RectTransform* fixed = Box(canvas->rectTransform(), 0, 0, 10, 10);
    auto* fillWatch = fill->GetGameObject()->AddComponent<SizeWatcher>();
    auto* fixedWatch = fixed->GetGameObject()->AddComponent<SizeWatcher>();
    Screen::SetSize(300, 200);
    canvas->UpdateLayout(300, 200);
    EXPECT_EQ(fillWatch->changes, 1);
    EXPECT_EQ(fixedWatch->changes, 0);
    canvas->UpdateLayout(300, 200);  // no change, no notice
    EXPECT_EQ(fillWatch->changes, 1);
    fixed->SetSizeDelta({12, 10});
    // A rect's own resize is reported at once, with no UpdateLayout call in between.
    EXPECT_EQ(fixedWatch->changes, 1);
}

TEST_F(RectLayoutTest, ReparentedObjectIsLaidOutAfterForcedUpdate) {
    Canvas* canvas = PixelCanvas(200, 200);
    RectTransform* a = Box(canvas->rectTransform(), 0, 0, 100, 100, "A");
    RectTransform* b = Box(canvas->rectTransform(), 100, 100, 100, 100, "B");
    RectTransform* child = Box(a, 10, 10, 5, 5, "Child");
    // With false the child keeps its offset of (10, 10) from the parent's corner instead of its
    // place on screen, so under B it lands at 110.
    child->GetGameObject()->SetParent(b->GetGameObject(), false);
    canvas->rectTransform()->ForceUpdateRectTransforms();
    ExpectRect(child->WorldRect(), 110, 110, 5, 5);
}

TEST_F(RectLayoutTest, CanvasThatSurvivesLoadsKeepsDrawingAndCatchingPointers) {
    SceneManager::Register("A", [](const Scene&) {});
    SceneManager::Register("B", [](const Scene&) {});
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("A"));
    Canvas* canvas = PixelCanvas(100, 100);
    DontDestroyOnLoad(canvas->GetGameObject());
    Solid(Box(canvas->rectTransform(), 0, 0, 50, 50), Color::White());
    Canvas* local = PixelCanvas(100, 100);
    // The raw pointer must not be used once scene B is loaded; the Ref compares equal to null
    // after its canvas is destroyed.
    Ref<Canvas> localRef(local);
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("B"));
    EXPECT_EQ(localRef, nullptr);
    ASSERT_EQ(Canvas::SortedCanvases().size(), 1u);
    EXPECT_EQ(Canvas::SortedCanvases()[0], canvas);
    EXPECT_EQ(Canvas::RaycastAll({10, 10}).size(), 1u);
}

}  // namespace
}  // namespace engine::test
