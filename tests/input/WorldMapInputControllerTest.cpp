/*
 * Drives a real map controller and reads back its public camera state, return values and events.
 * Some tests call the gesture methods directly, while others inject touches or mouse events and
 * run a frame, which covers the path from engine::Input through PollPlatformInput to the same
 * camera and tap results. Input, Screen and GameConfig hold static state shared by the tests, so
 * the fixture resets them before each one. Three spaces meet here: map pixels on a 2048 px square,
 * viewport pixels, and screen pixels, which one test makes twice as fine as the viewport.
 */
#include "input/WorldMapInputController.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "data/WorldMapDatabaseSO.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"

namespace gv {
namespace {

using engine::Vec2;

// The metrics come from the outline, so the points must be set before ComputeDerivedMetrics runs.
// A test that needs odd bounds overwrites them on the returned entry.
std::shared_ptr<MapPolygonEntry> Polygon(std::string levelId, std::vector<Vec2> points) {
    auto polygon = std::make_shared<MapPolygonEntry>();
    polygon->levelId = std::move(levelId);
    polygon->points = std::move(points);
    polygon->ComputeDerivedMetrics();
    return polygon;
}

// Corners run anticlockwise with y up, starting at the lower left: Square(400, 0, 200) covers x
// 400..600 and y 0..200.
std::vector<Vec2> Square(float x, float y, float size) {
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

// Controllers are locals of the test bodies and take the address of `database`, so the catalog
// held by the fixture outlives them.
class WorldMapInputControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One test changes the tap slop through GameConfig::Init and another resizes Screen, so
        // without these resets the results would depend on test order.
        GameConfig::ResetForTests();
        engine::Screen::ResetForTests();
        engine::Input::ResetForTests();
        // h1 and h2 overlap in x 500..600, y 100..200, which lets a tap there show that the
        // earlier polygon wins. a1 stands apart; at y = 1600 it spans roughly x 1533..1667, so a
        // drag of a few pixels stays inside it.
        database.polygons = {Polygon("h1", Square(400, 0, 200)), Polygon("h2", Square(500, 100, 200)),
                             Polygon("a1", {{1500, 1500}, {1700, 1500}, {1600, 1800}})};
        database.RebuildIndex();
    }

    void TearDown() override {
        engine::Input::ResetForTests();
        engine::Screen::ResetForTests();
    }

    static void Touch(int finger, engine::TouchPhase phase, Vec2 screen) { engine::Input::InjectTouch(finger, phase, screen); }
    // Events are injected first and Frame is called after them: the poll following BeginFrame is
    // what acts on them. Two events injected before one Frame therefore reach the controller in
    // the same poll.
    static void Frame(WorldMapInputController& c) {
        engine::Input::BeginFrame();
        c.PollPlatformInput();
    }

    // A finger that goes down at `from`, moves to `to` and lifts (or is cancelled) there.
    std::string Gesture(WorldMapInputController& c, Vec2 from, Vec2 to, bool ended = true) {
        // Returns what EndPanOrTap reports: the id of the tapped territory, or an empty string
        // when the gesture was a pan, was cancelled or hit nothing.
        c.BeginPan(from);
        c.UpdatePan(to);
        return c.EndPanOrTap(to, ended);
    }

