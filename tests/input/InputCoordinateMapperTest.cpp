/*
 * Checks how screen points become playfield, reference and world coordinates, using hand-computed
 * rectangles on a 480 x 800 reference view. The playfield comes from the default letterbox, from a
 * rectangle set by the caller, or from a camera's projection, and the tests move between these
 * sources to check which one holds. Screen size is shared static state, so the fixture resets it
 * around each test, while the mapper is new for each one.
 */
#include "input/InputCoordinateMapper.h"

#include <gtest/gtest.h>

#include <concepts>

#include "core/GameConfig.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

namespace gv {
namespace {

using engine::Rect;
using engine::Vec2;

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// The engine's combat camera offers what the synchronisation reads.
static_assert(requires(const engine::Camera* c) {
    { c->WorldToScreenPoint(engine::Vec3{}) } -> std::same_as<engine::Vec3>;
    // Checked at compile time. The fake below has the same two calls, so this ties the test double
    // to the real camera's interface.
    c->pixelRect().width;
});

// A camera that shows the battle world at a fixed scale and offset on the screen.
struct FakeCamera {
    struct Pixels {
        int x, y, width, height;
    };
    bool orthographic = true;
    float scale = 2.f;
    Vec2 offset{100.f, 50.f};
    // Differs from the area that scale and offset produce, so the resulting rectangle tells which
    // of the two sources was used.
    Pixels pixels{10, 20, 300, 400};
    bool IsOrthographic() const { return orthographic; }
    engine::Vec3 WorldToScreenPoint(engine::Vec3 p) const { return {offset.x + p.x * scale, offset.y + p.y * scale, 0.f}; }
    Pixels pixelRect() const { return pixels; }
};

class InputCoordinateMapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConfig::ResetForTests();
        engine::Screen::ResetForTests();
    }
    void TearDown() override { engine::Screen::ResetForTests(); }
    InputCoordinateMapper mapper;
};

TEST_F(InputCoordinateMapperTest, DefaultPlayfieldLetterboxesOrPillarboxesTheScreen) {
    const struct {
        float w, h;
        Rect expected;
    } cases[] = {
        {1080, 1920, {0, 60, 1080, 1800}},   // taller than the view: bars above and below
        {1920, 1080, {636, 0, 648, 1080}},   // wider: bars left and right
        {480, 800, {0, 0, 480, 800}},
        {0, 800, {0, 0, 480, 800}},          // no screen: the reference view
        {1080, -5, {0, 0, 480, 800}},
    };
    // The smaller of the two axis scales wins. For 1080 x 1920 these are 2.25 and 2.4, so the view
    // is 1080 x 1800 and the spare 120 px split into 60 above and below.
    for (const auto& c : cases) ExpectRect(InputCoordinateMapper::ComputeDefaultLetterboxRect(c.w, c.h), c.expected);

    engine::Screen::SetSize(1080, 1920);
    ExpectRect(mapper.PlayfieldScreenRect(), {0, 60, 1080, 1800});
    engine::Screen::SetSize(1920, 1080);  // a new screen size counts at once
    ExpectRect(mapper.PlayfieldScreenRect(), {636, 0, 648, 1080});
}

TEST_F(InputCoordinateMapperTest, FullBleedCameraMetrics) {
    const struct {
        float w, h;
        Rect rect;
        float size;
        bool bleed, pillarboxed;
    } cases[] = {
        {1080, 1920, {0, 0, 1, 1}, 426.6667f, true, false},
        {1200, 1920, {0.02f, 0, 0.96f, 1}, 400.f, false, true},
        {480, 800, {0, 0, 1, 1}, 400.f, false, false},
        {600.5f, 1000, {0, 0, 1, 1}, 400.f, false, false},  // within a hair of the reference aspect
        {200, 1000, {0, 0, 1, 1}, 960.f, true, false},      // aspect taken as at least 0.25
        {0, 0, {0, 0, 1, 1}, 400.f, false, false},
    };
    // The reference aspect is 0.6 and the reference half height 400. At 1080 x 1920 the aspect is
    // 0.5625, so the size grows to 240 / 0.5625 = 426.67. At 1200 x 1920 it is 0.625, so the width
    // shrinks to 0.6 / 0.625 = 0.96, with 0.02 on each side.
    for (const auto& c : cases) {
        Rect rect;
        float size = 0.f;
        // Both flags start as true, so rows that expect false also prove that the function writes
        // them.
        bool bleed = true, pillarboxed = true;
        InputCoordinateMapper::ComputeFullBleedCameraMetrics(c.w, c.h, rect, size, bleed, pillarboxed);
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        ExpectRect(rect, c.rect);
        EXPECT_NEAR(size, c.size, 1e-3f);
        EXPECT_EQ(bleed, c.bleed);
        EXPECT_EQ(pillarboxed, c.pillarboxed);
    }
}

