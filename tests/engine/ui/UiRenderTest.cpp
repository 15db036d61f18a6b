/*
 * Renders small UI scenes and reads pixels back to check slicing, fills, masks, group alpha, text
 * fitting and scrolling. The fixture sets up a canvas with one unit per pixel, so positions given
 * to Box are also the pixels passed to At, with y counted upwards. Draw turns the canvas into a
 * DrawList and renders it. Tests that draw more than once clear to black first, because a pixel
 * left from the previous case could satisfy or spoil a check.
 */
#include <gtest/gtest.h>

#include "../render/RenderTestSupport.h"
#include "UiTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

// 8 x 8 texture: a 2-pixel red frame around a green centre.
std::shared_ptr<Sprite> FramedSprite() {
    auto t = std::make_shared<Texture>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Columns and rows 0, 1, 6 and 7 are red, which leaves a 4 x 4 green centre.
            const bool frame = x < 2 || y < 2 || x >= 6 || y >= 6;
            t->SetPixel(x, y, frame ? Color(1, 0, 0) : Color(0, 1, 0));
        }
    // Point filtering keeps the two colours from blending where they meet, so the probes can
    // expect pure red or green.
    t->filterMode = FilterMode::Point;
    // The borders of 2 match the width of the frame, so a sliced image draws its edges in red and
    // its centre in green.
    return Sprite::Create(t, {0, 0, 8, 8}, {0.5f, 0.5f}, 1.f, {2, 2, 2, 2});
}

class UiRenderTest : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be checked here
        // before any more is set up.
        if (IsSkipped()) return;
        ResetEngineForTests();
        Screen::SetSize(kSize, kSize);
        canvas = CreateCanvas("Canvas");
        // One canvas unit is one pixel, whatever the reference size.
        canvas->GetComponent<CanvasScaler>()->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
        canvas->UpdateLayout(kSize, kSize);
    }
    // Runs after a skipped SetUp too, when canvas is still null, so it must not use it.
    void TearDown() override {
        ResetEngineForTests();
        Screen::ResetForTests();
    }
    void Draw() {
        DrawList list;
        canvas->Populate(list, kSize, kSize);
        DrawPixels(list);
    }
    Canvas* canvas = nullptr;
};

TEST_F(UiRenderTest, SlicedPanelKeepsBordersAndCanSkipItsCentre) {
    struct Case { float multiplier; bool fillCenter; int borderPx; };
    for (const Case& c : {Case{1.f, true, 2}, Case{0.5f, true, 4}, Case{1.f, false, 2}}) {
        ResetEngineForTests();
        // The reset invalidates the canvas made in SetUp, and Draw reads the member, so the member
        // has to be set again for every case.
        canvas = CreateCanvas("Canvas");
        canvas->GetComponent<CanvasScaler>()->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
        RectTransform* panel = Box(canvas->rectTransform(), 12, 12, 40, 40);
        Image* img = Solid(panel, Color::White());
        img->sprite = FramedSprite();
        img->type = Image::Type::Sliced;
        // The multiplier divides the border: 2 / 0.5 gives the 4 pixels of the second case.
        img->pixelsPerUnitMultiplier = c.multiplier;
        img->fillCenter = c.fillCenter;
        Clear(0, 0, 0, 1);
        Draw();
        SCOPED_TRACE(c.borderPx);
        EXPECT_RGB_NEAR(At(12, 12), 255, 0, 0);                   // corner
        EXPECT_RGB_NEAR(At(12 + c.borderPx - 1, 32), 255, 0, 0);  // left edge keeps its width
        // The panel covers pixels 12..51. With a border of 4 the innermost red pixels are 15 on
        // the left and 48 on the right.
        EXPECT_RGB_NEAR(At(51 - (c.borderPx - 1), 32), 255, 0, 0);
        // One pixel past the first inner one, x = 15 or 17. Without a filled centre the black
        // background shows through.
        EXPECT_RGB_NEAR(At(12 + c.borderPx + 1, 32), 0, c.fillCenter ? 255 : 0, 0);
        EXPECT_RGB_NEAR(At(32, 32), 0, c.fillCenter ? 255 : 0, 0);
        EXPECT_RGB_NEAR(At(11, 32), 0, 0, 0);                     // outside
    }
}

TEST_F(UiRenderTest, SlicedBordersShrinkWhenTheRectIsTooSmall) {
    RectTransform* panel = Box(canvas->rectTransform(), 10, 10, 2, 40);  // narrower than 2 + 2
    Image* img = Solid(panel, Color::White());
    img->sprite = FramedSprite();
    img->type = Image::Type::Sliced;
    Draw();
    EXPECT_RGB_NEAR(At(10, 30), 255, 0, 0);
    // Borders of 2 + 2 have to fit into 2 pixels, so each is cut to 1: column 10 is the left edge
    // and 11 the right, with no green and nothing spilling into 12.
    EXPECT_RGB_NEAR(At(11, 30), 255, 0, 0);
    EXPECT_RGB_NEAR(At(12, 30), 0, 0, 0);
}