    WorldMapDatabaseSO database;
};

TEST_F(WorldMapInputControllerTest, StartsZoomedOutAndCentredOnTheMap) {
    WorldMapInputController c(nullptr, nullptr);
    // The map has to cover the viewport on both axes, so the larger ratio decides: 480 / 2048 =
    // 0.234 and 800 / 2048 = 0.390625.
    EXPECT_FLOAT_EQ(c.MinScale(), 0.390625f);
    EXPECT_FLOAT_EQ(c.Scale, 0.390625f);
    // At this scale 480 / 0.390625 = 1228.8 map px are visible across, leaving 2048 - 1228.8 =
    // 819.2 of travel; centred is half of that.
    EXPECT_NEAR(c.CameraBottomLeftMapPx.x, 409.6f, 1e-3f);
    EXPECT_FLOAT_EQ(c.CameraBottomLeftMapPx.y, 0.f);
    EXPECT_NEAR(c.CameraCenterMapPx().x, 1024.f, 1e-3f);
    EXPECT_NEAR(c.CameraCenterMapPx().y, 1024.f, 1e-3f);

    // Horizontally free between 0 and 819.2, vertically fixed; dragging right moves the camera left.
    c.BeginPan({100, 100});
    // 10 view px are 10 / 0.390625 = 25.6 map px, so x goes from 409.6 to 384. The vertical part
    // has no effect because 800 / 0.390625 = 2048 already shows the full height.
    c.UpdatePan({110, 90});
    EXPECT_NEAR(c.CameraBottomLeftMapPx.x, 409.6f - 10.f / 0.390625f, 1e-3f);
    EXPECT_FLOAT_EQ(c.CameraBottomLeftMapPx.y, 0.f);
    // Positions are absolute, not deltas. This drag asks for far more than the camera's travel and
    // stops at the left edge, the next one at the right edge.
    c.UpdatePan({1000, 90});
    EXPECT_FLOAT_EQ(c.CameraBottomLeftMapPx.x, 0.f);
    c.UpdatePan({-2000, 90});
    EXPECT_NEAR(c.CameraBottomLeftMapPx.x, 819.2f, 1e-3f);
}

TEST_F(WorldMapInputControllerTest, ZoomStaysWithinLimitsAndKeepsTheFocusPut) {
    WorldMapInputController c(&database, nullptr);
    std::vector<float> reported;
    c.OnCameraTransformChanged.Subscribe([&](Vec2, float scale) { reported.push_back(scale); });
    c.SetScale(10.f);
    EXPECT_FLOAT_EQ(c.Scale, 3.f);
    c.SetScale(0.f);
    EXPECT_FLOAT_EQ(c.Scale, c.MinScale());
    // The subscriber gets the clamped scale, not the requested 10 or 0, and gets one event for
    // each change.
    EXPECT_EQ(reported, (std::vector<float>{3.f, c.MinScale()}));

    c.SetScale(1.f);
    // Starting mid-map leaves the camera room to move; close to an edge the clamp to the map would
    // pull the focus off its view point.
    c.CenterOnMapPoint({1024, 1024});
    const Vec2 focusView(100, 300);
    const Vec2 focusMap = c.RefToMapPoint(focusView);
    // The camera starts at (784, 624), so the focus is map point (884, 924). At 1.15 the camera x
    // must become 884 - 100 / 1.15 = 797.0 to keep that point at view x 100.
    c.ApplyZoomAroundFocus(1.15f, focusMap, focusView);
    EXPECT_FLOAT_EQ(c.Scale, 1.15f);
    EXPECT_NEAR(c.MapToRefPoint(focusMap).x, focusView.x, 1e-3f);
    EXPECT_NEAR(c.MapToRefPoint(focusMap).y, focusView.y, 1e-3f);
    c.ApplyZoomAroundFocus(99.f, focusMap, focusView);
    EXPECT_FLOAT_EQ(c.Scale, 3.f);
}

TEST_F(WorldMapInputControllerTest, ShortGesturesTapTerritoriesLongOnesOnlyPan) {
    WorldMapInputController c(&database, nullptr);
    c.SetScale(1.f);
    c.CenterOnMapPoint({1024, 1024});
    std::vector<std::string> taps;
    c.OnTerritoryTapped.Subscribe([&](const std::string& id, Vec2) { taps.push_back(id); });

    // Map point (450, 50) is in h1 only; (550, 150) is in h1 and h2, and h1 comes first.
    const Vec2 inH1 = c.MapToRefPoint({450, 50});
    // Both view points are computed once although the drags below move the camera. At scale 1 a 10
    // px drag shifts it by 10 map px, so inBoth then falls on (540, 150), still inside both
    // squares.
    const Vec2 inBoth = c.MapToRefPoint({550, 150});
    EXPECT_EQ(Gesture(c, inH1 - Vec2(10, 0), inH1), "h1");  // 10 px is within the 12 px slop at density 1.5
    EXPECT_EQ(Gesture(c, inBoth, inBoth), "h1");
    EXPECT_EQ(Gesture(c, inH1 - Vec2(20, 0), inH1), "");  // a pan
    EXPECT_EQ(Gesture(c, inH1, inH1, /*ended*/ false), "");  // a cancelled touch never taps
    EXPECT_EQ(c.EndPanOrTap(inH1, true), "");  // no drag under way
    const Vec2 nowhere = c.MapToRefPoint({1200, 1200});
    EXPECT_EQ(Gesture(c, nowhere, nowhere), "");
    // Two entries for six gestures: a miss raises no event at all, rather than one with an empty
    // id.
    EXPECT_EQ(taps, (std::vector<std::string>{"h1", "h1"}));

    // Density 1 shrinks the slop, so the 10 px drag that tapped at the start of this test now
    // counts as a pan.
    GameConfig::Init(480, 800, 1.f);  // slop 8 px
    const Vec2 inA1 = c.MapToRefPoint({1600, 1600});
    EXPECT_EQ(Gesture(c, inA1 - Vec2(7, 0), inA1), "a1");
    EXPECT_EQ(Gesture(c, inA1 - Vec2(10, 0), inA1), "");
}

TEST_F(WorldMapInputControllerTest, HitTestSkipsUnusablePolygons) {
    auto stale = Polygon("stale", Square(0, 0, 100));
    // The outline still contains (50, 50) and this entry comes before "unbounded", so a hit test
    // that ignored bounds would answer "stale".
    stale->bounds = engine::Rect(1000, 1000, 10, 10);  // bounds that miss the point skip the polygon
    auto unbounded = Polygon("unbounded", Square(0, 0, 100));
    unbounded->bounds = engine::Rect();  // no bounds: the outline decides
    auto line = Polygon("line", {{0, 0}, {100, 100}});
    // The null entry and the two-point outline come first, so the search must step over both to
    // reach a usable polygon. The line even runs through (50, 50), yet encloses no area.
    database.polygons = {nullptr, line, stale, unbounded};
    WorldMapInputController c(&database, nullptr);
    EXPECT_EQ(c.HitTestTerritory({50, 50}), "unbounded");
    EXPECT_EQ(c.HitTestTerritory({150, 50}), "");
    WorldMapInputController withoutCatalog(nullptr, nullptr);
    EXPECT_EQ(withoutCatalog.HitTestTerritory({50, 50}), "");
}

TEST_F(WorldMapInputControllerTest, ViewportAndCatalogChanges) {
    WorldMapInputController c(&database, nullptr);
    int events = 0;
    c.OnCameraTransformChanged.Subscribe([&](Vec2, float) { ++events; });
    c.SetViewportSize(1080, 1920);
    EXPECT_EQ(events, 1);
    // Height decides again: 1920 / 2048 = 0.9375 against 1080 / 2048 = 0.527.
    EXPECT_FLOAT_EQ(c.MinScale(), 1920.f / 2048.f);
    EXPECT_FLOAT_EQ(c.Scale, 1920.f / 2048.f);  // the old scale no longer covered the viewport
    // An unchanged size, a zero side and a negative side must each leave the viewport alone and
    // raise no event.
    c.SetViewportSize(1080, 1920);
    c.SetViewportSize(0, 1920);
    c.SetViewportSize(1080, -1);
    EXPECT_EQ(events, 1);
    EXPECT_FLOAT_EQ(c.ViewportWidth, 1080.f);

    WorldMapDatabaseSO small;
    small.mapWidth = 1000;
    small.mapHeight = 0;  // not usable: the default side stays
    c.SetDatabase(&small);
    EXPECT_FLOAT_EQ(c.MapWidth, 1000.f);
    EXPECT_FLOAT_EQ(c.MapHeight, 2048.f);
    // The narrower map makes width the deciding side: 1080 / 1000 = 1.08 beats 1920 / 2048 =
    // 0.9375, so the scale is raised to the new minimum.
    EXPECT_FLOAT_EQ(c.Scale, 1.08f);

    EXPECT_FALSE(c.CenterOnTerritory("a1"));  // the small catalog has no polygons
    c.SetDatabase(&database);
    EXPECT_FALSE(c.CenterOnTerritory("nowhere"));
    // Zooming in first is needed for the exact centring below. At the minimum scale the full map
    // height is visible and the camera centre would stay at y = 1024; at 3 only 360 x 640 map px
    // show and (1600, 1600) can be centred.
    c.SetScale(3.f);
    EXPECT_TRUE(c.CenterOnTerritory("a1"));
    const Vec2 centroid = database.Get("a1")->Centroid();
    EXPECT_NEAR(c.CameraCenterMapPx().x, centroid.x, 1e-2f);
    EXPECT_NEAR(c.CameraCenterMapPx().y, centroid.y, 1e-2f);
}

// Cycles through zoom, pan, focus zoom and resize with random values, checking after every step
// that the view stays inside the map. The seed is fixed.
TEST_F(WorldMapInputControllerTest, CameraNeverShowsBeyondTheMap) {
    WorldMapInputController c(&database, nullptr);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-1.f, 1.f);
    for (int step = 0; step < 300; ++step) {
        switch (step % 4) {
            // Requests run from -1 to 3, so zero and negative scales are included.
            case 0: c.SetScale(1.f + 2.f * u(rng)); break;
            case 1:
                c.BeginPan({240, 400});
                c.UpdatePan(Vec2(240, 400) + Vec2(u(rng), u(rng)) * 900.f);
                c.EndPanOrTap({0, 0}, false);
                break;
            // The zoom factor lies between 0 and 2, and the focus x between -476 and 2524, so the
            // focus is often off the map.
            case 2: c.ApplyZoomAroundFocus(c.Scale * (1.f + u(rng)), {1024 + 1500 * u(rng), 1024}, {240, 400}); break;
            // Sizes reach 2100 x 3300. The largest minimum scale is then 3300 / 2048 = 1.61, below
            // the cap of 3, so both scale limits can hold together.
            case 3: c.SetViewportSize(300 + 900 * (u(rng) + 1), 300 + 1500 * (u(rng) + 1)); break;
        }
        // The visible part at minimum scale can equal the whole map; max keeps rounding from
        // making the limit slightly negative.
        const float maxX = std::max(0.f, c.MapWidth - c.EffectiveViewportWidth() / c.Scale);
        const float maxY = std::max(0.f, c.MapHeight - c.EffectiveViewportHeight() / c.Scale);
        ASSERT_GE(c.CameraBottomLeftMapPx.x, 0.f) << step;
        ASSERT_LE(c.CameraBottomLeftMapPx.x, maxX + 1e-3f) << step;
        ASSERT_GE(c.CameraBottomLeftMapPx.y, 0.f) << step;
        ASSERT_LE(c.CameraBottomLeftMapPx.y, maxY + 1e-3f) << step;
        ASSERT_GE(c.Scale, c.MinScale()) << step;
        ASSERT_LE(c.Scale, 3.f) << step;
    }
}

