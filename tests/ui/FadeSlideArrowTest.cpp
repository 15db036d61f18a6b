/*
 * Runs the help arrow, the fade overlay and the slide animator through known numbers of 60 Hz
 * ticks and compares the values they reach. The arrow's step rule is checked first as a pure
 * function, then the components run on a 480 by 800 canvas. Frame moves the clock on, and
 * callbacks raise a counter that shows when an animation ends and that it reports once.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UIFadeOverlay.h"
#include "ui/UISlideAnimator.h"
#include "ui/widgets/HelpArrowAnimator.h"

namespace gv {
namespace {

// A frame is held for three counts, so the frame is counter / 3 and four frames use counters 0 to
// 11. The counter turns at 11 and at 0 without repeating them: a cycle takes 22 steps, and frame 3
// shows for five of them (9, 10, 11, 10, 9).
TEST(HelpArrowStepTest, FourFramesRunForwardsAndBackHoldingEachEnd) {
    HelpArrowAnimator::TickState s;
    std::vector<int> counters{s.counter}, frames{s.frame};
    for (int i = 0; i < 25; ++i) {
        s = HelpArrowAnimator::Step(s, 4);
        counters.push_back(s.counter);
        frames.push_back(s.frame);
    }
    EXPECT_EQ(counters, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3}));
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 2, 2, 2, 1, 1, 1, 0, 0, 0, 0, 0, 1}));
    // One frame only: it stays on frame 0.
    HelpArrowAnimator::TickState one;
    for (int i = 0; i < 10; ++i) one = HelpArrowAnimator::Step(one, 1);
    EXPECT_EQ(one.frame, 0);
}

class FadeSlideArrowTest : public test::GameUiTest {
protected:
    void SetUp() override {
        GameUiTest::SetUp();
        canvas = PixelCanvas(480, 800);
        // Lets the half-second and one-second frames below through whole instead of being cut by
        // the engine's delta limit.
        engine::Time::SetMaximumDeltaTime(5.f);
    }
    engine::Canvas* canvas = nullptr;
};

TEST_F(FadeSlideArrowTest, FadeOutEndsDeactivatedAndFadeInEndsVisibleCallingBackOnce) {
    engine::RectTransform* rt = engine::CreateUiObject("Overlay", canvas->rectTransform());
    auto* group = rt->GetGameObject()->AddComponent<engine::CanvasGroup>();
    auto* fade = rt->GetGameObject()->AddComponent<UIFadeOverlay>();
    int done = 0;
    fade->FadeOut([&] { ++done; });
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    // The fade takes 50 ticks: 25 leave alpha at 1 - 25/50 = 0.5, and the callback comes with tick
    // 50, not 49.
    Frame(25);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    Frame(24);
    EXPECT_EQ(done, 0);
    Frame(1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(rt->GetGameObject()->ActiveSelf());
    // FadeOut cleared this flag, so it is set by hand to show that FadeIn does not touch it.
    group->blocksRaycasts = true;
    fade->FadeIn([&] { ++done; });
    EXPECT_TRUE(rt->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(group->blocksRaycasts);  // fading in leaves blocking alone
    Frame(1, 0.5);  // 30 ticks in one frame
    EXPECT_NEAR(group->alpha, 0.6f, 1e-4f);
    // The first 30 ticks gave 30/50 = 0.6; these 30 overshoot the end, so alpha must stop at 1.
    Frame(1, 0.5);
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    EXPECT_TRUE(rt->GetGameObject()->ActiveSelf());
}

TEST_F(FadeSlideArrowTest, OneOrZeroFadeFramesTakeOneTick) {
    engine::RectTransform* rt = engine::CreateUiObject("Overlay", canvas->rectTransform());
    auto* group = rt->GetGameObject()->AddComponent<engine::CanvasGroup>();
    auto* fade = rt->GetGameObject()->AddComponent<UIFadeOverlay>();
    for (int frames : {0, 1}) {
        fade->fadeFrames = frames;
        fade->FadeIn();
        Frame();
        EXPECT_FLOAT_EQ(group->alpha, 1.f);
        // In the second round alpha is already 1 at the start, so this is the check that shows the
        // single tick ended the fade.
        EXPECT_FALSE(fade->IsFading());
    }
}

TEST_F(FadeSlideArrowTest, SlideInArrivesStaggeredAndSlideOutLeavesPastTheEdge) {
    std::vector<engine::Ref<engine::RectTransform>> targets;
    for (int i = 0; i < 3; ++i) {
        engine::RectTransform* rt = test::Box(canvas->rectTransform(), 0, 100.f * static_cast<float>(i), 100, 40, "Row");
        targets.emplace_back(rt);
    }
    auto* slide = canvas->GetGameObject()->AddComponent<UISlideAnimator>();
    slide->slideTargets = targets;
    int done = 0;
    slide->PlaySlideIn([&] { ++done; });
    // Rows start past the right edge, one stagger of 179.2 further out per index: 480 + 179.2 x (i
    // + 1). Their y is kept.
    EXPECT_FLOAT_EQ(targets[0]->anchoredPosition().x, 480.f + 179.2f);
    EXPECT_FLOAT_EQ(targets[2]->anchoredPosition().x, 480.f + 537.6f);
    EXPECT_FLOAT_EQ(targets[1]->anchoredPosition().y, 100.f);
    std::vector<int> arrived(3, -1);
    for (int tick = 1; tick <= 20; ++tick) {
        Frame();
        for (int i = 0; i < 3; ++i)
            if (arrived[static_cast<size_t>(i)] < 0 && targets[static_cast<size_t>(i)]->anchoredPosition().x <= 179.2f)
                arrived[static_cast<size_t>(i)] = tick;
    }
    // Rows move 50 per tick towards 179.2. The distances 480, 659.2 and 838.4 take 9.6, 13.2 and
    // 16.8 ticks, rounded up to 10, 14 and 17.
    EXPECT_EQ(arrived, (std::vector<int>{10, 14, 17}));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(slide->IsAnimating());
    slide->PlaySlideOut([&] { ++done; });
    Frame();
    // The first target moves alone until it is a stagger ahead.
    EXPECT_FLOAT_EQ(targets[0]->anchoredPosition().x, 229.2f);
    EXPECT_FLOAT_EQ(targets[1]->anchoredPosition().x, 179.2f);
    Frame(1, 1.0);  // 60 ticks at once
    Frame(1, 1.0);
    EXPECT_EQ(done, 2);
    for (const auto& t : targets) EXPECT_GE(t->anchoredPosition().x, 480.f + 100.f);
    // Without targets the callback runs at once.
    slide->slideTargets.clear();
    slide->PlaySlideIn([&] { ++done; });
    EXPECT_EQ(done, 3);
}

TEST_F(FadeSlideArrowTest, HelpArrowShowsFrameZeroAtOnceAndTakesAQuarterSecondAtMost) {
    engine::RectTransform* rt = engine::CreateUiObject("Arrow", canvas->rectTransform());
    auto* image = rt->GetGameObject()->AddComponent<engine::Image>();
    auto* arrow = rt->GetGameObject()->AddComponent<HelpArrowAnimator>();
    std::vector<std::shared_ptr<engine::Sprite>> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(test::BlankSprite(8, 8, {}, "arrow" + std::to_string(i)));
    rt->SetLocalScale({-2.f, 1.f, 1.f});
    arrow->SetFrames(frames);
    EXPECT_EQ(image->sprite, frames[0]);
    EXPECT_TRUE(image->preserveAspect);
    EXPECT_EQ(rt->LocalScale(), engine::Vec3(-1, 1, 1));  // flips allowed, stretch removed
    Frame(1, 0.5);  // only 0.25 s: 15 ticks
    EXPECT_EQ(arrow->TickCounter(), 7);  // up to 11 in 11 ticks, then back down 4
    // Three counts per frame: 7 / 3 = 2.
    EXPECT_EQ(image->sprite, frames[2]);
    arrow->useUnscaledTime = false;
    // On scaled time a scale of 0 lets no time pass for the arrow, so ten frames leave the counter
    // where it was.
    engine::Time::SetTimeScale(0.f);
    Frame(10);
    EXPECT_EQ(arrow->TickCounter(), 7);
}

}  // namespace
}  // namespace gv