TEST_F(UiRenderTest, RadialFillFromTheTopClockwise) {
    RectTransform* dial = Box(canvas->rectTransform(), 0, 0, 64, 64);
    Image* img = Solid(dial, Color::White());
    img->sprite = Sprite::FromTexture(Texture::White());
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Radial360;
    img->fillOrigin = static_cast<int>(Image::Origin360::Top);
    img->fillClockwise = true;
    // Expected state at a fill of 0.25 and of 0.75. From the centre (32, 32), a quarter covers the
    // top right, and three quarters leave out just the top left. The pixel (8, 24) is about 252
    // degrees clockwise from the top, below the 270 of a 0.75 fill, while (8, 40) is at about 288
    // and stays dark.
    struct Probe { int x, y; bool at25, at75; };
    const Probe probes[] = {
        {40, 56, true, true},    // top right
        {56, 40, true, true},    // right, above centre
        {56, 24, false, true},   // right, below centre
        {40, 8, false, true},    // bottom right
        {24, 8, false, true},    // bottom left
        {8, 24, false, true},    // left, below centre
        {8, 40, false, false},   // left, above centre
        {24, 56, false, false},  // top left
    };
    for (float amount : {0.25f, 0.75f}) {
        img->SetFillAmount(amount);
        Clear(0, 0, 0, 1);
        Draw();
        for (const Probe& p : probes) {
            // The loop uses just two amounts, so a comparison with 0.5 picks the matching column.
            const bool lit = amount < 0.5f ? p.at25 : p.at75;
            EXPECT_EQ(At(p.x, p.y).r > 128, lit) << amount << " at " << p.x << "," << p.y;
        }
    }
}

TEST_F(UiRenderTest, HorizontalFillAndPreserveAspect) {
    RectTransform* bar = Box(canvas->rectTransform(), 0, 0, 64, 10);
    Image* img = Solid(bar, Color(0, 0, 1));
    img->sprite = Sprite::FromTexture(Texture::White());
    img->type = Image::Type::Filled;
    // Half of 64 pixels ends at x = 32, between the probes at 20 and 40.
    img->fillAmount = 0.5f;
    // A 2:1 sprite kept at its aspect in a 64 x 64 box: 64 x 32, centred vertically.
    auto wide = std::make_shared<Texture>(2, 1);
    wide->SetPixel(0, 0, Color(0, 1, 0));
    wide->SetPixel(1, 0, Color(0, 1, 0));
    RectTransform* pic = Box(canvas->rectTransform(), 0, 12, 64, 52);
    pic->SetPivot({0.5f, 0.5f});
    // With the pivot in the middle, (32, 38) keeps the rect at x 0..64 and y 12..64, where Box had
    // put it. At 2:1 a width of 64 gives a height of 32, so the picture covers 38 - 16 = 22 to 38
    // + 16 = 54.
    pic->SetAnchoredPosition({32, 38});
    Image* keep = Solid(pic, Color::White());
    keep->sprite = Sprite::FromTexture(wide);
    keep->preserveAspect = true;
    Draw();
    EXPECT_RGB_NEAR(At(20, 5), 0, 0, 255);
    EXPECT_RGB_NEAR(At(40, 5), 0, 0, 0);
    EXPECT_RGB_NEAR(At(32, 38), 0, 255, 0);
    EXPECT_RGB_NEAR(At(32, 60), 0, 0, 0);  // above the kept-aspect band (22..54)
    // Just inside the lower end of the band, which pins down its position as well as its height.
    EXPECT_RGB_NEAR(At(32, 24), 0, 255, 0);
}

// A plain-colour bar (no sprite) fills only its share: at 0 nothing, at 0.25 a quarter.
TEST_F(UiRenderTest, HorizontalFillWithoutASpriteFillsOnlyItsShare) {
    RectTransform* bar = Box(canvas->rectTransform(), 0, 0, 64, 10);
    Image* img = Solid(bar, Color(0, 0, 1));
    img->type = Image::Type::Filled;
    for (float amount : {0.f, 0.25f, 1.f}) {
        img->SetFillAmount(amount);
        Clear(0, 0, 0, 1);
        Draw();
        EXPECT_EQ(At(4, 5).b > 128, amount > 0.f) << amount;
        // A fill of 0.25 ends at x = 16, so of the three probes just the one at 4 is lit. Drawing
        // the whole bar would light this one as well.
        EXPECT_EQ(At(24, 5).b > 128, amount > 0.5f) << amount;
        EXPECT_EQ(At(60, 5).b > 128, amount > 0.5f) << amount;
    }
}

