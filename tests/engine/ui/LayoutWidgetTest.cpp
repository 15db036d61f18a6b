#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

class LayoutWidgetTest : public UiTest {};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(LayoutWidgetTest, HorizontalGroupPlacesChildrenInARow) {
    Canvas* canvas = PixelCanvas(400, 400);
    RectTransform* row = Box(canvas->rectTransform(), 0, 0, 300, 50, "Row");
    auto* group = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    group->padding = {10, 10, 5, 5};
    group->spacing = 20;
    RectTransform* a = Box(row, 0, 0, 40, 20, "A");
    RectTransform* b = Box(row, 0, 0, 60, 30, "B");
    RectTransform* hidden = Box(row, 0, 0, 500, 30, "Hidden");
    hidden->GetGameObject()->SetActive(false);

    // Kept sizes, no spreading, middle-centre: 40 + 20 + 60 = 120 centred in 280.
    group->childForceExpandWidth = false;
    group->childAlignment = TextAnchor::MiddleCenter;
    group->SetLayoutNow();
    ExpectRect(a->WorldRect(), 10 + 80, 15, 40, 20);
    ExpectRect(b->WorldRect(), 10 + 80 + 60, 10, 60, 30);

    // Controlled and spread: the spare 160 split evenly, heights fill the padding box.
    group->childControlWidth = true;
    group->childControlHeight = true;
    group->childForceExpandWidth = true;
    group->childForceExpandHeight = true;
    group->SetLayoutNow();
    ExpectRect(a->WorldRect(), 10, 5, 130, 40);
    ExpectRect(b->WorldRect(), 160, 5, 130, 40);

    // A label child asks for its text's width.
    if (!Font::Default()) return;
    group->childForceExpandWidth = false;
    group->childAlignment = TextAnchor::UpperLeft;
    Text* label = a->GetGameObject()->AddComponent<Text>();
    label->text = "Hello";
    group->SetLayoutNow();
    EXPECT_NEAR(a->rect().width, label->preferredWidth(), 1e-3f);
    EXPECT_GT(a->rect().width, 10.f);
}

TEST_F(LayoutWidgetTest, AspectFitterFitsOrCoversItsParent) {
    Canvas* canvas = PixelCanvas(400, 400);
    RectTransform* frame = Box(canvas->rectTransform(), 0, 0, 300, 100, "Frame");
    RectTransform* pic = CreateUiObject("Picture", frame);
    auto* fitter = pic->GetGameObject()->AddComponent<AspectRatioFitter>();
    fitter->aspectRatio = 2.f;
    struct Case { AspectRatioFitter::AspectMode mode; float w, h; };
    for (const Case& c : {Case{AspectRatioFitter::AspectMode::FitInParent, 200, 100},
                          Case{AspectRatioFitter::AspectMode::EnvelopeParent, 300, 150}}) {
        fitter->aspectMode = c.mode;
        fitter->SetLayoutNow();
        ExpectRect(pic->WorldRect(), 150 - c.w / 2, 50 - c.h / 2, c.w, c.h);
    }
    // Follows the parent when it resizes.
    frame->SetSizeDelta({100, 300});
    ExpectRect(pic->WorldRect(), 50 - 300, 150 - 150, 600, 300);
    fitter->aspectMode = AspectRatioFitter::AspectMode::WidthControlsHeight;
    pic->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    pic->SetSizeDelta({80, 10});
    fitter->SetLayoutNow();
    EXPECT_NEAR(pic->rect().height, 40.f, 1e-4f);
}

