// Draws a battle with a channelled second spell on an offscreen window: a fire stream leaving the
// sling pocket, then a Death channel beaming to two liches. The pictures go beside the test
// binary ("battle_channel_<name>.png"); each must differ clearly from the battle before it where
// the stream or the beams are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CombatDriverFixture.h"
#include "ai/LichEntity.h"
#include "combat_view/CombatMagicFieldVisuals.h"
#include "combat_view/SpiritOverdriveBeams.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Screenshot.h"
#include "vfx/NapalmVFX.h"

namespace gv::test {
namespace {

// One world unit is one pixel at this size, so particle and beam positions index the frame
// directly. Both count y from the bottom.
constexpr int kWidth = 480;
constexpr int kHeight = 800;

class ChannelRenderTest : public CombatDriverFixture {
protected:
    // Set in the constructor because gtest runs it before SetUp, so the fixture sees the flag from
    // the start.
    ChannelRenderTest() { drawOnWindow = true; }

    // The last drawn frame (bottom row first).
    std::vector<uint8_t> Frame() const {
        // Reads the window itself, whichever render target was bound last.
        engine::RenderTarget::BindDefault();
        return engine::ReadFramebufferPixels(0, 0, kWidth, kHeight);
    }

    // The folder comes from the running binary's link under /proc; if that cannot be read, the
    // current directory is used.
    static std::string OutputPath(const std::string& name) {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        const auto dir = ec ? std::filesystem::current_path() : exe.parent_path();
        return (dir / ("battle_channel_" + name + ".png")).string();
    }

    static void Save(const std::string& name, const std::vector<uint8_t>& pixels) {
        const std::string path = OutputPath(name);
        // A failed ASSERT leaves only this helper, so the test goes on and can still report its
        // pixel checks.
        ASSERT_TRUE(engine::Screenshot::SavePNG(path, pixels, kWidth, kHeight));
        std::printf("channel picture: %s\n", path.c_str());
    }

    // Mean channel change over the pixels within `radius` of the world points.
    static double ChangeAround(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                               const std::vector<engine::Vec2>& points, int radius) {
        // The area is a square: radius 6 covers 13 * 13 = 169 pixels a point, and overlapping
        // squares count a pixel again. Red, green and blue differences are added, not averaged, so
        // the result runs from 0 to 765 and a limit of 12 means about 4 per colour.
        double sum = 0.0;
        int n = 0;
        for (const engine::Vec2& p : points) {
            for (int y = static_cast<int>(p.y) - radius; y <= static_cast<int>(p.y) + radius; ++y) {
                for (int x = static_cast<int>(p.x) - radius; x <= static_cast<int>(p.x) + radius; ++x) {
                    // Pixels off the screen are left out of the count too, so they do not thin the
                    // mean.
                    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
                    const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
                    for (int c = 0; c < 3; ++c) sum += std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c]));
                    ++n;
                }
            }
        }
        // With no points the change is 0, which fails the caller's limit instead of dividing by
        // zero.
        return n > 0 ? sum / n : 0.0;
    }

    // Keeps the channel running for `frames` frames at the same aim.
    void HoldChannel(CombatSceneController* driver, float angleDeg, float intensity, int frames) {
        for (int f = 0; f < frames; ++f) {
            WorldModel* world = driver->World();
            // Mana is refilled before each request, so the channel's cost cannot end it during a
            // long hold.
            world->ManaController->RestoreMana(world->ManaController->MaxMana());
            ASSERT_TRUE(driver->Session()->Spells->TryStartOrUpdateSpell2(0.5f, 0.1f, angleDeg, intensity, world));
            Step(1);
        }
    }
};

TEST_F(ChannelRenderTest, AFireStreamAndADeathChannelsBeamsInABattle) {
    LearnEverySchool();
    CombatSceneController* driver = MakeDriver([](CombatSceneController& d) { d.fallbackLevelId = "h_2"; });
    Step(30);
    ASSERT_TRUE(driver->IsInitialized());
    SpellCastManager& spells = *driver->Session()->Spells;
    const std::vector<uint8_t> before = Frame();
    Save("none", before);

    // Fire, aimed up and to the right.
    HoldChannel(driver, 65.f, 8.f, 40);
    const NapalmVFX* stream = driver->MagicField().ActiveStream();
    ASSERT_NE(stream, nullptr);
    std::vector<engine::Vec2> streamPoints;
    // Every fourth live particle is enough of a sample. No frame is stepped between reading the
    // positions and reading the pixels, so the two belong together.
    for (int i = 0; i < stream->ActiveParticleCount(); i += 4)
        streamPoints.push_back({stream->LiveParticle(i).X, stream->LiveParticle(i).Y});
    const std::vector<uint8_t> fire = Frame();
    Save("fire", fire);
    EXPECT_GT(ChangeAround(before, fire, streamPoints, 6), 12.0) << "the fire stream is not drawn";
    spells.StopSpell2(driver->World());
    // Waits past the longest particle life, so no leftover fire gets into the pictures compared
    // for Death.
    Step(NapalmVFX::MaxLifetimeTicks + 5);

    // Death, with two liches on the field.
    WorldModel& world = *driver->World();
    const PassiveSkillCalculator* calc = driver->Session()->Calculator.get();
    for (const engine::Vec2 at : {engine::Vec2(0.25f, 0.45f), engine::Vec2(0.72f, 0.55f)})
        world.InsertDirect(world.Summoners, std::make_shared<LichEntity>(LichTier::Normal, at.x, at.y, calc));
    Step(2);
    // A new reference with the liches already standing; against the first picture, their own
    // sprites would count as change.
    const std::vector<uint8_t> liches = Frame();
    ASSERT_TRUE(spells.TrySetSchool(MagicSchool::Death, driver->World()));
    HoldChannel(driver, 90.f, 6.f, 20);
    const SpiritOverdriveBeams& beams = driver->MagicField().OverdriveBeams();
    // Fatal on purpose, since both beams are dereferenced below.
    ASSERT_EQ(beams.VisibleCount(), 2);
    std::vector<engine::Vec2> beamPoints;
    // Two points at each end are skipped, so the sample covers only the beam's middle. Radius 1
    // keeps to the thin line, as a wider square would dilute the change with background.
    for (int32_t b = 0; b < 2; ++b)
        for (int i = 2; i < SpiritOverdriveBeams::PointCount - 2; ++i)
            beamPoints.push_back({beams.Beam(b)->positions[static_cast<size_t>(i)].x,
                                  beams.Beam(b)->positions[static_cast<size_t>(i)].y});
    const std::vector<uint8_t> death = Frame();
    Save("death", death);
    EXPECT_GT(ChangeAround(liches, death, beamPoints, 1), 12.0) << "the Death beams are not drawn";
    spells.StopSpell2(driver->World());
    Step(1);
    // The reference points into the driver, so this check has to come before the driver is
    // destroyed.
    EXPECT_EQ(beams.VisibleCount(), 0);
    engine::Destroy(driver->GetGameObject());
    Step(1);
}

}  // namespace
}  // namespace gv::test