TEST_F(UiRenderTest, MaskClipsChildrenAndGroupAlphaFades) {
    RectTransform* mask = Box(canvas->rectTransform(), 16, 16, 32, 32);
    mask->GetGameObject()->AddComponent<RectMask2D>();
    // The offset of -16 cancels the mask's position, so the child covers x and y 0..64 and sticks
    // out of the mask on all sides.
    RectTransform* big = Box(mask, -16, -16, 64, 64);
    Solid(big, Color(1, 1, 1));
    RectTransform* faded = Box(canvas->rectTransform(), 0, 0, 8, 8);
    Solid(faded, Color(1, 1, 1));
    faded->GetGameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Draw();
    EXPECT_RGB_NEAR(At(20, 20), 255, 255, 255);
    EXPECT_RGB_NEAR(At(12, 40), 0, 0, 0);
    EXPECT_RGB_NEAR(At(50, 50), 0, 0, 0);
    // White at half alpha over black gives 0.5 * 255, about 128.
    EXPECT_RGB_NEAR(At(4, 4), 128, 128, 128);
}

TEST_F(UiRenderTest, BestFitLabelShrinksToFitItsBox) {
    // Text cannot be measured or drawn without a font, so the test is skipped, not failed, on a
    // machine that lacks one.
    if (!Font::Default()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    RectTransform* box = Box(canvas->rectTransform(), 4, 20, 56, 24);
    Text* label = box->GetGameObject()->AddComponent<Text>();
    label->text = "Victory Royale";
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 6;
    label->resizeTextMaxSize = 40;
    // Without wrapping the label stays on one line, so its width has to fit into the 56 pixels of
    // the box.
    label->wrap = false;
    label->alignment = TextAnchor::MiddleCenter;
    Draw();
    const int fitted = label->EffectiveFontSize();
    EXPECT_LT(fitted, 40);
    EXPECT_GE(fitted, 6);
    int inside = 0, outside = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Leaves out the background and the faint edges of the glyphs.
            if (At(x, y).r < 100) continue;
            const bool in = x >= 4 && x < 60 && y >= 20 && y < 44;
            (in ? inside : outside)++;
        }
    // Some pixels must be lit inside, or a label that drew nothing would pass the check below.
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    // One size larger no longer fits the width.
    TextStyle style;
    style.font = Font::Default();
    style.size = fitted + 1;
    // Shows that the chosen size is the largest that fits; a size that was merely small enough
    // would pass the checks above.
    EXPECT_GT(MeasureText(label->text, style).x, 56.f);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST_F(UiRenderTest, ScrolledListIsClippedToItsViewport) {
    // A 32-high viewport at y 16..48 over a list of 8-high rows alternating red and blue.
    RectTransform* view = Box(canvas->rectTransform(), 16, 16, 32, 32, "View");
    view->GetGameObject()->AddComponent<RectMask2D>();
    RectTransform* content = CreateUiObject("Content", view);
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 80});
    for (int i = 0; i < 10; ++i) {
        // Rows are placed from the top down: row 0 starts at 72 and row 9 at 0, in an 80-high
        // content.
        RectTransform* row = Box(content, 0, 80.f - 8.f * (i + 1), 32, 8, "Row");
        Solid(row, i % 2 == 0 ? Color(1, 0, 0) : Color(0, 0, 1));
    }
    auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    // The content's bottom now meets the view's bottom at y = 16, so row 9 covers 16..24, row 8
    // 24..32, row 7 32..40 and row 6 40..48.
    scroll->SetVerticalNormalizedPosition(0.f);  // scrolled to the end: rows 6..9 show
    Draw();
    EXPECT_RGB_NEAR(At(30, 46), 255, 0, 0);  // row 6
    EXPECT_RGB_NEAR(At(30, 38), 0, 0, 255);  // row 7
    EXPECT_RGB_NEAR(At(30, 18), 0, 0, 255);  // row 9
    for (int x : {10, 30, 50}) {
        // At x = 30 row 5 would cover y 48..56, so black here means that the mask cut it off; x =
        // 10 and x = 50 lie beside the view.
        EXPECT_RGB_NEAR(At(x, 52), 0, 0, 0);  // rows above the view are clipped
        EXPECT_RGB_NEAR(At(x, 12), 0, 0, 0);
    }
}

}  // namespace
}  // namespace engine::test