TEST_F(LayoutWidgetTest, ScrollbarAndScrollViewStayInStep) {
    Canvas* canvas = PixelCanvas(400, 400);
    RectTransform* view = Box(canvas->rectTransform(), 0, 0, 100, 100, "View");
    RectTransform* content = CreateUiObject("Content", view);
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 400});
    auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    RectTransform* track = Box(canvas->rectTransform(), 100, 0, 10, 100, "Track");
    RectTransform* handle = CreateUiObject("Handle", track);
    handle->Stretch();
    auto* bar = track->GetGameObject()->AddComponent<Scrollbar>();
    bar->handleRect = handle;
    scroll->SetVerticalScrollbar(bar);
    EXPECT_NEAR(bar->size(), 0.25f, 1e-4f);
    EXPECT_NEAR(bar->value(), 1.f, 1e-4f);
    EXPECT_NEAR(handle->anchorMin().y, 0.75f, 1e-4f);
    bar->SetValue(0.f);  // to the bottom of the list
    EXPECT_NEAR(content->anchoredPosition().y, 300.f, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
    EXPECT_NEAR(content->anchoredPosition().y, 150.f, 1e-3f);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST_F(LayoutWidgetTest, LabelOverflowModesAtTheBox) {
    if (!Font::Default()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    Canvas* canvas = PixelCanvas(400, 400);
    Text* label = Box(canvas->rectTransform(), 0, 0, 120, 40)->GetGameObject()->AddComponent<Text>();
    label->text = "one two three four five six seven eight nine ten";
    label->fontSize = 16;
    struct Case { TextOverflow overflow; bool wrap; bool cut; bool tallerThanBox; };
    for (const Case& c : {Case{TextOverflow::Overflow, true, false, true}, Case{TextOverflow::Truncate, true, true, false},
                          Case{TextOverflow::Ellipsis, true, true, false}, Case{TextOverflow::Ellipsis, false, true, false}}) {
        label->overflow = c.overflow;
        label->wrap = c.wrap;
        const TextLayout& layout = label->CurrentLayout();
        EXPECT_EQ(layout.truncated, c.cut) << static_cast<int>(c.overflow) << c.wrap;
        EXPECT_EQ(layout.height > 40.f, c.tallerThanBox) << static_cast<int>(c.overflow) << c.wrap;
        if (c.overflow == TextOverflow::Ellipsis) {
            ASSERT_FALSE(layout.glyphs.empty());
            EXPECT_EQ(layout.glyphs.back().codePoint, U'\u2026');
        }
    }
}

// A best-fit label with an ellipsis: the size chosen must be one the ellipsis leaves whole.
// Box widths a fraction of a pixel under the text's width once made the fit accept a size
// the ellipsis then cut three letters from.
TEST_F(LayoutWidgetTest, BestFitSizeIsNeverCutByTheEllipsis) {
    if (!Font::Default()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    Canvas* canvas = PixelCanvas(400, 400);
    RectTransform* box = Box(canvas->rectTransform(), 0, 0, 150, 24);
    Text* label = box->GetGameObject()->AddComponent<Text>();
    label->text = "Archmage Subzero 45";
    label->wrap = false;
    label->overflow = TextOverflow::Ellipsis;
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 8;
    label->resizeTextMaxSize = 16;
    for (float width = 90.f; width <= 170.f; width += 0.125f) {
        box->SetSizeDelta({width, 24.f});
        EXPECT_FALSE(label->CurrentLayout().truncated) << "box " << width << " size " << label->EffectiveFontSize();
    }
}

TEST_F(LayoutWidgetTest, LabelPreferredSizeWrapsAtAWidthAndCountsMargins) {
    if (!Font::Default()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    Canvas* canvas = PixelCanvas(400, 400);
    Text* label = Box(canvas->rectTransform(), 0, 0, 100, 100)->GetGameObject()->AddComponent<Text>();
    label->text = "one two three four five six";
    label->fontSize = 20;
    label->margins = {5, 3, 7, 2};
    const Vec2 line = label->PreferredSize();
    const Vec2 wrapped = label->PreferredSize(100);
    EXPECT_GT(line.x, 100.f);
    EXPECT_LE(wrapped.x, 100.f);
    EXPECT_GT(wrapped.y, line.y * 2.f);
    TextStyle style;
    style.font = Font::Default();
    style.size = 20;
    EXPECT_NEAR(line.x, MeasureText(label->text, style).x + 12.f, 0.01f);
    EXPECT_NEAR(line.y, MeasureText(label->text, style).y + 5.f, 0.01f);
}

}  // namespace
}  // namespace engine::test
