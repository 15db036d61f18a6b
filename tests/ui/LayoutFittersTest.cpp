/*
 * Checks how UI rectangles are derived from screen size, safe area and parent size. The plain TEST
 * cases feed numbers straight into static functions. The fixture cases build a live canvas, attach
 * one layout component at a time and read back the resulting anchors and sizes. Screen size and
 * safe area are engine-wide settings, so they are set before the step that should react to them.
 * That step is a layout pass, a Frame(), or a direct Refresh, Apply or Configure call.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/AspectRatioFitter.h"
#include "ui/BgFullBleedFitter.h"
#include "ui/HybridDualSpaceScaler.h"
#include "ui/NormalizedAnchorLayout.h"
#include "ui/SafeAreaFitter.h"

namespace gv {
namespace {

using engine::Rect;
using engine::Vec2;

// Anchors are the safe-area edges divided by the screen size: in the first row the bottom is 60 /
// 2400 = 0.025 and the top is (60 + 2220) / 2400 = 0.95. A side whose flag is false falls back to
// the screen edge, so the fifth row has max.x at 1 and not at 1180 / 1200.
TEST(SafeAreaAnchorsTest, AnchorsFollowTheSafeAreaPerSide) {
    struct Case {
        Rect safe;
        int w, h;
        bool left, bottom, right, top;
        Vec2 min, max;
    } cases[] = {
        {{0, 60, 1080, 2220}, 1080, 2400, true, true, true, true, {0, 0.025f}, {1, 0.95f}},
        {{0, 60, 1080, 2220}, 1080, 2400, true, false, true, true, {0, 0}, {1, 0.95f}},
        {{0, 0, 480, 800}, 480, 800, true, true, true, true, {0, 0}, {1, 1}},
        {{0, 40, 1080, 1800}, 1080, 1920, true, true, true, true, {0, 40.f / 1920.f}, {1, 1840.f / 1920.f}},
        {{20, 0, 1160, 1600}, 1200, 1600, true, true, false, true, {20.f / 1200.f, 0}, {1, 1}},
        {{-50, -10, 2000, 3000}, 1200, 1600, true, true, true, true, {0, 0}, {1, 1}},  // clamped
    };
    for (const Case& c : cases) {
        const auto a = SafeAreaFitter::ComputeAnchors(c.safe, c.w, c.h, c.left, c.bottom, c.right, c.top);
        EXPECT_NEAR(a.min.x, c.min.x, 1e-6f);
        EXPECT_NEAR(a.min.y, c.min.y, 1e-6f);
        EXPECT_NEAR(a.max.x, c.max.x, 1e-6f);
        EXPECT_NEAR(a.max.y, c.max.y, 1e-6f);
    }
}

TEST(LayoutRulesTest, MinAspectCropAndDp) {
    // The result is the width needed to keep the minimum aspect, and 0 means no cropping is
    // needed. 400 x 1000 has aspect 0.4, below 0.5, so the width becomes 1000 * 0.5 = 500, while
    // 600 x 1000 is already at 0.6. A zero width also gives 0.
    EXPECT_FLOAT_EQ(BgFullBleedFitter::PreservedWidth({400, 1000}, 0.5f), 500.f);
    EXPECT_FLOAT_EQ(BgFullBleedFitter::PreservedWidth({600, 1000}, 0.5f), 0.f);
    EXPECT_FLOAT_EQ(BgFullBleedFitter::PreservedWidth({400, 1000}, 0.f), 500.f);  // 0.5 when unset
    EXPECT_FLOAT_EQ(BgFullBleedFitter::PreservedWidth({0, 1000}, 0.5f), 0.f);
    EXPECT_FLOAT_EQ(HybridDualSpaceScaler::DpToRefPixels(10), 15.f);
}

// The reference canvas and its safe-area container on three phones and a tablet.
class LayoutFittersTest : public test::GameUiTest {
protected:
    // Returns a canvas that has already had one layout pass at w x h. The screen size is set
    // first, before the scaling component is added. The 2.25 expected at 1080 x 1920 depends on
    // that component replacing the constant pixel size mode chosen here.
    engine::Canvas* ReferenceCanvas(int w, int h) {
        engine::Screen::SetSize(w, h);
        engine::GameObject* go = engine::GameObject::Create("Canvas");
        go->AddComponent<engine::RectTransform>();
        auto* scaler = go->AddComponent<engine::CanvasScaler>();
        scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;  // the component fixes it
        go->AddComponent<HybridDualSpaceScaler>();
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->UpdateLayout(w, h);
        return canvas;
    }
};

// The expected scale is the smaller of w / 480 and h / 800. For 1080 x 1920 that is min(2.25, 2.4)
// = 2.25, giving a canvas 1920 / 2.25 = 853.333 high and a container 1776 / 2.25 = 789.333 high.
// For 1200 x 1600 the height decides, with min(2.5, 2) = 2.
TEST_F(LayoutFittersTest, ReferenceCanvasAndSafeAreaOnThreeScreens) {
    struct Case {
        int w, h;
        Rect safe;
        float scale;
        Vec2 canvas, container;
    } cases[] = {
        {480, 800, {0, 0, 480, 800}, 1.f, {480, 800}, {480, 800}},
        {1080, 1920, {0, 72, 1080, 1776}, 2.25f, {480, 853.333f}, {480, 789.333f}},
        {1200, 1600, {0, 48, 1200, 1520}, 2.f, {600, 800}, {600, 760}},
    };
    for (const Case& c : cases) {
        engine::ResetEngineForTests();
        engine::Canvas* canvas = ReferenceCanvas(c.w, c.h);
        // The safe area must not change the canvas scale. Scaling by the safe height of the second
        // row would give 1776 / 800 = 2.22, and the canvas would no longer be 480 wide.
        engine::Screen::SetSafeArea(c.safe);
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale) << c.w;
        engine::RectTransform* container = engine::CreateUiObject("SafeArea", canvas->rectTransform());
        container->GetGameObject()->AddComponent<SafeAreaFitter>();
        canvas->UpdateLayout(c.w, c.h);
        EXPECT_NEAR(canvas->rectTransform()->Size().x, c.canvas.x, 1e-3f) << c.w;
        EXPECT_NEAR(canvas->rectTransform()->Size().y, c.canvas.y, 1e-3f) << c.w;
        EXPECT_NEAR(container->Size().x, c.container.x, 1e-3f) << c.w;
        EXPECT_NEAR(container->Size().y, c.container.y, 1e-3f) << c.w;
        // A background with a 0.5 minimum aspect fills each of these without cropping.
        engine::RectTransform* bg = engine::CreateUiObject("Bg", canvas->rectTransform());
        // The three canvases have aspects 0.6, 0.5625 and 0.75, all above 0.5, so the background
        // keeps the canvas width.
        bg->GetGameObject()->AddComponent<BgFullBleedFitter>()->Configure(BgFullBleedFitter::FitMode::PreserveMinAspect, 0.5f);
        EXPECT_NEAR(bg->Size().x, c.canvas.x, 1e-3f) << c.w;
        engine::Screen::ClearSafeArea();
    }
}

TEST_F(LayoutFittersTest, SafeAreaFollowsAChangedSafeAreaOnTheNextFrame) {
    engine::Canvas* canvas = ReferenceCanvas(1080, 2400);
    engine::RectTransform* container = engine::CreateUiObject("SafeArea", canvas->rectTransform());
    auto* fitter = container->GetGameObject()->AddComponent<SafeAreaFitter>();
    fitter->applyBottom = false;
    // The flag changes on a component that is already attached, so Refresh applies it at once. No
    // safe area has been set yet, and the anchors still reach the screen edges.
    fitter->Refresh(true);
    EXPECT_EQ(container->anchorMax(), Vec2(1, 1));
    engine::Screen::SetSafeArea({0, 60, 1080, 2220});
    // Nothing calls Refresh after the safe area changes, so the frame step alone has to pick it
    // up. With the bottom side off, anchorMin.y stays 0 where 60 / 2400 = 0.025 would otherwise
    // appear.
    Frame();
    EXPECT_EQ(container->anchorMin(), Vec2(0, 0));
    EXPECT_NEAR(container->anchorMax().y, 0.95f, 1e-6f);
    EXPECT_EQ(container->offsetMax(), Vec2(0, 0));
}

TEST_F(LayoutFittersTest, NarrowScreensCropTheBackgroundAtTheSides) {
    engine::Canvas* canvas = ReferenceCanvas(1080, 2400);  // canvas 480 x 1066.7, aspect 0.45
    engine::RectTransform* bg = engine::CreateUiObject("Bg", canvas->rectTransform());
    auto* fitter = bg->GetGameObject()->AddComponent<BgFullBleedFitter>();
    fitter->Configure(BgFullBleedFitter::FitMode::PreserveMinAspect, 0.5f);
    // Both x anchors sit at the centre and the y anchors span the parent, so the width is explicit
    // and the height follows the canvas. The width is 0.5 * 1066.67 = 533.33 on a canvas 480 wide,
    // which hangs about 26.67 over each side.
    EXPECT_EQ(bg->anchorMin(), Vec2(0.5f, 0.f));
    EXPECT_EQ(bg->anchorMax(), Vec2(0.5f, 1.f));
    EXPECT_NEAR(bg->Size().x, 0.5f * 2400.f / 2.25f, 1e-3f);
    EXPECT_NEAR(bg->Size().y, 2400.f / 2.25f, 1e-3f);
    // The screen turns wide: the next frame stretches it again.
    engine::Screen::SetSize(1200, 1600);
    // The canvas has to be laid out at its new 600 x 800 before the frame runs, because the
    // background is measured against it. Aspect 0.75 needs no cropping.
    canvas->UpdateLayout(1200, 1600);
    Frame();
    EXPECT_EQ(bg->anchorMin(), Vec2(0, 0));
    EXPECT_NEAR(bg->Size().x, 600.f, 1e-3f);
    // Envelope mode keeps an authored aspect through the engine's fitter (0 means 0.6).
    fitter->Configure(BgFullBleedFitter::FitMode::EnvelopeAspect, 0.f);
    auto* aspect = bg->GetGameObject()->GetComponent<engine::AspectRatioFitter>();
    ASSERT_NE(aspect, nullptr);
    EXPECT_TRUE(aspect->Enabled());
    EXPECT_EQ(aspect->aspectMode, engine::AspectRatioFitter::AspectMode::EnvelopeParent);
    EXPECT_FLOAT_EQ(aspect->aspectRatio, 0.6f);
    EXPECT_NEAR(bg->Size().y, 1000.f, 1e-2f);  // 600 wide at 0.6 covers the 600 x 800 canvas
    // Leaving envelope mode disables the engine's fitter but keeps the component, so the pointer
    // can still be read. If it stayed enabled it would go on holding the height at 1000.
    fitter->Configure(BgFullBleedFitter::FitMode::StretchFullScreen, 0.f);
    EXPECT_FALSE(aspect->Enabled());
    EXPECT_NEAR(bg->Size().y, 800.f, 1e-3f);
}

TEST_F(LayoutFittersTest, NormalizedAnchorLayoutSizesFromTheParentWithCaps) {
    engine::Canvas* canvas = ReferenceCanvas(480, 800);
    engine::RectTransform* parent = test::Box(canvas->rectTransform(), 0, 0, 600, 400, "Parent");
    engine::RectTransform* rt = engine::CreateUiObject("Panel", parent);
    // The object is inactive while the fields are set, so activation applies them all together.
    rt->GetGameObject()->SetActive(false);
    auto* layout = rt->GetGameObject()->AddComponent<NormalizedAnchorLayout>();
    layout->useViewportWidthFraction = true;
    layout->maxWidthRefPx = 400.f;
    layout->useViewportHeightFraction = true;
    rt->GetGameObject()->SetActive(true);
    // The default fractions work out as 0.9 of the width and 0.75 of the height. 600 * 0.9 = 540
    // is cut to the 400 cap, and 400 * 0.75 = 300. With a 300 wide parent the width is 270, below
    // the cap.
    EXPECT_EQ(rt->sizeDelta(), Vec2(400, 300));
    parent->SetSizeDelta({300, 400});
    layout->Apply();
    EXPECT_EQ(rt->sizeDelta(), Vec2(270, 300));
    layout->Configure(0.25f, 0.75f, {50, 60}, {10, 20});
    EXPECT_EQ(rt->anchorMin(), Vec2(0.25f, 0.75f));
    EXPECT_EQ(rt->anchorMax(), Vec2(0.25f, 0.75f));
    // The inset moves the panel down from its configured y: 20 - 30 = -10. The x of 10 is
    // untouched.
    layout->SetTopBannerInset(30.f);
    EXPECT_EQ(rt->anchoredPosition(), Vec2(10, -10));
    layout->useViewportWidthFraction = layout->useViewportHeightFraction = false;
    layout->SetAuthoredSize({50, 60});
    EXPECT_EQ(rt->sizeDelta(), Vec2(50, 60));
}

}  // namespace
}  // namespace gv