TEST_F(WorldMapInputControllerTest, PinchZoomsAroundTheFingers) {
    using engine::TouchPhase;
    WorldMapInputController c(&database, nullptr);
    c.SetScale(1.f);
    c.CenterOnMapPoint({1024, 1024});
    std::vector<std::string> taps;
    c.OnTerritoryTapped.Subscribe([&](const std::string& id, Vec2) { taps.push_back(id); });

    Touch(1, TouchPhase::Began, {200, 400});
    Frame(c);  // one finger: a pan begins
    Touch(2, TouchPhase::Began, {280, 400});
    Frame(c);  // the second finger starts the pinch
    EXPECT_TRUE(c.IsInScale);
    // Taken after the pinch has begun and before the fingers move: this map point must follow the
    // midpoint of the two fingers.
    const Vec2 focusMap = c.RefToMapPoint({240, 400});
    Touch(1, TouchPhase::Moved, {160, 420});
    // The distance grows from 80 to 160 px, so the scale doubles from 1 to 2.
    Touch(2, TouchPhase::Moved, {320, 420});  // twice as far apart, midpoint moved up 20
    Frame(c);
    EXPECT_FLOAT_EQ(c.Scale, 2.f);
    EXPECT_NEAR(c.MapToRefPoint(focusMap).x, 240.f, 1e-3f);
    EXPECT_NEAR(c.MapToRefPoint(focusMap).y, 420.f, 1e-3f);
    // 480 px apart is three times the previous 160, which would ask for a scale of 6.
    Touch(1, TouchPhase::Moved, {0, 420});
    Touch(2, TouchPhase::Moved, {480, 420});
    Frame(c);
    EXPECT_FLOAT_EQ(c.Scale, 3.f);  // capped

    // One finger lifts; the other cannot pan until it is put down again, and nothing taps.
    Touch(2, TouchPhase::Ended, {480, 420});
    Frame(c);
    const Vec2 camera = c.CameraBottomLeftMapPx;
    Touch(1, TouchPhase::Moved, {100, 300});
    Frame(c);
    EXPECT_EQ(c.CameraBottomLeftMapPx, camera);
    Touch(1, TouchPhase::Ended, {100, 300});
    Frame(c);
    EXPECT_FALSE(c.IsInScale);
    EXPECT_TRUE(taps.empty());

    Touch(3, TouchPhase::Began, {100, 300});
    Frame(c);
    Touch(3, TouchPhase::Moved, {130, 300});
    Frame(c);
    // A new finger pans again: 30 px at scale 3 are 10 map px.
    EXPECT_NEAR(c.CameraBottomLeftMapPx.x, camera.x - 10.f, 1e-3f);
}

