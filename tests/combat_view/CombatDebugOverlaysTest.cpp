/*
 * Checks the debug drawing at two levels. The lower one calls CollectShapes on a hand-built world
 * and grid, with a sink that records the shapes instead of drawing them. The upper one runs a
 * whole driver, turns a switch on between frames and inspects the line renderers after the next
 * step. The switches and the shot records are static and shared by all tests in the process, so
 * both fixtures clear them on the way out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CombatDriverFixture.h"
#include "ai/BuildingObstacleEntity.h"
#include "ai/CreepEntity.h"
#include "ai/NavGridManager.h"
#include "combat_view/CombatDebugOverlays.h"
#include "engine/render/LineRenderer.h"
#include "input/MuzzleCalibration.h"

namespace gv::test {
namespace {

// A sink that stores what it is given. Its callbacks capture this, so the Shapes object must stay
// where it is and outlive the sink made from it.
struct Shapes {
    std::vector<std::pair<engine::Rect, engine::Color>> boxes;
    std::vector<std::pair<engine::Vec2, engine::Vec2>> lines;
    CombatDebugOverlays::ShapeSink Sink() {
        CombatDebugOverlays::ShapeSink sink;
        sink.Box = [this](engine::Rect r, engine::Color c) { boxes.emplace_back(r, c); };
        sink.Line = [this](engine::Vec2 a, engine::Vec2 b, engine::Color) { lines.emplace_back(a, b); };
        return sink;
    }
    // Shapes are told apart by colour alone and compared exactly, so the colours in the test must
    // equal those used for drawing, alpha included.
    int Count(engine::Color c) const {
        int n = 0;
        for (const auto& [r, color] : boxes) n += color == c;
        return n;
    }
};

class CombatDebugShapesTest : public ::testing::Test {
protected:
    // Cleared before as well as after, so a switch left on by an earlier test cannot add shapes
    // here.
    void SetUp() override { GameConfig::DebugFlags::ResetAll(); }
    void TearDown() override { GameConfig::DebugFlags::ResetAll(); }
};

// Each switch draws its own shapes and only those; destroyed entities are left out.
TEST_F(CombatDebugShapesTest, EachSwitchDrawsItsShapes) {
    WorldModel world;
    auto creep = std::make_shared<CreepEntity>(MonsterArchetype::Simple, 0, nullptr);
    creep->X = 0.5f;
    creep->Y = 0.5f;
    creep->WidthDp = creep->HeightDp = 40.f;
    // Same kind as the living creep but destroyed: with two creeps in the world, the expected
    // count of 1 proves that this one is skipped.
    auto gone = std::make_shared<CreepEntity>(MonsterArchetype::Simple, 0, nullptr);
    gone->IsDestroyed = true;
    world.Creeps = {creep, gone};
    auto building = std::make_shared<BuildingObstacleEntity>("h_house_1", 40.f, 40.f, false, 0, 1);
    world.Buildings = {building};
    NavGridManager grid;
    grid.AllocateGrid();
    ASSERT_GT(grid.CellCount(), 3);
    // AllCells gives read-only access, so the cast lets the test block chosen cells by hand,
    // without having to work them out from buildings.
    auto& cells = const_cast<std::vector<NavCell>&>(grid.AllCells());
    cells[0].IsFree = false;
    // Cell 1 is both blocked and destroyable, yet the table expects one box of each colour: it
    // must be drawn in the destroyable colour only, or the blocked count would be 2.
    cells[1].IsFree = false;
    cells[1].CanBeHolderDestroyed = true;

    const engine::Color creepGreen(0.f, 1.f, 0.f, 1.f), buildingBlue(0.f, 0.f, 1.f, 1.f);
    const engine::Color blocked(1.f, 0.1f, 0.1f, 0.35f), destroyable(1.f, 0.65f, 0.f, 0.35f);
    // The flag points at the static switch to turn on; null stands for the row where all of them
    // stay off.
    struct Case {
        const char* name;
        bool* flag;
        int creepBoxes, buildingBoxes, blockedCells, destroyableCells;
    };
    using F = GameConfig::DebugFlags;
    const Case cases[] = {
        {"none", nullptr, 0, 0, 0, 0},
        {"creep border", &F::ShowCreepBorder, 1, 0, 0, 0},
        {"building border", &F::ShowBuildingBorder, 0, 1, 0, 0},
        {"real size", &F::ShowRealSize, 1, 1, 0, 0},
        {"move square", &F::ShowMoveSquare, 0, 0, 1, 1},
    };
    // Every row starts with all switches off and an empty Shapes, so counts do not carry over from
    // the row before.
    for (const Case& c : cases) {
        F::ResetAll();
        if (c.flag != nullptr) *c.flag = true;
        EXPECT_EQ(CombatDebugOverlays::AnyShapeSwitchOn(), c.flag != nullptr) << c.name;
        Shapes shapes;
        CombatDebugOverlays::CollectShapes(world, &grid, shapes.Sink());
        EXPECT_EQ(shapes.Count(creepGreen), c.creepBoxes) << c.name;
        EXPECT_EQ(shapes.Count(buildingBlue), c.buildingBoxes) << c.name;
        EXPECT_EQ(shapes.Count(blocked), c.blockedCells) << c.name;
        EXPECT_EQ(shapes.Count(destroyable), c.destroyableCells) << c.name;
    }
    // A blocked cell is drawn at nine tenths of its size around its centre.
    F::ResetAll();
    F::ShowMoveSquare = true;
    Shapes shapes;
    CombatDebugOverlays::CollectShapes(world, &grid, shapes.Sink());
    ASSERT_FALSE(shapes.boxes.empty());
    // Cell 0 is the first blocked cell, so its box is expected first. The rectangle's x and y are
    // a corner, hence the half width and height added to reach the centre: for a cell 10 wide the
    // box would be 9 wide and start 4.5 before the centre.
    const engine::Rect box = shapes.boxes.front().first;
    EXPECT_NEAR(box.width, 0.9f * grid.SquareSizePx, 1e-4f);
    EXPECT_NEAR(box.x + 0.5f * box.width, cells[0].CenterPxX, 1e-4f);
    EXPECT_NEAR(box.y + 0.5f * box.height, cells[0].CenterPxY, 1e-4f);
}

class CombatDebugOverlaysTest : public CombatDriverFixture {
protected:
    // The static switches are put back before the base class shuts the engine down, so the next
    // test starts without debug drawing.
    void TearDown() override {
        MuzzleCalibration::DebugDraw = false;
        MuzzleCalibration::ClearDebugRecords();
        GameConfig::DebugFlags::ResetAll();
        CombatDriverFixture::TearDown();
    }
};

// While the muzzle debug drawing is on, each record shows a diamond, a 90-pixel ray and, with a
// target, a link to it; switched off at run time, every line is gone the next frame.
TEST_F(CombatDebugOverlaysTest, ShotRecordsAreDrawnWhileTheirDebugDrawingIsOn) {
    CombatSceneController* driver = MakeDriver();
    Step(2);
    CombatDebugOverlays& overlays = driver->DebugOverlays();
    EXPECT_FALSE(overlays.HasMuzzleDebugLines());  // made on first need only

    MuzzleCalibration::DebugDraw = true;
    // Earlier records are dropped so that the two made next come first, which the line indices
    // further down depend on.
    MuzzleCalibration::ClearDebugRecords();
    MuzzleCalibration::RecordShot("Test", {100.f, 200.f}, 90.f, engine::Color(1.f, 0.f, 0.f, 1.f));
    MuzzleCalibration::RecordShot("Aimed", {300.f, 100.f}, 0.f, engine::Color(0.f, 1.f, 0.f, 1.f),
                                  engine::Vec2(300.f, 500.f));
    const size_t records = MuzzleCalibration::ActiveDebugRecords().size();
    ASSERT_GE(records, 2u);
    Step(1);
    // The battle's own launches may have added records; each has a diamond and a ray at least.
    EXPECT_GE(overlays.VisibleMuzzleDebugLineCount(), 5);
    // Lines are numbered through the records in order: the first record has no target and takes 0
    // for its diamond and 1 for its ray, the second takes 2, 3 and 4 for diamond, ray and link.
    // That also makes the minimum of five above.
    engine::LineRenderer* diamond = overlays.GetOrCreateMuzzleDebugLine(0);
    engine::LineRenderer* ray = overlays.GetOrCreateMuzzleDebugLine(1);
    engine::LineRenderer* link = overlays.GetOrCreateMuzzleDebugLine(4);
    ASSERT_NE(diamond, nullptr);
    EXPECT_EQ(diamond->GetGameObject()->Name(), "MuzzleDebugRay_0");
    EXPECT_EQ(diamond->GetGameObject()->Parent(), driver->worldOverlayRoot.Get());
    EXPECT_EQ(diamond->sortingLayerName(), "WorldOverlay");
    EXPECT_EQ(diamond->sortingOrder, 95);
    // Four corners and a fifth point that repeats the first to close the outline; the first lies
    // 4.5 above the muzzle, at 200 + 4.5.
    ASSERT_EQ(diamond->positionCount(), 5);
    EXPECT_EQ(diamond->positions[0], engine::Vec3(100.f, 204.5f, 0.f));
    EXPECT_EQ(diamond->positions[4], diamond->positions[0]);
    ASSERT_EQ(ray->positionCount(), 2);
    // An angle of 90 degrees points straight up, so the ray ends at 200 + 90 = 290.
    EXPECT_NEAR(ray->positions[1].y, 290.f, 1e-3f);
    EXPECT_EQ(ray->endColor, engine::Color(1.f, 0.f, 0.f, 1.f));
    ASSERT_EQ(link->positionCount(), 2);
    EXPECT_EQ(link->positions[1], engine::Vec3(300.f, 500.f, 0.f));
    EXPECT_FLOAT_EQ(link->startWidth, 1.6f);

    MuzzleCalibration::DebugDraw = false;
    Step(1);
    EXPECT_EQ(overlays.VisibleMuzzleDebugLineCount(), 0);
    EXPECT_TRUE(overlays.HasMuzzleDebugLines());  // kept, only hidden
}

// The developer switches' shapes follow the field every frame while one is on.
TEST_F(CombatDebugOverlaysTest, TheDeveloperSwitchesShowHitBoxesOverTheField) {
    CombatSceneController* driver = MakeDriver();
    Step(2);
    CombatDebugOverlays& overlays = driver->DebugOverlays();
    EXPECT_EQ(overlays.VisibleShapeLineCount(), 0);
    GameConfig::DebugFlags::ShowBuildingBorder = true;
    Step(1);
    int living = 0;
    // Empty and destroyed entries are left out of the count, as they get no outline; each
    // remaining building is one line, so the two numbers must match exactly.
    for (const auto& b : driver->World()->Buildings) living += b && !b->IsDestroyed;
    ASSERT_GT(living, 0);
    EXPECT_EQ(overlays.VisibleShapeLineCount(), living);
    GameConfig::DebugFlags::ResetAll();
    Step(1);
    EXPECT_EQ(overlays.VisibleShapeLineCount(), 0);
}

}  // namespace
}  // namespace gv::test
