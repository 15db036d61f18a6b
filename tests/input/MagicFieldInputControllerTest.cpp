/*
 * Feeds scripted touches and mouse events through the engine's input state into the controller and
 * compares the events it raises, in order, with expected text lines. Fake controllers on the bound
 * world record what was asked of them, so a test can check both what the view is told and what the
 * simulation receives. The press height decides between a sling drag, which may become a tap,
 * flick, swipe or channel, and a rune drawing. Time is passed in by the scripts, so speeds follow
 * exactly from positions and timestamps. Engine input and screen size are static and are reset
 * around each fixture test.
 */
#include "input/MagicFieldInputController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BattleControllerFakes.h"
#include "RuneStrokeFactory.h"
#include "core/GameConfig.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "input/MuzzleCalibration.h"
#include "simulation/WorldModel.h"

namespace gv {
namespace {

using engine::TouchPhase;
using engine::Vec2;

// One frame of a pointer script: a finger event in screen pixels at a time in seconds.
struct Step {
    float t;
    TouchPhase phase;
    Vec2 pos;
    int finger = 1;
};

// Formats with fewer placeholders than values are fine, since printf-style calls ignore surplus
// arguments. Text beyond the buffer is cut off, not overrun.
std::string Fmt(const char* format, double a = 0, double b = 0, double c = 0, double d = 0, double e = 0) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d, e);
    return buffer;
}

class MagicFieldInputControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConfig::ResetForTests();
        engine::Screen::ResetForTests();  // 480 x 800: screen pixels are reference pixels
        engine::Input::ResetForTests();
        // The world gets plain pointers to fixture members, so a test can change Answer or Mana in
        // the middle of a script and the next cast sees it.
        world.SpellController = &spells;
        world.OrbController = &orbs;
        world.ManaController = &mana;
        controller.BoundWorld = &world;
        Record();
    }
    void TearDown() override {
        engine::Input::ResetForTests();
        engine::Screen::ResetForTests();
    }

    // Every event as a line; floats to 4 places.
    void Record() {
        // One shared log for all events makes their relative order testable, for example that a
        // channel ends before its drag does. Flick speed is left out of the lines and kept in
        // lastSpeed, where tests compare it with a tolerance.
        auto& c = controller;
        c.OnFirstSpellFlicked.Subscribe([this](float x, float y, float a, float s) {
            // Five places here, because expected heights such as 0.11375 need them.
            log.push_back(Fmt("first %.5f %.5f %.1f", x, y, a));
            lastSpeed = s;
        });
        c.OnOrbFlicked.Subscribe([this](bool left, float x, float y, float a, float s) {
            log.push_back(Fmt(left ? "orb left %.4f %.4f %.1f" : "orb right %.4f %.4f %.1f", x, y, a));
            lastSpeed = s;
        });
        c.OnSchoolSwitchSwiped.Subscribe([this](int d) { log.push_back(Fmt("swipe %+.0f", d)); });
        c.OnSecondSpellChannel.Subscribe([this](float x, float y, float a, float i) {
            log.push_back(Fmt("channel %.4f %.4f %.1f %.3f", x, y, a, i));
        });
        c.OnSecondSpellEnded.Subscribe([this] { log.push_back("channel ended"); });
        c.OnSecondSpellRestrictedAttempt.Subscribe([this] { log.push_back("restricted"); });
        c.OnUltimateRuneRecognized.Subscribe([this](const GesturePrediction& p) { log.push_back("rune " + p.Name); });
        c.OnTap.Subscribe([this](Vec2 p) { log.push_back(Fmt("tap %.0f %.0f", p.x, p.y)); });
        c.OnSlingDragBegan.Subscribe([this](Vec2 p, bool side) { log.push_back(Fmt(side ? "began %.0f %.0f side" : "began %.0f %.0f", p.x, p.y)); });
        c.OnSlingDragUpdated.Subscribe([this](Vec2, Vec2, bool, bool second) { log.push_back(second ? "drag+" : "drag"); });
        c.OnSlingDragEnded.Subscribe([this](bool launched, Vec2 p, float a) {
            log.push_back(Fmt(launched ? "ended launched %.1f %.1f %.1f" : "ended %.1f %.1f %.1f", p.x, p.y, a));
        });
        c.OnOrbCrucibleTouched.Subscribe([this](bool left) { log.push_back(left ? "crucible left" : "crucible right"); });
    }

    // Events must be injected before this call. BeginFrame has to run ahead of the poll, so that
    // the controller reads the input of this frame.
    void Frame(float t) {
        engine::Input::BeginFrame();
        controller.PollPlatformInput(t);
    }

    // Gives each step a frame of its own. Tests that need several events within one frame inject
    // them directly and then call Frame once.
    void Run(const std::vector<Step>& script) {
        for (const Step& s : script) {
            engine::Input::InjectTouch(s.finger, s.phase, s.pos);
            Frame(s.t);
        }
    }

    // Drops drag updates, which every move raises, to keep expectations short.
    std::vector<std::string> Casts() const {
        std::vector<std::string> out;
        for (const auto& line : log)
            if (line != "drag" && line != "drag+") out.push_back(line);
        return out;
    }

    using Lines = std::vector<std::string>;
    WorldModel world;
    test::FakeSpellController spells;
    test::FakeOrbController orbs;
    test::FakeManaController mana;
    MagicFieldInputController controller{nullptr, nullptr};
    std::vector<std::string> log;
    // A negative value means that no flick has been reported, since real speeds are positive.
    float lastSpeed = -1.f;
};

