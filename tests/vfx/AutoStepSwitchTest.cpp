// Outside a battle the magic-field visuals step themselves in the engine's fixed step; a battle
// owner switches that off and steps them from its tick.
#include <gtest/gtest.h>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "vfx/GlintvaneStringVFX.h"
#include "vfx/MagicFieldParticleBar.h"
#include "vfx/MotionInkTrailVFX.h"
#include "vfx/OrbGravityWellVFX.h"

namespace gv {
namespace {

class AutoStepSwitchTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetEngineForTests(); }
    void TearDown() override { engine::ResetEngineForTests(); }
};

// Each visual gets two direct FixedUpdate calls. The first, with the switch on, has to show a step
// in some reading; the second, with the switch off, has to leave that reading as it was.
TEST_F(AutoStepSwitchTest, EachVisualStepsItselfOnlyWhileItsSwitchIsOn) {
    auto* str = engine::GameObject::Create("String")->AddComponent<GlintvaneStringVFX>();
    // Without a pulse there would be no phase to watch falling.
    str->TriggerPylonPulse(false);
    str->FixedUpdate();
    EXPECT_LT(str->PulsePhase(), 0.85f);
    const float pulse = str->PulsePhase();
    str->SetAutoStep(false);
    str->FixedUpdate();
    EXPECT_FLOAT_EQ(str->PulsePhase(), pulse);

    auto* bar = engine::GameObject::Create("Bar")->AddComponent<MagicFieldParticleBar>();
    bar->Initialize(100, 10, 1, false);
    bar->FixedUpdate();
    EXPECT_LT(bar->LeftSwordX(), MagicFieldParticleBar::StartLeftX);
    const float left = bar->LeftSwordX();
    bar->SetAutoStep(false);
    bar->FixedUpdate();
    EXPECT_FLOAT_EQ(bar->LeftSwordX(), left);

    auto* well = engine::GameObject::Create("Well")->AddComponent<OrbGravityWellVFX>();
    well->FixedUpdate();
    // One step leaves the countdown at the full interval. Finding the same number after the second
    // call shows that the call did not count it down.
    EXPECT_EQ(well->SparkCountdown(), OrbGravityWellVFX::SparkIntervalTicks);
    well->SetAutoStep(false);
    well->FixedUpdate();
    EXPECT_EQ(well->SparkCountdown(), OrbGravityWellVFX::SparkIntervalTicks);

    auto* ink = engine::GameObject::Create("Ink")->AddComponent<MotionInkTrailVFX>();
    ink->BeginStroke({10.f, 10.f});
    // The fade starts when the stroke is released, so the stroke has to end before the step that
    // takes one tick off it.
    ink->EndStroke();
    ink->FixedUpdate();
    EXPECT_EQ(ink->FadeTicksLeft(), MotionInkTrailVFX::ReleaseFadeTicks - 1);
    ink->SetAutoStep(false);
    ink->FixedUpdate();
    EXPECT_EQ(ink->FadeTicksLeft(), MotionInkTrailVFX::ReleaseFadeTicks - 1);
}

}  // namespace
}  // namespace gv
