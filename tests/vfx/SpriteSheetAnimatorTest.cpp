/*
 * Plays sprite clips tick by tick and checks which frame is shown, when a clip completes and how
 * often its callback runs. Play resets the state and shows a frame at once; each StepTick then
 * moves a tick counter, from which the frame follows as counter / ticksPerFrame, and returns false
 * when nothing is left to play. The fixture steps by hand, except where self-stepping from frame
 * time is the subject. Targets are a sprite renderer or a UI image on the animator's own object.
 */
#include <gtest/gtest.h>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv {
namespace {

class SpriteSheetAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineForTests();
        engine::Time::ResetForTests();
        auto texture = std::make_shared<engine::Texture>(8, 8);
        // The frames share one texture but are separate sprite objects, because ShownFrame tells
        // them apart by pointer.
        for (int i = 0; i < 6; ++i) clip.push_back(engine::Sprite::FromTexture(texture));
        go = engine::GameObject::Create("Anim");
        renderer = go->AddComponent<engine::SpriteRenderer>();
        anim = go->AddComponent<SpriteSheetAnimator>();
        anim->SetAutoStep(false);
    }
    void TearDown() override { engine::ResetEngineForTests(); }

    // Points into the fixture's own clip with no bounds check, so n must lie between 0 and 6.
    SpriteSheetAnimator::Clip Frames(int n) const { return {clip.data(), static_cast<size_t>(n)}; }
    // Reads the result from the renderer and not from the animator, so it proves the sprite was
    // really applied; -1 means that it shows none of the clip's frames.
    int ShownFrame() const {
        for (size_t i = 0; i < clip.size(); ++i)
            if (renderer->sprite == clip[i]) return static_cast<int>(i);
        return -1;
    }

    std::vector<std::shared_ptr<engine::Sprite>> clip;
    engine::GameObject* go = nullptr;
    engine::SpriteRenderer* renderer = nullptr;
    SpriteSheetAnimator* anim = nullptr;
};

TEST_F(SpriteSheetAnimatorTest, OnceShowsEachFrameForItsTicksThenCallsBackOnce) {
    int calls = 0;
    anim->Play(Frames(4), SpriteSheetPlayMode::OnceWithCallback, 3, 180, [&] { ++calls; });
    EXPECT_EQ(anim->spriteRenderer.Get(), renderer);  // found on its own object
    EXPECT_EQ(ShownFrame(), 0);
    // Play already shows frame 0 at tick 0, so step n shows frame n / 3 and frame 0 lasts only two
    // further steps. The clip has 4 * 3 = 12 ticks, which makes the 12th step the one that
    // completes.
    const int expected[11] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
    for (int step = 1; step <= 11; ++step) {
        EXPECT_TRUE(anim->StepTick()) << step;
        EXPECT_EQ(ShownFrame(), expected[step - 1]) << step;
        EXPECT_EQ(anim->CurrentFrameIndex(), expected[step - 1]);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(anim->StepTick());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(anim->IsFinished());
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FALSE(anim->StepTick());
    EXPECT_EQ(calls, 1);
}

TEST_F(SpriteSheetAnimatorTest, ReverseStartsOnTheLastFrameAndEndsOnTheTwelfthStep) {
    // The counter starts at 4 * 3 - 1 = 11 and runs down, so 11 steps reach tick 0 on frame 0 and
    // the next one ends the clip.
    anim->Play(Frames(4), SpriteSheetPlayMode::Reverse, 3);
    EXPECT_EQ(ShownFrame(), 3);
    for (int step = 1; step <= 11; ++step) EXPECT_TRUE(anim->StepTick()) << step;
    EXPECT_EQ(ShownFrame(), 0);
    EXPECT_FALSE(anim->StepTick());
    EXPECT_TRUE(anim->IsFinished());
}

TEST_F(SpriteSheetAnimatorTest, LoopWrapsAndPingPongBouncesForever) {
    // Two frames of 2 ticks wrap after 4: the counter goes 1, 2, 3, 0, 1, 2, which shows 0, 1, 1,
    // 0, 0, 1.
    anim->Play(Frames(2), SpriteSheetPlayMode::Loop, 2);
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(anim->StepTick());
        shown.push_back(ShownFrame());
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 1, 0, 0, 1}));

    // The end frames are not doubled at the turn, so three frames repeat every 4 ticks: 0, 1, 2,
    // 1.
    anim->Play(Frames(3), SpriteSheetPlayMode::PingPong, 1);
    shown = {ShownFrame()};
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(anim->StepTick());
        shown.push_back(ShownFrame());
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 1, 0, 1, 2, 1, 0}));

    // With one frame that cycle would have length 0, so the counter has to rest at 0 while the
    // clip still counts as playing.
    anim->Play(Frames(1), SpriteSheetPlayMode::PingPong, 1);  // one frame holds
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(anim->StepTick());
    EXPECT_EQ(anim->TickCounter(), 0);
}