TEST_F(MagicFieldInputControllerTest, PressHeightChoosesSlingOrRune) {
    // The border lies at y 160: a press at 159 takes the sling, one at exactly 160 starts a rune.
    controller.HandlePointerDown(1, {240, 159}, 0.f);
    EXPECT_TRUE(controller.IsDraggingSling());
    controller.CancelActiveGesture();
    controller.HandlePointerDown(1, {240, 160}, 0.f);
    EXPECT_FALSE(controller.IsDraggingSling());
    EXPECT_TRUE(controller.GestureRecognizer().IsRecording);
    controller.CancelActiveGesture();
    EXPECT_FALSE(controller.GestureRecognizer().IsRecording);

    controller.HandlePointerDown(1, {50, -50}, 0.f);  // just below the playfield: its bottom edge
    controller.CancelActiveGesture();
    // This drag is left open on purpose of the expected log: its last line is a "began" without an
    // "ended".
    controller.HandlePointerDown(1, {240, -200}, 0.f);  // far below: kept, still the sling
    EXPECT_TRUE(controller.IsDraggingSling());
    // The rune press at y 160 and its cancellation add no line. A cancelled sling drag reports its
    // end at the press point with the angle 90.
    EXPECT_EQ(log, (Lines{"began 240 159", "ended 240.0 159.0 90.0", "began 50 0 side", "ended 50.0 0.0 90.0",
                          "began 240 -200"}));
}

TEST_F(MagicFieldInputControllerTest, ShortTouchIsATap) {
    // The release is 11 px from the press, inside the 12 px tap range. The tap is reported before
    // the end of the drag.
    Run({{0.f, TouchPhase::Began, {240, 60}}, {0.1f, TouchPhase::Moved, {248, 64}}, {0.2f, TouchPhase::Ended, {251, 60}}});
    EXPECT_EQ(Casts(), (Lines{"began 240 60", "tap 251 60", "ended 251.0 60.0 90.0"}));
    EXPECT_TRUE(spells.Calls.empty());
}

TEST_F(MagicFieldInputControllerTest, UpwardFlickCastsTheFirstSpellOnTheBeamLine) {
    for (bool mastery : {false, true}) {
        log.clear();
        controller.HasThrowingMastery = mastery;
        Run({{0.f, TouchPhase::Began, {240, 40}}, {0.05f, TouchPhase::Ended, {240, 140}}});
        EXPECT_EQ(log, (Lines{"began 240 40", "first 0.50000 0.11375 90.0", "ended launched 240.0 91.0 90.0"}));
        // 100 px in 0.05 s is 2000 px/s, or 2.5 playfield heights of 800 px per second. With
        // mastery the speed is 2.5 / 60 = 0.0416667; without it that value is also divided by the
        // square root of 3, giving 0.0240563.
        EXPECT_NEAR(lastSpeed, mastery ? 0.0416667f : 0.0240563f, 1e-6f);
        // Calls is not cleared between the two passes, so the newest entry is the one that belongs
        // to this pass.
        const test::SpellCall* cast = spells.Last("spell1");
        ASSERT_NE(cast, nullptr);
        EXPECT_FLOAT_EQ(cast->A, 0.5f);
        EXPECT_FLOAT_EQ(cast->B, 0.11375f);
        // The simulation must receive the same speed that the view was told.
        EXPECT_FLOAT_EQ(cast->D, lastSpeed);
    }

    // A refused cast is reported through the end of the drag only.
    log.clear();
    spells.Answer = false;
    Run({{1.f, TouchPhase::Began, {240, 40}}, {1.05f, TouchPhase::Ended, {240, 140}}});
    // The release point is still the beam crossing at y 91, but the word "launched" is missing
    // because the spell controller said no.
    EXPECT_EQ(log.back(), "ended 240.0 91.0 90.0");
}