TEST_F(InputCoordinateMapperTest, ConversionsOverThePlayfield) {
    engine::Screen::SetSize(1080, 1920);  // playfield (0, 60, 1080, 1800)
    EXPECT_EQ(mapper.ScreenToNormalized({540, 960}), Vec2(0.5f, 0.5f));
    EXPECT_EQ(mapper.ScreenToRefPixels({540, 960}), Vec2(240, 400));
    EXPECT_NEAR(mapper.ScreenToNormalized({540, 30}).y, -30.f / 1800.f, 1e-6f);  // below the playfield: not clamped

    mapper.SetPlayfieldScreenRect({100, 0, 200, 400});
    EXPECT_TRUE(mapper.HasCustomPlayfieldRect());
    // (50 - 100) / 200 is -0.25: points left of the playfield keep their negative value.
    EXPECT_LT(mapper.ScreenToNormalized({50, 10}).x, 0.f);
    // The area is half open: the left and bottom edges belong to it, the right and top edges do
    // not.
    EXPECT_TRUE(mapper.IsInsidePlayfield({100, 0}));
    EXPECT_FALSE(mapper.IsInsidePlayfield({300, 10}));  // right edge
    EXPECT_FALSE(mapper.IsInsidePlayfield({150, 400}));  // top edge
    EXPECT_TRUE(mapper.IsInsidePlayfield({299.9f, 399.9f}));

    EXPECT_EQ(mapper.RefPixelsToNormalized({120, 200}), Vec2(0.25f, 0.25f));
    EXPECT_EQ(mapper.NormalizedToRefPixels({0.25f, 0.25f}), Vec2(120, 200));
    // Gesture coordinates count y from the top, so 700 becomes 800 - 700 = 100.
    EXPECT_EQ(InputCoordinateMapper::RefPixelsToGestureTopDown({100, 700}), Vec2(100, 100));

    // Screen (200, 200) is reference (240, 400); scale 2 halves it, 0 counts as 1.
    EXPECT_EQ(mapper.ScreenToWorldMap({200, 200}, {10, 20}, 2.f), Vec2(130, 220));
    EXPECT_EQ(mapper.ScreenToWorldMap({200, 200}, {10, 20}, 0.f), Vec2(250, 420));
    // A scale this close to zero is treated like 0, since dividing by it would throw the point
    // millions of units away.
    EXPECT_EQ(mapper.ScreenToWorldMap({200, 200}, {10, 20}, 0.00001f), Vec2(250, 420));

    mapper.SetPlayfieldScreenRect({0, 0, 0, 400});  // no width: back to the default letterbox
    EXPECT_FALSE(mapper.HasCustomPlayfieldRect());
    ExpectRect(mapper.PlayfieldScreenRect(), {0, 60, 1080, 1800});
    mapper.SetPlayfieldScreenRect({100, 0, 200, 400});
    mapper.ClearCustomPlayfieldRect();
    ExpectRect(mapper.PlayfieldScreenRect(), {0, 60, 1080, 1800});
}

TEST_F(InputCoordinateMapperTest, SyncFromCameraTakesTheWorldsScreenArea) {
    FakeCamera camera;
    mapper.SyncFromCamera(&camera);
    // World corners (0, 0) and (480, 800) project to (100, 50) and (1060, 1650), which gives a 960
    // x 1600 area.
    ExpectRect(mapper.PlayfieldScreenRect(), {100, 50, 960, 1600});

    // The pointer needs a type, because a bare nullptr would not tell the call which camera class
    // is meant. A null camera leaves the last rectangle in place.
    const FakeCamera* none = nullptr;
    mapper.SyncFromCamera(none);
    ExpectRect(mapper.PlayfieldScreenRect(), {100, 50, 960, 1600});

    camera.scale = 0.f;  // degenerate projection: the camera's own rectangle
    mapper.SyncFromCamera(&camera);
    ExpectRect(mapper.PlayfieldScreenRect(), {10, 20, 300, 400});
    camera.scale = 2.f;
    // The projection is valid again here, so the missing orthographic flag alone causes the
    // fallback. The new pixel values keep the preceding result from passing by accident.
    camera.orthographic = false;
    camera.pixels = {0, 0, 50, 80};
    mapper.SyncFromCamera(&camera);
    ExpectRect(mapper.PlayfieldScreenRect(), {0, 0, 50, 80});
}

}  // namespace
}  // namespace gv
