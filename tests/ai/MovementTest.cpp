/*
 * Drives the movement components by hand, one OnUpdatePhysics call per tick, and reads the
 * position they leave on a model. The simple movers get a null world, while the attack test
 * supplies a world, a grid and a path finder. X and Y are fractions of a 480 by 800 field, so
 * expected distances are worked out in pixels. The wandering test shares one global random
 * sequence with the component: it seeds, makes the draws itself, seeds again and lets the
 * component draw, which makes the number and order of draws part of the result.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "../support/BattleTestSupport.h"
#include "ai/MageShootMovable3DComponent.h"
#include "ai/Movable3DComponent.h"
#include "ai/MovableComponent.h"
#include "ai/TargetMovableComponent.h"

namespace gv::test {
namespace {

class MovementTest : public BattleTest {};

TEST_F(MovementTest, StraightStepScalesYByViewRatio) {
    struct Case {
        float speed, angle, dxPx, dyPx;
    };
    // Speed is a fraction of the width per tick: 0.001 * 480 = 0.48 px. Along Y the step shrinks
    // by 480 / 800 to 0.0006, and 0.0006 * 800 is again 0.48 px.
    const Case cases[] = {
        {0.f, 0.f, 0.f, 0.f},
        {0.001f, 0.f, 0.48f, 0.f},
        {0.001f, 90.f, 0.f, 0.48f},  // same pixel speed along Y
        {0.001f, 180.f, -0.48f, 0.f},
        {0.001f, -90.f, 0.f, -0.48f},
    };
    for (const auto& c : cases) {
        BaseModel m;
        m.X = m.Y = 0.5f;
        MovableComponent mover(c.speed, c.angle, true);
        mover.OnUpdatePhysics(&m, nullptr);
        EXPECT_NEAR((m.X - 0.5f) * 480.f, c.dxPx, 1e-4f) << c.angle;
        EXPECT_NEAR((m.Y - 0.5f) * 800.f, c.dyPx, 1e-4f) << c.angle;
    }
    // With the last argument false the ratio is left out, so the Y velocity stays 0.001 instead of
    // 0.0006.
    MovableComponent raw(0.001f, 90.f, false);
    EXPECT_FLOAT_EQ(raw.VelocityY(), 0.001f);
    MovableComponent aim;
    // An angle taken from the raw fractions would be about 31 degrees, so this fails if the view
    // ratio is ignored.
    aim.AimAtNormalized(0.f, 0.f, 0.1f, 0.06f, 0.002f);  // 48 px right, 48 px up: 45 degrees on screen
    EXPECT_NEAR(aim.AngleDeg, 45.f, 1e-3f);
}

TEST_F(MovementTest, TargetMoverArrivesOnceWithinOneStep) {
    BaseModel m;
    m.X = 0.5f;
    m.Y = 0.5f;
    TargetMovableComponent t(0.01f, 0.505f, 0.5f);  // 2.4 px away, step 4.8 px
    int arrivals = 0;
    t.OnArrived = [&](BaseModel*, WorldModel*) { ++arrivals; };
    t.OnUpdatePhysics(&m, nullptr);
    // The second update starts on the target and must not raise the callback again.
    t.OnUpdatePhysics(&m, nullptr);
    EXPECT_EQ(arrivals, 1);
    // Exact equality holds because the mover is put on the target itself; a full step would have
    // carried it to 0.51.
    EXPECT_EQ(m.X, 0.505f);
    EXPECT_TRUE(t.HasArrived);
}

TEST_F(MovementTest, FreeStepLandsAtZeroHeight) {
    BaseModel m;
    m.Z = 0.05f;
    Movable3DComponent mover(0.01f, 0.01f, 0.02f, true, true, 2.f);
    int landed = 0;
    mover.OnLanded = [&](BaseModel*, WorldModel*) { ++landed; };
    // The loop runs on well past the landing, so it also shows that the callback is not repeated
    // and that the height stays at exactly zero.
    for (int i = 0; i < 100; ++i) mover.OnUpdatePhysics(&m, nullptr);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(m.Z, 0.f);
}

TEST_F(MovementTest, BallisticArc) {
    BaseModel m;
    m.X = 0.2f;
    m.Y = 0.5f;
    MageShootMovable3DComponent arc(0.2f, 0.5f, 0.7f, 0.5f, true);
    // The arc lives on the stack, so the shared pointer gets a deleter that does nothing; the
    // default one would delete a stack object when the model lets go of its component.
    m.AddComponent(std::shared_ptr<MageShootMovable3DComponent>(&arc, [](auto*) {}));
    int landedOn = 0;
    float peak = 0.f;
    arc.OnLanded = [&](BaseModel*, WorldModel*) {};
    // The cap ends the loop even if the arc never lands; landedOn then stays 0 and the check for
    // tick 50 fails.
    for (int tick = 1; tick <= 80 && !arc.HasLanded; ++tick) {
        arc.OnUpdatePhysics(&m, nullptr);
        peak = std::max(peak, arc.Height);
        if (arc.Height > 0.f) {
            EXPECT_EQ(m.XProjection, m.X);  // vertical-only projection
            // The model grows as it nears a viewpoint at height 2: at the peak of about 0.217 the
            // factor is 2 / 1.783, or about 1.12.
            EXPECT_FLOAT_EQ(m.SizeMultiplier, 2.f / (2.f - arc.Height));
        }
        if (arc.HasLanded) landedOn = tick;
    }
    EXPECT_NEAR(landedOn, 50, 1);
    EXPECT_NEAR(peak, 0.217f, 0.005f);
    EXPECT_NEAR(m.X, 0.7f, 0.01f);
    EXPECT_TRUE(m.UsesCustomProjection);

    BaseModel still;
    // Start and target coincide, so there is no distance to cover, and the first update must
    // already count as landed.
    MageShootMovable3DComponent zero(0.4f, 0.4f, 0.4f, 0.4f, false);
    zero.OnUpdatePhysics(&still, nullptr);
    EXPECT_TRUE(zero.HasLanded);
}

}  // namespace
}  // namespace gv::test

#include "ai/MonsterKinds.h"
#include "ai/NavGridManager.h"
#include "ai/PathfinderGBFS.h"
#include "ai/RandomMovableComponent.h"
#include "core/MathUtils.h"

namespace gv::test {
namespace {

TEST_F(MovementTest, WanderingMageWithoutFreeCellsStillGetsADestination) {
    WorldModel world;
    NavGridManager grid;
    // The building is far larger than the field, so the bake leaves no free cell.
    auto giant = MakeProbe(0.5f, 0.5f, 2000.f);
    giant->IsActiveForPathFind = true;
    world.Buildings.push_back(giant);
    grid.BakeGrid(&world);
    RandomMovableComponent wander(0.0006f, 0.7f, 1.0f, &grid, nullptr);
    // Eight candidates are tried and refused; the ninth draw is taken as it is.
    MathUtils::SetRandomSeed(11);
    float x = 0.f, y = 0.f;
    // Only the last pair survives the loop. X is drawn before Y, the order the component has to
    // follow for the values to match.
    for (int i = 0; i < 9; ++i) {
        x = MathUtils::RandomRange(0.05f, 0.95f);
        y = MathUtils::RandomRange(0.7f, 1.0f);
    }
    // This is the nineteenth draw. If the component used more or fewer than 9 * 2 values, the draw
    // after it would differ from this one.
    const float nextX = MathUtils::RandomRange(0.05f, 0.95f);
    MathUtils::SetRandomSeed(11);
    wander.PickNewDestination();
    EXPECT_TRUE(wander.HasDestination());
    EXPECT_FLOAT_EQ(wander.DestX(), x);
    EXPECT_FLOAT_EQ(wander.DestY(), y);
    EXPECT_FLOAT_EQ(MathUtils::RandomRange(0.05f, 0.95f), nextX) << "exactly eighteen draws";

    // With a free cell the first candidate snaps to that cell's centre.
    NavGridManager open;
    WorldModel empty;
    open.BakeGrid(&empty);
    RandomMovableComponent free(0.0006f, 0.7f, 1.0f, &open, nullptr);
    MathUtils::SetRandomSeed(11);
    const float firstX = MathUtils::RandomRange(0.05f, 0.95f);
    const float firstY = MathUtils::RandomRange(0.7f, 1.0f);
    MathUtils::SetRandomSeed(11);
    free.PickNewDestination();
    const NavCell* cell = open.GetCellAtNorm(firstX, firstY);
    ASSERT_NE(cell, nullptr);
    EXPECT_FLOAT_EQ(free.DestX(), cell->CenterNormX);
    EXPECT_FLOAT_EQ(free.DestY(), cell->CenterNormY);
}

TEST_F(MovementTest, AttackingCreepsAreNotMoved) {
    WorldModel world;
    NavGridManager grid;
    PathfinderGBFS finder(&grid);
    auto house = MakeProbe(0.5f, 0.1f, 40.f);
    house->Hp = 30.f;
    world.TargetHouses.push_back(house);
    auto walker = std::make_shared<SimpleMonsterEntity>(0, nullptr, &grid, &finder);
    auto mage = std::make_shared<MageMonsterEntity>(0, nullptr, &grid, &finder);
    // Each creep is moved through whatever mover its own class installed, so the walker and the
    // mage are both covered by one loop.
    for (auto* c : {static_cast<CreepEntity*>(walker.get()), static_cast<CreepEntity*>(mage.get())}) {
        c->X = 0.3f;
        c->Y = 0.8f;
        c->IsAttacking = true;
        c->GetComponent<MovableComponent>()->OnUpdatePhysics(c, &world);
        EXPECT_EQ(c->X, 0.3f);
        EXPECT_EQ(c->Y, 0.8f);
        c->IsAttacking = false;
        // Movement after the flag is cleared proves that the flag held the creep still, not a
        // missing path or mover. Either axis may change, since the direction is not what is
        // tested.
        for (int i = 0; i < 5; ++i) c->GetComponent<MovableComponent>()->OnUpdatePhysics(c, &world);
        EXPECT_TRUE(c->X != 0.3f || c->Y != 0.8f);
    }
}

}  // namespace
}  // namespace gv::test