TEST_F(WorldMapInputControllerTest, MouseWheelZoomsAroundTheCursor) {
    WorldMapInputController c(&database, nullptr);
    c.SetScale(1.f);
    c.CenterOnMapPoint({1024, 1024});
    const Vec2 cursor(100, 200);
    engine::Input::InjectMouseMove(cursor);
    // This frame lets the controller see the cursor position before the wheel turns.
    Frame(c);
    const Vec2 underCursor = c.RefToMapPoint(cursor);
    engine::Input::InjectMouseWheel({0, 1});
    Frame(c);
    EXPECT_FLOAT_EQ(c.Scale, 1.15f);
    EXPECT_NEAR(c.MapToRefPoint(underCursor).x, cursor.x, 1e-3f);
    EXPECT_NEAR(c.MapToRefPoint(underCursor).y, cursor.y, 1e-3f);
    engine::Input::InjectMouseWheel({0, -1});
    Frame(c);
    // One notch down undoes one notch up, apart from rounding.
    EXPECT_NEAR(c.Scale, 1.f, 1e-5f);
    engine::Input::InjectMouseWheel({0, 0.005f});  // too small to count
    Frame(c);
    EXPECT_NEAR(c.Scale, 1.f, 1e-5f);
    engine::Input::InjectMouseWheel({0, -40});
    Frame(c);
    EXPECT_FLOAT_EQ(c.Scale, c.MinScale());

    c.IsPointerOverUi = [](Vec2) { return true; };
    // Without the UI check three notches up would lift the scale off its minimum.
    engine::Input::InjectMouseWheel({0, 3});
    Frame(c);
    EXPECT_FLOAT_EQ(c.Scale, c.MinScale());
}

