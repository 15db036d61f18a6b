/*
 * Checks a button in two layers. Static calculations for label insets, colours and font ranges run
 * from tables without a scene; the fixture tests then build a button on a pixel canvas and drive
 * it with pointer handlers and explicit frames. Press, spring and breathing all act on the scale
 * of the button's own rect, while the blink works on the alpha of a separate overlay. The final
 * test sends touches through the event system instead of calling the handlers.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "../support/UiLayoutChecks.h"
#include "core/GameConstants.h"
#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "ui/UiPolishAnimator.h"
#include "ui/widgets/TmvButton.h"

namespace gv {
namespace {

using B = TmvButton;
using Style = B::ButtonLayoutStyle;
using Align = B::ButtonTextAlign;
using engine::TextAnchor;

TEST(TmvButtonLayoutTest, LabelInsetsByStyleAlignmentAndFlip) {
    // Symmetric insets are 0.12 of the width at 110 and 200, giving 13.2 and 24, but 8 at width
    // 100. Bordered StandardSword art gets the same 24 on both sides as Symmetric.
    struct Case {
        Style style;
        Align align;
        bool flipped, bordered;
        // w is the button's width and x shifts the label sideways: in the Symmetric row with x =
        // 5, 24 on each side becomes 29 and 19.
        float w, x;
        // Narrow buttons keep some room for the text: at width 60 the insets add up to 52, which
        // leaves 8. At width 6 there is no such room and both are 0.
        float left, right;
        // Flipping swaps the two insets of unbordered StandardSword and of ShopOrb. StandardSword
        // mirrors the anchor as well, so Left becomes MiddleRight; Symmetric and ShopOrb keep the
        // anchor that was asked for.
        TextAnchor anchor;
    } cases[] = {
        {Style::Symmetric, Align::Center, false, false, 100, 0, 8, 8, TextAnchor::MiddleCenter},
        {Style::Symmetric, Align::Center, false, false, 110, 0, 13.2f, 13.2f, TextAnchor::MiddleCenter},
        {Style::Symmetric, Align::Left, true, false, 200, 5, 29, 19, TextAnchor::MiddleLeft},
        {Style::StandardSword, Align::Right, false, true, 200, 0, 24, 24, TextAnchor::MiddleRight},  // bordered art
        {Style::StandardSword, Align::Left, false, false, 60, 10, 39.3939f, 12.6061f, TextAnchor::MiddleLeft},
        {Style::StandardSword, Align::Left, false, false, 200, 10, 60, 64, TextAnchor::MiddleLeft},
        {Style::StandardSword, Align::Left, true, false, 200, 10, 64, 60, TextAnchor::MiddleRight},
        {Style::StandardSword, Align::Center, false, false, 200, 4, 26, 64, TextAnchor::MiddleCenter},
        {Style::StandardSword, Align::Center, true, false, 200, 4, 64, 26, TextAnchor::MiddleCenter},
        {Style::StandardSword, Align::Right, false, false, 200, 0, 40, 100, TextAnchor::MiddleRight},
        {Style::StandardSword, Align::Right, false, false, 200, 50, 40, 64, TextAnchor::MiddleRight},
        {Style::StandardSword, Align::Right, true, false, 200, 0, 100, 40, TextAnchor::MiddleLeft},
        {Style::ShopOrb, Align::Center, false, false, 200, 6, 46, 14, TextAnchor::MiddleCenter},
        {Style::ShopOrb, Align::Right, true, false, 200, 6, 14, 46, TextAnchor::MiddleRight},
        {Style::ShopOrb, Align::Center, false, false, 200, 30, 70, 0, TextAnchor::MiddleCenter},  // negative inset -> 0
        {Style::Symmetric, Align::Center, false, false, 6, 0, 0, 0, TextAnchor::MiddleCenter},       // no room at all
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const B::LabelInsets got = B::ComputeLabelInsets(c.style, c.align, c.flipped, c.bordered, c.w, c.x);
        EXPECT_NEAR(got.left, c.left, 1e-3f) << "case " << i;
        EXPECT_NEAR(got.right, c.right, 1e-3f) << "case " << i;
        EXPECT_EQ(got.alignment, c.anchor) << "case " << i;
    }
}

TEST(TmvButtonLayoutTest, LabelColoursAndFontRanges) {
    EXPECT_EQ(B::ComputeLabelColor(false, B::LabelColorStyle::White, ""), B::DisabledLabelColor);
    EXPECT_EQ(B::ComputeLabelColor(true, B::LabelColorStyle::White, ""), GameConstants::ColorWhite);
    EXPECT_EQ(B::ComputeLabelColor(true, B::LabelColorStyle::Navy, "button_normal"), GameConstants::ColorNavy);
    // The Gold style turns to cream when the sprite's name contains "button", in capitals or not;
    // "plaque" stays gold. Navy keeps its colour on the same kind of sprite.
    EXPECT_EQ(B::ComputeLabelColor(true, B::LabelColorStyle::Gold, "UI/Big_BUTTON_Click_2"), B::CreamLabelColor);
    EXPECT_EQ(B::ComputeLabelColor(true, B::LabelColorStyle::Gold, "plaque"), GameConstants::ColorGold);
    EXPECT_EQ(B::ComputeLabelColor(true, static_cast<B::LabelColorStyle>(7), "x"), GameConstants::ColorGold);
    struct Case {
        float min, max;
        bool bestFit;
        int labelMax, labelSize;
        int wantMin, wantMax;
    } cases[] = {
        {14, 0, false, 40, 24, 14, 24},  // the label's own size
        {14, 0, true, 40, 24, 14, 40},   // its auto-size maximum
        {14, 0, true, 0, 0, 14, 32},     // nothing set: 32
        {0, 10, false, 0, 24, 10, 10},   // unset minimum: min(14, max)
        {3, 30, false, 0, 24, 6, 30},    // never below 6
        {20, 18, false, 0, 24, 18, 18},  // never above the maximum
    };
    for (const Case& c : cases) {
        const B::FontRange r = B::ComputeFontRange(c.min, c.max, c.bestFit, c.labelMax, c.labelSize);
        EXPECT_EQ(r.min, c.wantMin);
        EXPECT_EQ(r.max, c.wantMax);
    }
}

// Builds one button with its label, blink overlay and sound, and counts clicks through SetOnClick.
// The handler tests pass the same default event e each time, so the order of the calls stands for
// the gesture.
class TmvButtonTest : public test::GameUiTest {
protected:
    void SetUp() override {
        GameUiTest::SetUp();
        canvas = PixelCanvas();
        ServiceLocator::Register<IAudioService>(&audio);
        rect = test::Box(canvas->rectTransform(), 100, 100, 200, 60, "Button");
        engine::GameObject* go = rect->GetGameObject();
        // Inactive while being wired: the button takes its normal sprite from the image and lays
        // out its label when it starts, so sprite and label have to be there first.
        go->SetActive(false);
        bg = go->AddComponent<engine::Image>();
        bg->sprite = test::BlankSprite(64, 32, {}, "UI/button_normal");
        engine::RectTransform* labelRect = engine::CreateUiObject("Label", rect);
        label = labelRect->GetGameObject()->AddComponent<engine::Text>();
        engine::RectTransform* overlayRect = engine::CreateUiObject("Blink", rect);
        overlayRect->Stretch();
        overlay = overlayRect->GetGameObject()->AddComponent<engine::Image>();
        button = go->AddComponent<TmvButton>();
        button->labelText = label;
        button->blinkOverlayImage = overlay;
        button->clickSfxId = "ui_click";
        button->SetOnClick([this] { ++clicks; });
        go->SetActive(true);
    }
    engine::PointerEventData e;
    // Read from y because a flipped button has a negative x scale.
    float ArtScale() const { return rect->LocalScale().y; }

    engine::Canvas* canvas = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::Image* bg = nullptr;
    engine::Image* overlay = nullptr;
    engine::Text* label = nullptr;
    TmvButton* button = nullptr;
    test::RecordingAudio audio;
    int clicks = 0;
};

TEST_F(TmvButtonTest, CreatedFromItsImageWithTheLabelFitted) {
    EXPECT_EQ(button->BackgroundImage(), bg);
    EXPECT_EQ(button->normalSprite, bg->sprite);
    // StandardSword, centre, 200 wide: insets 22 and 68, 4 at top and bottom.
    EXPECT_FLOAT_EQ(label->rectTransform()->offsetMin().x, 22.f);
    EXPECT_FLOAT_EQ(label->rectTransform()->offsetMax().x, -68.f);
    EXPECT_FLOAT_EQ(label->rectTransform()->offsetMin().y, 4.f);
    EXPECT_TRUE(label->resizeTextForBestFit);
    EXPECT_FALSE(label->wrap);
    EXPECT_EQ(label->color, B::CreamLabelColor);
    // A wider button lays the label out again.
    rect->SetSizeDelta({300, 60});
    // Applies the new size at once, without a frame. The left inset stays 0.11 of the width: 22 of
    // 200, then 33 of 300.
    rect->ForceUpdateRectTransforms();
    EXPECT_FLOAT_EQ(label->rectTransform()->offsetMin().x, 33.f);
}

// A sentence on a button: on one line it cannot fit at any size in the range; asked to wrap, it
// runs onto more lines at a size within the range and stays inside the label's box.
TEST_F(TmvButtonTest, ASentenceFitsOnlyWhenTheLabelMayWrap) {
    label->text = "Join the Glintvane community to unlock this talent.";
    button->maxFontSize = 20.f;
    button->minFontSize = 11.f;
    button->LayoutLabel();
    std::string why;
    EXPECT_FALSE(test::TextFitsItsBox(*label, why));
    // The text shrinks to the minimum of 11 and still overflows on one line, so the range's lower
    // end holds even when the fit fails.
    EXPECT_EQ(label->EffectiveFontSize(), 11);

    button->wrapLabel = true;
    button->LayoutLabel();
    EXPECT_TRUE(label->wrap);
    EXPECT_TRUE(test::TextFitsItsBox(*label, why)) << why;
    EXPECT_GT(label->CurrentLayout().lineWidths.size(), 1u);
    EXPECT_GE(label->EffectiveFontSize(), 11);
    EXPECT_LE(label->EffectiveFontSize(), 20);
}

TEST_F(TmvButtonTest, PressScalesReleaseSpringsClickCallsSoundListenersAndCallback) {
    std::vector<std::string> order;
    button->onClick.Subscribe([&] { order.push_back("listener"); });
    button->Clicked.Subscribe([&] { order.push_back("callback"); });
    // Press applies its 0.94 scale inside the handler; release starts the spring, and the click
    // that follows does not cut it short.
    button->OnPointerDown(e);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_FLOAT_EQ(ArtScale(), 0.94f);
    button->OnPointerUp(e);
    button->OnPointerClick(e);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(audio.sfx, std::vector<std::string>{"ui_click"});
    EXPECT_EQ(audio.volumes.at(0), 1.f);
    EXPECT_EQ(order, (std::vector<std::string>{"listener", "callback"}));
    EXPECT_TRUE(button->IsSpringing());
    Frame(4, 0.02);  // t = 0.444: near the 1.03 peak
    EXPECT_GT(ArtScale(), 1.02f);
    // Ten steps of 0.02 s make 0.2 s, past the spring's 0.18 s, so the scale has settled at 1.
    Frame(6, 0.02);
    EXPECT_FALSE(button->IsSpringing());
    EXPECT_FLOAT_EQ(ArtScale(), 1.f);
}

TEST_F(TmvButtonTest, NonInteractableIgnoresPressAndClickAndEndsAPressWithoutSpring) {
    button->OnPointerDown(e);
    // Disabling in mid-press drops the press at once: the scale goes from 0.94 straight to 1 with
    // no frame between, and the colours change in the same call.
    button->SetInteractable(false);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FALSE(button->IsSpringing());
    EXPECT_FLOAT_EQ(ArtScale(), 1.f);
    EXPECT_EQ(bg->color, engine::Color(0.5f, 0.5f, 0.5f, 1.f));
    EXPECT_EQ(label->color, B::DisabledLabelColor);
    button->OnPointerDown(e);
    button->OnPointerUp(e);
    button->OnPointerClick(e);
    EXPECT_FALSE(button->IsSpringing());
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(audio.sfx.empty());
}

TEST_F(TmvButtonTest, EveryClickFiresAndSetOnClickReplacesTheCallback) {
    button->OnPointerClick(e);
    Frame();
    button->OnPointerClick(e);
    EXPECT_EQ(clicks, 2);
    int second = 0;
    button->SetOnClick([&] { ++second; });
    // This click comes in the same frame as the one before, so a quick repeat is not swallowed. It
    // counts for the new callback and leaves the old count at 2.
    button->OnPointerClick(e);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(second, 1);
}

TEST_F(TmvButtonTest, BlinkWaitsForInteractableAndPulsesEveryHundredTicks) {
    button->SetInteractable(false);
    button->SetBlinkEnabled(true);
    // These ten frames must not count towards the blink. Had they done so, the fifty after
    // enabling would make sixty ticks and an alpha of 0.8, not 1.
    Frame(10);
    EXPECT_FALSE(overlay->Enabled());
    EXPECT_EQ(overlay->color.a, 0.f);
    button->SetInteractable(true);
    Frame(50);
    // The alpha rises by 0.02 a tick for fifty ticks and falls at the same rate for fifty, so tick
    // 75 gives 0.5 and tick 100 gives 0, with the overlay still enabled.
    EXPECT_FLOAT_EQ(button->BlinkAlpha(), 1.f);
    Frame(25);
    EXPECT_FLOAT_EQ(button->BlinkAlpha(), 0.5f);
    Frame(25);
    EXPECT_FLOAT_EQ(button->BlinkAlpha(), 0.f);
    EXPECT_TRUE(overlay->Enabled());
    EXPECT_FLOAT_EQ(overlay->color.a, 0.f);
    Frame(1);
    EXPECT_FLOAT_EQ(overlay->color.a, 0.02f);
    button->SetBlinkEnabled(false);
    EXPECT_FALSE(overlay->Enabled());
    EXPECT_FLOAT_EQ(button->BlinkAlpha(), 0.f);
}

TEST_F(TmvButtonTest, ALongFrameAdvancesSpringBreathingAndBlinkByFiftyMilliseconds) {
    button->SetBlinkEnabled(true);
    button->OnPointerDown(e);
    button->OnPointerUp(e);
    // A frame of one second counts as 0.05 s for the spring, so a stall does not skip the rebound:
    // 0.05 / 0.18 is still on the way up to the peak.
    Frame(1, 1.0);
    EXPECT_NEAR(ArtScale(), UiPolishAnimator::EvaluateSpringRebound(0.05f / 0.18f, 0.94f, 1.03f), 1e-5f);
    EXPECT_FLOAT_EQ(button->BlinkAlpha(), 0.06f);  // three whole ticks in 0.05 s
    Frame(4, 0.05);                               // the spring is over
    // Breathing writes the same scale as the spring, so it is switched on after the spring has
    // ended.
    button->SetCtaBreathingEnabled(true);
    Frame(1, 1.0);
    // The phase starts at zero: 0.05 s at speed 2.6 is 0.13 rad, and 1 + 0.025 * sin(0.13) is
    // about 1.0032.
    EXPECT_NEAR(ArtScale(), 1.f + 0.025f * std::sin(0.05f * 2.6f), 1e-5f);
    button->SetCtaBreathingEnabled(false);
    EXPECT_FLOAT_EQ(ArtScale(), 1.f);
}

TEST_F(TmvButtonTest, FlippedArtMirrorsTheBackgroundOnly) {
    engine::RectTransform* iconRect = engine::CreateUiObject("Icon", rect);
    button->iconImage = iconRect->GetGameObject()->AddComponent<engine::Image>();
    button->SetFlipX(true);
    EXPECT_FLOAT_EQ(rect->LocalScale().x, -1.f);
    button->OnPointerDown(e);
    // The press changes the size and keeps the sign of the flip, so the art does not turn round
    // while held.
    EXPECT_FLOAT_EQ(rect->LocalScale().x, -0.94f);
    button->SetIcon(test::BlankSprite(8, 8), false);
    EXPECT_FALSE(button->IconImage()->Enabled());
    button->SetIcon(test::BlankSprite(8, 8), true);
    EXPECT_TRUE(button->IconImage()->Enabled());
    EXPECT_TRUE(button->IconImage()->preserveAspect);
    // The label insets follow the flip: centre, flipped.
    EXPECT_FLOAT_EQ(label->rectTransform()->offsetMin().x, 68.f);
}

TEST_F(TmvButtonTest, BorderedArtIsSlicedAndGraphicOnlyKeepsAspect) {
    button->SetSprites(test::BlankSprite(64, 64, {16, 16, 16, 16}, "panel"), nullptr);
    EXPECT_EQ(bg->type, engine::Image::Type::Sliced);
    EXPECT_EQ(button->pressedSprite, button->normalSprite);
    button->SetSprites(test::BlankSprite(64, 32), test::BlankSprite(64, 32, {}, "pressed"));
    EXPECT_EQ(bg->type, engine::Image::Type::Sliced);  // unbordered art leaves the type alone...
    EXPECT_FALSE(bg->preserveAspect);
    button->ConfigureTextLayout(Style::GraphicOnly, Align::Center, 0, true, 0, 0);
    // A size of 0 asks for the default, so the minimum reads back as 14.
    EXPECT_EQ(button->MinFontSize(), 14.f);
    button->ApplyVisualState();
    EXPECT_EQ(bg->type, engine::Image::Type::Simple);  // ...except GraphicOnly art, which keeps its aspect
    EXPECT_TRUE(bg->preserveAspect);
    button->OnPointerDown(e);
    EXPECT_EQ(bg->sprite->name, "pressed");
    button->SetButtonSprites(test::BlankSprite(4, 4), nullptr, engine::Color(0.f, 0.f, 0.f, 0.f));
    EXPECT_EQ(bg->color, engine::Color::White());  // an unset tint draws white
}

// Through the event system: a press dragged off the button ends the press look and
// springs back without a click; a plain tap clicks once.
TEST_F(TmvButtonTest, EventSystemTapClicksAndDragOffSpringsWithoutClick) {
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    Frame();
    const engine::Vec2 centre = rect->WorldRect().Center();
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, centre);
    Frame();
    EXPECT_TRUE(button->IsPressed());
    engine::Input::InjectTouch(0, engine::TouchPhase::Moved, {centre.x, 700.f});
    Frame();
    EXPECT_FALSE(button->IsPressed());
    // Leaving the button is enough to start the spring; the finger is still down.
    EXPECT_TRUE(button->IsSpringing());
    engine::Input::InjectTouch(0, engine::TouchPhase::Ended, {centre.x, 700.f});
    Frame();
    EXPECT_EQ(clicks, 0);
    engine::Input::InjectTouch(1, engine::TouchPhase::Began, centre);
    Frame();
    engine::Input::InjectTouch(1, engine::TouchPhase::Ended, centre);
    Frame();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace gv