TEST_F(MagicFieldInputControllerTest, BeamCrossingNearTheEdgesAimsAtTheOrbWells) {
    struct Case {
        Vec2 from, to;
        Lines expected;
        size_t launches;
    } cases[] = {
        // Crossing at x 100: a first spell, pulled in to the sling's reach.
        {{100, 40}, {100, 140}, {"first 0.22500 0.11375 90.0", "ended launched 108.0 91.0 90.0"}, 0},
        // Crossing at x 60 with 80 px upward: the left well fires.
        {{60, 20}, {60, 100}, {"orb left 0.0900 0.1150 90.0", "ended launched 43.2 92.0 90.0"}, 1},
        {{420, 20}, {420, 100}, {"orb right 0.9100 0.1150 90.0", "ended launched 436.8 92.0 90.0"}, 2},
        // Only 40 px upward: the well is touched, nothing flies.
        {{60, 20}, {60, 60}, {"crucible left", "ended 60.0 60.0 90.0"}, 2},
    };
    // Time moves on by a second per case, so samples of one drag cannot count towards the speed of
    // the next.
    float t = 0.f;
    for (const Case& c : cases) {
        log.clear();
        Run({{t, TouchPhase::Began, c.from}, {t + 0.05f, TouchPhase::Ended, c.to}});
        t += 1.f;
        Lines got = Casts();
        // Dropped because the "began" line carries a side mark for some start points and not for
        // others, which is not the subject here.
        got.erase(got.begin());  // "began"
        EXPECT_EQ(got, c.expected);
        // Launches is never cleared in the loop, so the expected number is a running total: 0, 1,
        // 2, and still 2 after the drag that was too short.
        EXPECT_EQ(orbs.Launches.size(), c.launches);
    }
    // The fake stores 1 for the left well and 0 for the right one.
    EXPECT_EQ(orbs.Launches[0].Direction, 1);
    EXPECT_EQ(orbs.Launches[1].Direction, 0);
    EXPECT_EQ(spells.Count("spell1"), 1);
}

TEST_F(MagicFieldInputControllerTest, SidewaysSwipesSwitchTheSchool) {
    // 150 px to the right in 0.5 s: 300 px/s.
    Run({{0.f, TouchPhase::Began, {100, 80}}, {0.5f, TouchPhase::Ended, {250, 80}}});
    EXPECT_EQ(Casts(), (Lines{"began 100 80", "swipe +1", "ended 250.0 80.0 0.0"}));
    ASSERT_EQ(spells.Count("switch"), 1);
    EXPECT_EQ(spells.Last("switch")->Direction, 1);

    // Toward 320 degrees: no window takes it.
    log.clear();
    // The end point is about (215, 4), some 96 px below the press. Mana is plentiful, yet no
    // channel line is expected, because the drop arrives with the release and not with a move.
    const Vec2 end(100 + 150 * std::cos(320 * 3.14159265f / 180), 100 + 150 * std::sin(320 * 3.14159265f / 180));
    Run({{1.f, TouchPhase::Began, {100, 100}}, {1.5f, TouchPhase::Ended, end}});
    // Just the press and the end may remain. The end is compared by its prefix, as its coordinates
    // are not round numbers.
    ASSERT_EQ(Casts().size(), 2u);
    EXPECT_EQ(Casts()[1].substr(0, 6), "ended ");
    EXPECT_EQ(spells.Count("switch"), 1);

    // Pulled down without mana for a channel, then released below the start after a fast
    // sideways move: a swipe in the direction of the net x movement.
    log.clear();
    // With 10 mana the 50 px pull at 2.14 s cannot start a channel, which leaves the release free
    // to count as a swipe.
    mana.Mana = 10.f;
    Run({{2.f, TouchPhase::Began, {200, 150}},
         {2.1f, TouchPhase::Moved, {300, 150}},
         {2.14f, TouchPhase::Moved, {190, 100}},
         {2.15f, TouchPhase::Ended, {190, 100}}});
    // The net movement is (-10, -50), which points to 258.7 degrees. The swipe is -1 because x
    // fell from 200 to 190, even though the finger first went right.
    EXPECT_EQ(Casts(), (Lines{"began 200 150", "swipe -1", "ended 190.0 100.0 258.7"}));
    EXPECT_EQ(spells.Count("spell2"), 0);
}