TEST_F(SpriteSheetAnimatorTest, FadeOutHoldsTheFirstFrameAndFadesTheBaseAlpha) {
    // Alpha is the base alpha times the remaining share of the fade: after 90 of 180 ticks, 0.8 *
    // 0.5 = 0.4. The other channels keep their base value, and ticksPerFrame has no effect because
    // the first frame is held.
    anim->Play(Frames(3), SpriteSheetPlayMode::FadeOut, 2, 180, nullptr, false, engine::Color(1, 0.5f, 0.5f, 0.8f));
    for (int i = 0; i < 90; ++i) EXPECT_TRUE(anim->StepTick());
    EXPECT_EQ(ShownFrame(), 0);
    EXPECT_NEAR(renderer->color.a, 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(renderer->color.g, 0.5f);
    for (int i = 0; i < 89; ++i) EXPECT_TRUE(anim->StepTick());
    EXPECT_FALSE(anim->StepTick());  // the 180th step applies alpha 0 and completes
    EXPECT_FLOAT_EQ(renderer->color.a, 0.f);
    EXPECT_TRUE(anim->IsFinished());
}

TEST_F(SpriteSheetAnimatorTest, DegenerateClipsAndTicks) {
    anim->Play(Frames(2), SpriteSheetPlayMode::OnceWithCallback, 0);  // 0 ticks per frame plays as 1
    EXPECT_EQ(anim->ticksPerFrame, 1);
    EXPECT_TRUE(anim->StepTick());
    EXPECT_FALSE(anim->StepTick());
    // Negative tick counts are raised to 1 as well, which keeps the frame division and the fade
    // ratio away from a zero divisor.
    anim->Play(Frames(2), SpriteSheetPlayMode::Loop, -4, -1);
    EXPECT_EQ(anim->ticksPerFrame, 1);
    EXPECT_EQ(anim->fadeOutTicks, 1);

    int calls = 0;
    // An empty clip must still report completion, or a caller waiting for the callback would wait
    // forever.
    anim->Play({}, SpriteSheetPlayMode::OnceWithCallback, 3, 180, [&] { ++calls; });
    EXPECT_FALSE(anim->StepTick());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(anim->FrameCount(), 0);
    EXPECT_EQ(anim->CurrentFrameIndex(), 0);
    anim->Play({}, SpriteSheetPlayMode::Loop, 3);
    EXPECT_FALSE(anim->StepTick());  // an empty loop completes at once
    // A fade is timed by its own tick count and not by frames, so with 2 fade ticks it lasts two
    // steps even on an empty clip.
    anim->Play({}, SpriteSheetPlayMode::FadeOut, 3, 2);
    EXPECT_TRUE(anim->StepTick());   // fades without frames
    EXPECT_FALSE(anim->StepTick());
}

TEST_F(SpriteSheetAnimatorTest, StopHidesAndOnlyCallsBackWhenAsked) {
    anim->hideWhenFinished = true;
    int calls = 0;
    anim->Play(Frames(3), SpriteSheetPlayMode::Loop, 3, 180, [&] { ++calls; });
    EXPECT_TRUE(renderer->Enabled());
    anim->Stop(false);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(renderer->Enabled());
    EXPECT_FALSE(anim->StepTick());
    // Play must enable the renderer again after the hide. The counter is shared by both callbacks,
    // so the final 1 also shows that the first clip's callback was dropped without running.
    anim->Play(Frames(3), SpriteSheetPlayMode::Loop, 3, 180, [&] { ++calls; });
    EXPECT_TRUE(renderer->Enabled());
    anim->Stop(true);
    // The second Stop finds nothing playing and must not call back again.
    anim->Stop(true);
    EXPECT_EQ(calls, 1);
}

TEST_F(SpriteSheetAnimatorTest, SetFrameColourAlphaAndDirectionalSlice) {
    anim->Play(Frames(4), SpriteSheetPlayMode::Loop, 3, 180, nullptr, true);
    EXPECT_TRUE(renderer->flipX);
    // Out-of-range frames are clamped to the clip, so 9 becomes frame 3, and the counter moves to
    // that frame's first tick, 3 * 3 = 9.
    anim->SetFrame(9);
    EXPECT_EQ(ShownFrame(), 3);
    EXPECT_EQ(anim->TickCounter(), 9);
    anim->SetFrame(-2);
    EXPECT_EQ(ShownFrame(), 0);
    anim->SetColor({0.2f, 0.3f, 0.4f, 0.5f});
    EXPECT_EQ(renderer->color, engine::Color(0.2f, 0.3f, 0.4f, 0.5f));
    anim->SetAlpha(3.f);
    EXPECT_FLOAT_EQ(renderer->color.a, 1.f);

    // Six frames as three directions of two: direction 1 is frames 2 and 3; out-of-range clamps.
    anim->PlayDirectionalSlice(clip, 1, 2, 1);
    EXPECT_EQ(ShownFrame(), 2);
    anim->StepTick();
    EXPECT_EQ(ShownFrame(), 3);
    EXPECT_EQ(anim->PlayMode(), SpriteSheetPlayMode::Loop);
    // Six frames hold only one full group of four, so direction 7 clamps to 0 and the two leftover
    // frames are not used as a short direction.
    anim->PlayDirectionalSlice(clip, 7, 4, 1);  // one full direction of four, then a short one
    EXPECT_EQ(anim->FrameCount(), 4);
    EXPECT_EQ(ShownFrame(), 0);

    // A slice of the animator's own stored clip.
    anim->frames = clip;
    // The source is the animator's own member, so the slice has to survive whatever Play does to
    // its stored state. Direction 2 with two frames each starts at frame 4.
    anim->PlayDirectionalSlice(anim->frames, 2, 2, 1);
    EXPECT_EQ(anim->FrameCount(), 2);
    EXPECT_EQ(ShownFrame(), 4);
}

TEST_F(SpriteSheetAnimatorTest, UiImageTargetFlipsByScale) {
    auto* uiGo = engine::GameObject::Create("UiAnim");
    auto* image = uiGo->AddComponent<engine::Image>();
    auto* uiAnim = uiGo->AddComponent<SpriteSheetAnimator>();
    // A zero x scale has no magnitude to mirror, so the flip must fall back to 1 and give -1
    // instead of staying at 0.
    uiGo->GetTransform()->SetLocalScale({0.f, 1.f, 1.f});
    uiAnim->Play(Frames(2), SpriteSheetPlayMode::Loop, 1, 180, nullptr, true);
    EXPECT_EQ(image->sprite, clip[0]);
    EXPECT_FLOAT_EQ(uiGo->GetTransform()->LocalScale().x, -1.f);
    uiAnim->SetFlipX(false);
    EXPECT_FLOAT_EQ(uiGo->GetTransform()->LocalScale().x, 1.f);
    uiAnim->SetTargetVisible(false);
    EXPECT_FALSE(image->Enabled());
}

TEST_F(SpriteSheetAnimatorTest, SelfSteppingUsesScaledOrUnscaledFrameTime) {
    anim->SetAutoStep(true);
    // Six frames at 1 tick wrap only at 6, and this case takes 5 steps in total, so the counter
    // equals the number of steps taken.
    anim->Play(Frames(6), SpriteSheetPlayMode::Loop, 1);
    engine::Time::BeginFrame(0.04);
    anim->Update();
    EXPECT_EQ(anim->TickCounter(), 2);  // two steps, about 0.0067 s kept
    engine::Time::BeginFrame(0.01);
    anim->Update();
    EXPECT_EQ(anim->TickCounter(), 2);  // 0.0166667 kept is still short of a step

    engine::Time::SetTimeScale(0.f);
    engine::Time::BeginFrame(0.05);
    anim->Update();
    EXPECT_EQ(anim->TickCounter(), 2);  // scaled time stands still
    anim->useUnscaledTime = true;
    // Runs on the same frame's 0.05 s, now read unscaled, and adds the time kept from before the
    // pause.
    anim->Update();
    EXPECT_EQ(anim->TickCounter(), 5);  // 0.0667 unscaled: three steps

    anim->SetAutoStep(false);
    // Half a second would be many steps, so an unchanged counter shows that Update leaves a
    // hand-stepped animator alone.
    engine::Time::BeginFrame(0.5);
    anim->Update();
    EXPECT_EQ(anim->TickCounter(), 5);
}

TEST_F(SpriteSheetAnimatorTest, EnablePlaysTheStoredClip) {
    auto* other = engine::GameObject::Create("Stored");
    // The object is inactive while the fields are filled in; activating it is what starts
    // playback, so clip, mode and ticks have to be set by then.
    other->SetActive(false);
    auto* sr = other->AddComponent<engine::SpriteRenderer>();
    auto* stored = other->AddComponent<SpriteSheetAnimator>();
    stored->frames = clip;
    stored->playMode = SpriteSheetPlayMode::Reverse;
    stored->ticksPerFrame = 2;
    other->SetActive(true);
    EXPECT_TRUE(stored->IsPlaying());
    EXPECT_EQ(sr->sprite, clip[5]);
    // Reverse playback starts on the last tick, 6 * 2 - 1 = 11, which falls on frame 5.
    EXPECT_EQ(stored->TickCounter(), 11);
}

}  // namespace
}  // namespace gv