TEST_F(WorldMapInputControllerTest, MouseTapsAndPansWithOrWithoutTheTouchStandIn) {
    engine::Screen::SetSize(960, 1600);
    // Both settings must give the same taps and pans, so a mouse press may neither be lost nor be
    // handled twice.
    for (bool simulated : {true, false}) {
        engine::Input::ResetForTests();
        engine::Input::SetMouseSimulatesTouch(simulated);
        WorldMapInputController c(&database, nullptr);
        c.SetViewportSize(480, 800);  // half the screen's pixels
        c.SetScale(1.f);
        c.CenterOnMapPoint({1024, 1024});
        std::vector<std::string> taps;
        c.OnTerritoryTapped.Subscribe([&](const std::string& id, Vec2) { taps.push_back(id); });
        // Injected positions are in screen pixels, 960 x 1600 for a viewport of 480 x 800, hence
        // the factor 2.
        const Vec2 screen = c.MapToRefPoint({1600, 1600}) * 2.f;

        engine::Input::InjectMouseButton(engine::MouseButton::Left, true, screen);
        Frame(c);
        engine::Input::InjectMouseButton(engine::MouseButton::Left, false, screen + Vec2(10, 0));  // 5 viewport px
        Frame(c);
        EXPECT_EQ(taps, (std::vector<std::string>{"a1"})) << simulated;

        // Read after the tap, whose small drag may itself have moved the camera.
        const Vec2 before = c.CameraBottomLeftMapPx;
        engine::Input::InjectMouseButton(engine::MouseButton::Left, true, {400, 400});
        Frame(c);
        engine::Input::InjectMouseMove({500, 400});
        Frame(c);
        engine::Input::InjectMouseButton(engine::MouseButton::Left, false, {500, 400});
        Frame(c);
        // 100 screen px are 50 viewport px, which at scale 1 are 50 map px.
        EXPECT_NEAR(c.CameraBottomLeftMapPx.x, before.x - 50.f, 1e-3f) << simulated;
        EXPECT_EQ(taps.size(), 1u);
    }

    // A click whose press and release land in the same frame still picks.
    engine::Input::ResetForTests();
    engine::Input::SetMouseSimulatesTouch(false);
    WorldMapInputController c(&database, nullptr);
    c.SetViewportSize(480, 800);
    c.SetScale(1.f);
    c.CenterOnMapPoint({1024, 1024});
    std::vector<std::string> taps;
    c.OnTerritoryTapped.Subscribe([&](const std::string& id, Vec2) { taps.push_back(id); });
    const Vec2 screen = c.MapToRefPoint({1600, 1600}) * 2.f;
    engine::Input::InjectMouseButton(engine::MouseButton::Left, true, screen);
    engine::Input::InjectMouseButton(engine::MouseButton::Left, false, screen);
    // With a single poll the button is already up again, so the controller cannot rely on seeing
    // it held in one frame and released in a later one.
    Frame(c);
    EXPECT_EQ(taps, (std::vector<std::string>{"a1"}));
}

