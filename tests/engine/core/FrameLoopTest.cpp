/*
 * Drives whole frames through FrameLoop with hand-picked deltas and checks what components, the
 * clock values and the renderer see. Stepper notes the hooks it receives and the delta time at
 * that moment, while ProbeRenderer looks at a target from inside the draw call. Time is shared
 * static state, so the time scale is set after the fixture's reset and before the frames that
 * depend on it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine::test {
namespace {

class Stepper : public Component {
public:
    void Update() override {
        order += "U";
        updateDeltas.push_back(Time::DeltaTime());
    }
    void FixedUpdate() override {
        order += "F";
        ++fixedSteps;
        // DeltaTime reads as the fixed step in here but as the scaled frame delta in Update, so
        // both are recorded.
        fixedDelta = Time::DeltaTime();
        EXPECT_TRUE(Time::InFixedTimeStep());
    }
    void LateUpdate() override { order += "L"; }
    std::string order;
    int fixedSteps = 0;
    float fixedDelta = 0.f;
    std::vector<float> updateDeltas;
};

using FrameLoopTest = EngineFixture;

TEST_F(FrameLoopTest, FixedStepsFollowTheAccumulator) {
    struct Case {
        double dt;
        int frames;
        float timeScale;
        int expectedSteps;
    };
    // A step is 0.02 s of scaled time. 0.01 x 5 gives 0.05, so two steps run and 0.01 is left
    // over; 0.05 x 4 gives 0.2, so ten run although one frame holds two and a half. At scale 0 no
    // step runs, yet unscaled time still reaches 0.2.
    const Case cases[] = {
        {0.02, 10, 1.f, 10}, {1.0 / 60.0, 60, 1.f, 50}, {0.05, 4, 1.f, 10},
        {0.01, 5, 1.f, 2},   {0.01, 10, 2.f, 10},       {0.02, 10, 0.f, 0},
    };
    for (const Case& c : cases) {
        // SetUp resets once per test; without this the frame count and times would run on from the
        // case before.
        ResetEngineForTests();
        Time::SetTimeScale(c.timeScale);
        Stepper* s = GameObject::Create("S")->AddComponent<Stepper>();
        FrameLoop loop;
        for (int i = 0; i < c.frames; ++i) loop.RunFrame(c.dt);
        EXPECT_EQ(s->fixedSteps, c.expectedSteps) << "dt " << c.dt << " x" << c.frames << " scale " << c.timeScale;
        EXPECT_EQ(Time::FrameCount(), c.frames);
        EXPECT_NEAR(Time::UnscaledTime(), c.dt * c.frames, 1e-4);
        EXPECT_NEAR(Time::GameTime(), c.dt * c.frames * c.timeScale, 1e-4);
    }
}

TEST_F(FrameLoopTest, PhasesRunInOrderWithTheirDeltas) {
    Stepper* s = GameObject::Create("S")->AddComponent<Stepper>();
    Time::SetTimeScale(0.5f);
    FrameLoop loop;
    loop.RunFrame(0.08);  // 0.04 scaled: two fixed steps
    EXPECT_EQ(s->order, "UFFL");
    EXPECT_FLOAT_EQ(s->updateDeltas.at(0), 0.04f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.08f);
    EXPECT_FLOAT_EQ(s->fixedDelta, 0.02f);
    EXPECT_FALSE(Time::InFixedTimeStep());

    loop.RunFrame(10.0);  // a stall counts as the maximum delta only
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), Time::MaximumDeltaTime());
    EXPECT_THROW(Time::SetTimeScale(-1.f), std::invalid_argument);
}

class ProbeRenderer : public IFrameRenderer {
public:
    void RenderFrame() override {
        ++frames;
        targetGoneWhenDrawn = target == nullptr;
        if (throwOnce) {
            // Cleared before the throw, so the next frame draws normally; the faulted frame is
            // already counted.
            throwOnce = false;
            throw std::runtime_error("lost device");
        }
    }
    Ref<GameObject> target;
    int frames = 0;
    bool targetGoneWhenDrawn = false;
    bool throwOnce = false;
};

TEST_F(FrameLoopTest, RenderComesAfterDestructionAndItsFaultsAreContained) {
    GameObject* doomed = GameObject::Create("Doomed");
    ProbeRenderer renderer;
    renderer.target = doomed;
    renderer.throwOnce = true;
    FrameLoop loop;
    loop.SetRenderer(&renderer);
    Destroy(doomed);
    loop.RunFrame(0.016);
    EXPECT_TRUE(renderer.targetGoneWhenDrawn);
    EXPECT_EQ(CountLog(EngineLogLevel::Error), 1);
    EXPECT_NE(logLines.at(0).text.find("lost device"), std::string::npos);
    loop.RunFrame(0.016);
    EXPECT_EQ(renderer.frames, 2);
}

TEST_F(FrameLoopTest, RealtimeComesFromTheInjectedClock) {
    ManualTimeSource clock;
    clock.Set(100.0);
    Time::SetTimeSource(&clock);
    clock.Advance(2.5);
    EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 2.5f);
    // The clock is a local, so Time lets go of it before it leaves scope.
    Time::SetTimeSource(nullptr);
}

}  // namespace
}  // namespace engine::test