TEST_F(MagicFieldInputControllerTest, PullingDownChannelsTheSecondSpell) {
    mana.Mana = 10.f;  // needs strictly more than 10
    // The pull of 30 px is long enough, so mana alone holds the channel back here.
    Run({{0.f, TouchPhase::Began, {40, 150}}, {0.1f, TouchPhase::Moved, {40, 120}}});
    EXPECT_EQ(log, (Lines{"began 40 150 side", "drag"}));
    EXPECT_EQ(spells.Count("spell2"), 0);

    mana.Mana = 11.f;
    Run({{0.2f, TouchPhase::Moved, {40, 119}}});
    // 31 px down: intensity 31^(5/6); origin pulled into the sling pocket (108, 119).
    EXPECT_EQ(log.back(), "drag+");
    // The channel event comes before the drag update of the same move, which is why it is the
    // second line from the end.
    EXPECT_EQ(log[log.size() - 2], Fmt("channel %.4f %.4f %.1f %.3f", 108.0 / 480, 119.0 / 800, 90.0, std::pow(31.0, 5.0 / 6)));
    EXPECT_TRUE(controller.IsChannelingSecondSpell());

    // A running channel keeps its origin and follows the pull; short pulls leave it alone.
    Run({{0.3f, TouchPhase::Moved, {60, 90}}, {0.4f, TouchPhase::Moved, {40, 140}}, {0.5f, TouchPhase::Ended, {45, 100}}});
    // One call for the start and one for the move to y 90. The pull of 10 px at y 140 sends
    // nothing, and neither does the release at y 100.
    ASSERT_EQ(spells.Count("spell2"), 2);
    const test::SpellCall* update = spells.Last("spell2");
    EXPECT_FLOAT_EQ(update->A, 108.f / 480);
    EXPECT_FLOAT_EQ(update->B, 119.f / 800);
    // The pull is measured from the press: 150 - 90 = 60 px. The origin above stays at (108, 119)
    // although the finger has moved to x 60.
    EXPECT_NEAR(update->D, std::pow(60.f, 5.f / 6), 1e-3f);
    EXPECT_EQ(spells.Calls.back().What, "stop2");
    EXPECT_EQ(Casts().back(), "ended 45.0 100.0 90.0");
    // The view hears that the channel has stopped before it hears that the drag is over.
    EXPECT_EQ(Casts()[Casts().size() - 2], "channel ended");
    EXPECT_FALSE(controller.IsChannelingSecondSpell());
}

TEST_F(MagicFieldInputControllerTest, ExactPullOfThirtyPixels) {
    Run({{0.f, TouchPhase::Began, {240, 100}}, {0.1f, TouchPhase::Moved, {240, 70}}});
    // 30 to the power 5/6 is 17.019, and the origin height is 70 / 800 = 0.0875.
    EXPECT_EQ(Casts().back(), "channel 0.5000 0.0875 90.0 17.019");

    // A refused start is retried on the next qualifying move.
    spells.Calls.clear();
    // Set while the first channel is still running. The first step below ends that one, so the
    // refusal applies to the new drag.
    spells.Spell2Answer = false;
    Run({{0.2f, TouchPhase::Ended, {240, 70}}, {1.f, TouchPhase::Began, {240, 100}}, {1.1f, TouchPhase::Moved, {240, 70}},
         {1.2f, TouchPhase::Moved, {240, 60}}});
    // Both moves of the second drag ask again, at y 70 and at y 60, because a refused start does
    // not mark the channel as running.
    EXPECT_EQ(spells.Count("spell2"), 2);
    EXPECT_FALSE(controller.IsChannelingSecondSpell());
}

TEST_F(MagicFieldInputControllerTest, OnlyFirstSpellAllowedReportsThePullOnce) {
    controller.RestrictedToFirstSpell = true;
    Run({{0.f, TouchPhase::Began, {240, 100}}, {0.1f, TouchPhase::Moved, {240, 70}}, {0.2f, TouchPhase::Moved, {240, 50}},
         {0.3f, TouchPhase::Ended, {240, 50}}});
    // The second move is also past the pull limit but adds no further "restricted" line. The view
    // is treated as if a channel were under way: updates carry the plus sign and an end follows.
    EXPECT_EQ(log, (Lines{"began 240 100", "restricted", "drag+", "drag+", "channel ended", "ended 240.0 50.0 90.0"}));
    EXPECT_EQ(spells.Count("spell2"), 0);
    // The stop is sent on release even though no channel was ever requested from the spell
    // controller.
    EXPECT_EQ(spells.Count("stop2"), 1);
}