TEST_F(WorldMapInputControllerTest, PressesOverTheUiAndBlockedInputAreIgnored) {
    using engine::TouchPhase;
    WorldMapInputController c(&database, nullptr);
    c.SetScale(1.f);
    c.CenterOnMapPoint({1024, 1024});
    std::vector<std::string> taps;
    c.OnTerritoryTapped.Subscribe([&](const std::string& id, Vec2) { taps.push_back(id); });
    const Vec2 inA1 = c.MapToRefPoint({1600, 1600});

    // The press is what counts: begun over the UI, it starts no gesture, so the lift has nothing
    // to end.
    c.IsPointerOverUi = [](Vec2) { return true; };
    Touch(1, TouchPhase::Began, inA1);
    Frame(c);
    Touch(1, TouchPhase::Ended, inA1);
    Frame(c);
    EXPECT_TRUE(taps.empty());

    c.IsPointerOverUi = nullptr;
    Touch(2, TouchPhase::Began, inA1);
    Frame(c);
    c.IsInputBlocked = true;  // a dialog opened: the pan ends without a tap
    // The frame must run while the block is set, since the controller drops the pan when it polls.
    // Finger 2 is still down afterwards, but its lift no longer taps.
    Frame(c);
    c.IsInputBlocked = false;
    Touch(2, TouchPhase::Ended, inA1);
    Frame(c);
    EXPECT_TRUE(taps.empty());

    // A fresh press after the block works normally, so neither the block nor the dropped finger
    // leaves anything behind.
    Touch(3, TouchPhase::Began, inA1);
    Frame(c);
    Touch(3, TouchPhase::Ended, inA1);
    Frame(c);
    EXPECT_EQ(taps, (std::vector<std::string>{"a1"}));
}

}  // namespace
}  // namespace gv