TEST_F(MagicFieldInputControllerTest, BlockingInputStopsARunningChannel) {
    Run({{0.f, TouchPhase::Began, {240, 100}}, {0.1f, TouchPhase::Moved, {240, 60}}});
    ASSERT_TRUE(controller.IsChannelingSecondSpell());
    log.clear();
    controller.IsInputBlocked = true;
    // No event is injected for this frame, so the poll itself has to notice the block and close
    // the gesture at its last known position, (240, 60).
    Frame(0.2f);
    EXPECT_EQ(log, (Lines{"channel ended", "ended 240.0 60.0 90.0"}));
    EXPECT_EQ(spells.Calls.back().What, "stop2");
    // The finger is still down from before the block, so these are the rest of an old gesture.
    // They must neither revive it nor report a second end.
    Run({{0.3f, TouchPhase::Moved, {240, 40}}, {0.4f, TouchPhase::Ended, {240, 40}}});  // ignored while blocked
    EXPECT_EQ(log.size(), 2u);
    controller.CancelActiveGesture();  // nothing active: nothing happens
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(MagicFieldInputControllerTest, VelocityOfCloseOrFastSamples) {
    // 0.002 s apart counts as 1/60 s: 100 px -> 6000 px/s; 100 px in 0.01 s is clamped to 6000.
    const float expected = std::sqrt((7.5f * 7.5f) / 3600.f / 3.f);
    Run({{0.f, TouchPhase::Began, {240, 40}}, {0.002f, TouchPhase::Ended, {240, 140}}});
    // 6000 px/s is 7.5 playfield heights per second, and 7.5 / 60 divided by the square root of 3
    // is about 0.0722.
    EXPECT_NEAR(lastSpeed, expected, 1e-6f);
    // Cleared so that the speed of the preceding flick, which has the same expected value, cannot
    // pass for this one.
    lastSpeed = -1.f;
    Run({{1.f, TouchPhase::Began, {240, 40}}, {1.01f, TouchPhase::Ended, {240, 140}}});
    EXPECT_NEAR(lastSpeed, expected, 1e-6f);

    // Only the last 0.12 s count: a slow start does not slow the flick.
    lastSpeed = -1.f;
    // The window reaches back from 2.55 s to 2.43 s, so the press at 2 s drops out. What remains
    // is 100 px in 0.05 s, or 2000 px/s, where the whole drag would average about 191 px/s.
    Run({{2.f, TouchPhase::Began, {240, 40}}, {2.5f, TouchPhase::Moved, {240, 45}}, {2.55f, TouchPhase::Ended, {240, 145}}});
    EXPECT_NEAR(lastSpeed, std::sqrt((2.5f * 2.5f) / 3600.f / 3.f), 1e-6f);
}

TEST_F(MagicFieldInputControllerTest, OneFingerAtATime) {
    Run({{0.f, TouchPhase::Began, {240, 40}, 1},
         {0.01f, TouchPhase::Began, {100, 40}, 2},
         {0.02f, TouchPhase::Moved, {100, 140}, 2},
         {0.05f, TouchPhase::Ended, {240, 140}, 1},
         {0.06f, TouchPhase::Moved, {120, 150}, 2},
         {0.07f, TouchPhase::Ended, {120, 150}, 2}});
    // Finger 2 presses while finger 1 holds the sling and stays down after finger 1 lifts. Its
    // later moves and release start nothing, because a gesture begins with a new press.
    EXPECT_EQ(spells.Count("spell1"), 1);
    EXPECT_FLOAT_EQ(spells.Last("spell1")->A, 0.5f);
    // -1 stands for no active pointer.
    EXPECT_EQ(controller.ActivePointerId(), -1);

    // A touch over a HUD control is passed over; the next new touch is taken.
    controller.IsPointerOverHudButton = [](Vec2 p) { return p.x > 400; };
    // Both presses go into the same frame, so the poll has to look past the first one to find a
    // touch it may take.
    engine::Input::InjectTouch(3, TouchPhase::Began, {450, 40});
    engine::Input::InjectTouch(4, TouchPhase::Began, {200, 40});
    Frame(1.f);
    EXPECT_EQ(controller.ActivePointerId(), 4);
}

TEST_F(MagicFieldInputControllerTest, VanishedOrCancelledFingerEndsTheGesture) {
    Run({{0.f, TouchPhase::Began, {240, 100}, 1}, {0.1f, TouchPhase::Moved, {240, 60}, 1}});
    ASSERT_TRUE(controller.IsChannelingSecondSpell());
    Run({{0.2f, TouchPhase::Canceled, {240, 60}, 1}});
    EXPECT_FALSE(controller.IsChannelingSecondSpell());
    EXPECT_EQ(controller.ActivePointerId(), -1);
    // A cancelled touch must still stop the channel in the simulation, or the spell would go on
    // without a finger.
    EXPECT_EQ(spells.Calls.back().What, "stop2");

    // Another finger is down but the active one is gone.
    Run({{1.f, TouchPhase::Began, {240, 100}, 5}});
    engine::Input::InjectTouch(5, TouchPhase::Ended, {240, 100});
    // Finger 6 arrives in the very frame in which finger 5 lifts. It is not adopted in that frame,
    // so no pointer is active afterwards.
    engine::Input::InjectTouch(6, TouchPhase::Began, {100, 100});
    Frame(1.1f);
    EXPECT_EQ(controller.ActivePointerId(), -1);

    // Every touch vanished at once (the input state was dropped).
    Run({{2.f, TouchPhase::Began, {240, 300}, 7}});
    ASSERT_TRUE(controller.GestureRecognizer().IsRecording);
    // Drops the touch without an end or cancel event, so the controller can learn of it only by
    // finding its finger missing in the next poll.
    engine::Input::ResetForTests();
    Frame(2.1f);
    EXPECT_FALSE(controller.GestureRecognizer().IsRecording);
    EXPECT_EQ(controller.ActivePointerId(), -1);
}

// A file that cannot be opened gives empty text and no error here, so the trouble would first show
// in the rune expectations.
std::string ShippedTemplates() {
    std::ifstream file(std::string(GLV_RESOURCES_DIR) + "/RawData/spells_gestures.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST_F(MagicFieldInputControllerTest, RunesDrawnAboveTheFieldCastUltimates) {
    controller.GestureRecognizer().LoadFromJson(ShippedTemplates(), false);
    test::RuneStrokeFactory hand(31);
    const auto stroke = hand.Draw(hand.Infinity(false, true, true));
    // The limits start inverted so that the first point replaces all four of them.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    std::vector<Step> script;
    for (size_t i = 0; i < stroke.size(); ++i) {
        const Vec2 p = stroke[i].Pos;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        // The first point has to be the press and the last one the release, since recognition runs
        // on a finished stroke.
        script.push_back({stroke[i].TimeSec, i == 0 ? TouchPhase::Began : (i + 1 == stroke.size() ? TouchPhase::Ended : TouchPhase::Moved), p});
    }
    // A precondition of the test: a stroke that began below 160 would be taken as a sling drag and
    // no rune would be recorded.
    ASSERT_GT(minY, 160.f);
    Run(script);
    // A rune drawing raises no sling events, so the recognised name is the whole log.
    EXPECT_EQ(Casts(), (Lines{"rune ulti3"}));
    const test::SpellCall* cast = spells.Last("ultimate");
    ASSERT_NE(cast, nullptr);
    EXPECT_EQ(cast->Slot, SpellSlotType::Ultimate3);
    // The ultimate is aimed at the centre of the stroke's bounding box, as a fraction of the 480 x
    // 800 view.
    EXPECT_NEAR(cast->A, (minX + maxX) / 2 / 480, 1e-4f);
    EXPECT_NEAR(cast->B, (minY + maxY) / 2 / 800, 1e-4f);

    // A scribble casts nothing, a cancelled rune neither.
    spells.Calls.clear();
    std::vector<Step> scribble;
    // Eleven points in a zigzag: x rises by 20 from 100 to 300 while y alternates between 400 and
    // 430.
    for (int i = 0; i <= 10; ++i)
        scribble.push_back({10.f + i * 0.02f, i == 0 ? TouchPhase::Began : (i == 10 ? TouchPhase::Ended : TouchPhase::Moved),
                            {100.f + 20 * i, 400.f + (i % 2) * 30}});
    Run(scribble);
    scribble.back().phase = TouchPhase::Canceled;
    // Shifted by a second so that the replay starts later than the first scribble ended.
    for (Step& s : scribble) s.t += 1.f;
    Run(scribble);
    EXPECT_TRUE(spells.Calls.empty());
}

TEST_F(MagicFieldInputControllerTest, MouseDrivesTheSlingWithOrWithoutTheTouchStandIn) {
    engine::Screen::SetSize(1080, 1920);  // playfield (0, 60, 1080, 1800): 2.25 screen px per reference px
    // Turns reference pixels into screen pixels for this size, so (240, 40) becomes (540, 150).
    auto screen = [](Vec2 ref) { return Vec2(ref.x * 2.25f, 60.f + ref.y * 2.25f); };
    for (bool simulated : {true, false}) {
        // Each pass starts from a released mouse, so the button state of one mode cannot leak into
        // the other.
        engine::Input::ResetForTests();
        engine::Input::SetMouseSimulatesTouch(simulated);
        spells.Calls.clear();
        const float t0 = simulated ? 0.f : 10.f;
        engine::Input::InjectMouseButton(engine::MouseButton::Left, true, screen({240, 40}));
        Frame(t0);
        engine::Input::InjectMouseMove(screen({240, 90}));
        Frame(t0 + 0.025f);
        engine::Input::InjectMouseButton(engine::MouseButton::Left, false, screen({240, 140}));
        Frame(t0 + 0.05f);
        // The streamed flag tells which of the two modes failed.
        ASSERT_EQ(spells.Count("spell1"), 1) << simulated;
        EXPECT_NEAR(spells.Last("spell1")->A, 0.5f, 1e-4f);
        // The pointer covers 225 screen px in 0.05 s, but the speed equals that of the 100 px
        // touch flick, because velocity is measured in reference pixels.
        EXPECT_NEAR(spells.Last("spell1")->D, 0.0240563f, 1e-4f);
    }

    // A press on a HUD control is ignored.
    controller.IsPointerOverHudButton = [](Vec2) { return true; };
    // The loop ended with touch simulation off, so this press reaches the controller as a plain
    // mouse button.
    engine::Input::InjectMouseButton(engine::MouseButton::Left, true, screen({240, 40}));
    Frame(20.f);
    EXPECT_EQ(controller.ActivePointerId(), -1);
}

// Each threshold that decides what a drag does, probed on both sides of its edge.
TEST_F(MagicFieldInputControllerTest, EveryDecidingThresholdHasItsEdgeHere) {
    const float density = GameConfig::Density();
    // The case names below speak of 12 and 13 px, which holds for 8 dp only at this density.
    // Another value would move the edges, so the test stops here.
    ASSERT_EQ(density, 1.5f);
    // Gives the point at a distance and angle from a start, counted counter-clockwise from the
    // right with y pointing up.
    auto at = [](Vec2 from, float degrees, float length) {
        const float r = degrees * 3.14159265358979f / 180.f;
        return Vec2(from.x + length * std::cos(r), from.y + length * std::sin(r));
    };
    struct Case {
        const char* what;
        std::vector<Step> script;
        std::string expectLineStartingWith;  // empty: expect none of `absent`
        std::string absent;
    };
    const Vec2 o(240, 40);
    // Angles are probed half a degree off each border, so rounding in the sine and cosine cannot
    // push a case across it. Flicks and swipes last 0.05 s, so 150 px means 3000 px/s, while tap
    // and pull cases release after a full second. In the four cases around 300 and 340 degrees the
    // finger drops without a move step, which keeps a channel from starting.
    const std::vector<Case> cases = {
        // Tap slop: 8 dp.
        {"released 12 px away: a tap", {{0, TouchPhase::Began, {240, 60}}, {1, TouchPhase::Ended, {240 + 8 * density, 60}}}, "tap", ""},
        {"released 13 px away: no tap", {{0, TouchPhase::Began, {240, 60}}, {1, TouchPhase::Ended, {240 + 8 * density + 1, 60}}}, "", "tap"},
        // The pull that channels: more than 20 px.
        {"pulled 20 px: no channel", {{0, TouchPhase::Began, {240, 100}}, {0.1f, TouchPhase::Moved, {240, 80}}, {1, TouchPhase::Ended, {240, 80}}}, "", "channel"},
        {"pulled 21 px: a channel", {{0, TouchPhase::Began, {240, 100}}, {0.1f, TouchPhase::Moved, {240, 79}}, {1, TouchPhase::Ended, {240, 79}}}, "channel", ""},
        // Flick angles: strictly between 20 and 160 degrees.
        {"flick at 20.5 degrees", {{0, TouchPhase::Began, o}, {0.05f, TouchPhase::Ended, at(o, 20.5f, 150)}}, "first", ""},
        {"flick at 19.5 degrees: a swipe", {{0, TouchPhase::Began, o}, {0.05f, TouchPhase::Ended, at(o, 19.5f, 150)}}, "swipe", ""},
        {"flick at 159.5 degrees", {{0, TouchPhase::Began, o}, {0.05f, TouchPhase::Ended, at(o, 159.5f, 150)}}, "first", ""},
        {"flick at 160.5 degrees: a swipe", {{0, TouchPhase::Began, o}, {0.05f, TouchPhase::Ended, at(o, 160.5f, 150)}}, "swipe", ""},
        // The swipe windows end at 300 and 340 degrees.
        {"swipe at 299.5 degrees", {{0, TouchPhase::Began, {240, 150}}, {0.05f, TouchPhase::Ended, at({240, 150}, 299.5f, 120)}}, "swipe", ""},
        {"no swipe at 300.5 degrees", {{0, TouchPhase::Began, {240, 150}}, {0.05f, TouchPhase::Ended, at({240, 150}, 300.5f, 120)}}, "", "swipe"},
        {"no swipe at 339.5 degrees", {{0, TouchPhase::Began, {240, 150}}, {0.05f, TouchPhase::Ended, at({240, 150}, 339.5f, 120)}}, "", "swipe"},
        {"swipe at 340.5 degrees", {{0, TouchPhase::Began, {240, 150}}, {0.05f, TouchPhase::Ended, at({240, 150}, 340.5f, 120)}}, "swipe", ""},
        // The orb wells: crossings left of 96 px and right of 384 px.
        {"crossing at 95 px: the left well", {{0, TouchPhase::Began, {95, 20}}, {0.05f, TouchPhase::Ended, {95, 100}}}, "orb left", ""},
        {"crossing at 96 px: a spell", {{0, TouchPhase::Began, {96, 20}}, {0.05f, TouchPhase::Ended, {96, 100}}}, "first", ""},
        {"crossing at 384 px: a spell", {{0, TouchPhase::Began, {384, 20}}, {0.05f, TouchPhase::Ended, {384, 100}}}, "first", ""},
        {"crossing at 385 px: the right well", {{0, TouchPhase::Began, {385, 20}}, {0.05f, TouchPhase::Ended, {385, 100}}}, "orb right", ""},
        // An orb needs 56 px of upward drag.
        {"56 px up: the orb flies", {{0, TouchPhase::Began, {60, 20}}, {0.05f, TouchPhase::Ended, {60, 76}}}, "orb left", ""},
        {"55 px up: the well is only touched", {{0, TouchPhase::Began, {60, 20}}, {0.05f, TouchPhase::Ended, {60, 75}}}, "crucible left", ""},
    };
    float t = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        // A copy, because the table is const and its times are relative to the start of each case.
        std::vector<Step> script = c.script;
        for (Step& s : script) s.t += t;
        t += 10.f;
        Run(script);
        const Lines got = Casts();
        auto has = [&](const std::string& prefix) {
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a prefix test. "channel" therefore also finds "channel ended".
            return std::any_of(got.begin(), got.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        };
        if (!c.expectLineStartingWith.empty()) {
            EXPECT_TRUE(has(c.expectLineStartingWith));
        }
        if (!c.absent.empty()) {
            EXPECT_FALSE(has(c.absent));
        }
    }
}

TEST(MuzzleCalibrationTest, TheSlingPocketClampsAtItsEdges) {
    struct Case {
        Vec2 in, out;
    };
    // Each edge is probed one pixel outside, on it and one pixel inside. The pocket runs from 108
    // to 372 in x and from 26 to 140 in y, which is why a press at x 40 in the channel test has
    // its origin at 108.
    const Case cases[] = {
        {{107, 80}, {108, 80}}, {{108, 80}, {108, 80}}, {{109, 80}, {109, 80}},
        {{371, 80}, {371, 80}}, {{372, 80}, {372, 80}}, {{373, 80}, {372, 80}},
        {{240, 25}, {240, 26}}, {{240, 26}, {240, 26}}, {{240, 27}, {240, 27}},
        {{240, 139}, {240, 139}}, {{240, 140}, {240, 140}}, {{240, 141}, {240, 140}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MuzzleCalibration::ClampSlingPocketWorld(c.in), c.out) << c.in.x << " " << c.in.y;
        // The x-only clamp must agree with the full one, also in rows where just y is out of
        // range.
        EXPECT_EQ(MuzzleCalibration::ClampSlingX(c.in.x), c.out.x);
    }
}

TEST_F(MagicFieldInputControllerTest, AClickWithinOneFrameIsAPressAndARelease) {
    engine::Screen::SetSize(1080, 1920);
    auto screen = [](Vec2 ref) { return Vec2(ref.x * 2.25f, 60.f + ref.y * 2.25f); };
    engine::Input::ResetForTests();
    // With simulation off the controller reads the mouse button itself, the path on which a press
    // and release in one frame could be missed.
    engine::Input::SetMouseSimulatesTouch(false);
    int taps = 0;
    // A second listener beside the log. It refers to the local counter, while the controller lives
    // on after the test body, so it is removed at the end.
    auto tapSubscription = controller.OnTap.Subscribe([&](Vec2) { ++taps; });
    engine::Input::InjectMouseButton(engine::MouseButton::Left, true, screen({240, 40}));
    // Press and release are both queued before the poll, so by then the button is already up
    // again.
    engine::Input::InjectMouseButton(engine::MouseButton::Left, false, screen({240, 40}));
    Frame(0.f);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(controller.ActivePointerId(), -1) << "the sling pointer stayed active";
    // The next press is not swallowed: a pull casts.
    engine::Input::InjectMouseButton(engine::MouseButton::Left, true, screen({240, 40}));
    // This press, the move and the release get a frame each, and together they make the 100 px
    // flick in 0.05 s.
    Frame(1.f);
    engine::Input::InjectMouseMove(screen({240, 90}));
    Frame(1.025f);
    engine::Input::InjectMouseButton(engine::MouseButton::Left, false, screen({240, 140}));
    Frame(1.05f);
    EXPECT_EQ(spells.Count("spell1"), 1);
    controller.OnTap.Unsubscribe(tapSubscription);
}

TEST_F(MagicFieldInputControllerTest, WithoutAWorldEventsStillTellTheView) {
    controller.BoundWorld = nullptr;
    Run({{0.f, TouchPhase::Began, {60, 20}}, {0.05f, TouchPhase::Ended, {60, 100}},
         {1.f, TouchPhase::Began, {240, 100}}, {1.1f, TouchPhase::Moved, {240, 60}}, {1.2f, TouchPhase::Ended, {240, 60}}});
    // The orb event is raised, but the end does not say "launched", since no controller accepted
    // the shot. The release point is still moved to the left well at (43.2, 92). The channel pull
    // of 40 px gives 40 to the power 5/6, or 21.630.
    EXPECT_EQ(Casts(), (Lines{"began 60 20 side", "orb left 0.0900 0.1150 90.0", "ended 43.2 92.0 90.0", "began 240 100",
                              "channel 0.5000 0.0750 90.0 21.630", "channel ended", "ended 240.0 60.0 90.0"}));
    EXPECT_TRUE(spells.Calls.empty());
}

}  // namespace
}  // namespace gv
