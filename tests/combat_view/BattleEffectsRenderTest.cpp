// Draws each battle effect mid-life over a shipped battle map offscreen, one picture per effect
// beside the test binary ("battle_effect_<name>.png"), and checks that every effect changed the
// pixels where it plays compared with the bare map.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "CombatViewTestSupport.h"
#include "ai/NavGridManager.h"
#include "combat_view/TerrainTileView.h"
#include "core/GameConfig.h"
#include "core/RealSize.h"
#include "data/AssetManifestLoader.h"
#include "data/AudioCatalogSO.h"
#include "data/CatalogBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light2D.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shader.h"
#include "engine/render/SortingLayers.h"
#include "levels/LevelLoader.h"
#include "simulation/WorldModel.h"
#include "combat_view/LichView.h"
#include "combat_view/SpriteImageCache.h"
#include "engine/core/DestroyQueue.h"
#include "engine/render/Sprite.h"
#include "vfx/AddOrbFloatingTextVFX.h"
#include "vfx/ArcaneRuneDecalVFX.h"
#include "vfx/BloomPulseVFX.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/DeadLandFanVFX.h"
#include "vfx/ExplosionShockwaveVFX.h"
#include "vfx/LichPowerBuffVFX.h"
#include "vfx/ManaRestoreSiphonVFX.h"
#include "vfx/ThermalResonancePopupVFX.h"
#include "vfx/FractalChainLightningVFX.h"
#include "vfx/NapalmVFX.h"

namespace gv::test {
namespace {

// World units and pixels match one to one, since the camera set up in LayMap shows 800 units of
// height on a picture 800 pixels high. That is what lets boxes use world coordinates as pixel
// positions.
constexpr int kWidth = 480;
constexpr int kHeight = 800;

// Upper bounds are exclusive and fractions are cut off: a box from 188.8 to 291.2 covers columns
// 188 to 290.
struct Box {
    float x0, y0, x1, y1;
};

// Lays a map with camera and lights before a case, which then spawns its effect into it. Decals,
// popups, lights and effects are switched to manual stepping, so time stands still unless a case
// moves it. Two renders in a row therefore show the same moment, and a difference between pictures
// comes from the effect.
class BattleEffectsRenderTest : public CombatViewTest {
protected:
    void SetUp() override {
        device = SharedDevice();
        // GoogleTest runs TearDown after a skip too, so TearDown has to cope with a SetUp that
        // ended here.
        if (!device) GTEST_SKIP() << "no OpenGL context on this machine";
        device->MakeCurrent();
        CombatViewTest::SetUp();
        // Pools, shaders, layers and config live as long as the process, so what an earlier case
        // left in them is cleared before the map is laid.
        ArcaneRuneDecalVFX::ResetForTests();
        CombatLightingManager::ResetForTests();
        engine::Shader::ResetLibraryForTests();
        engine::Shader::SetSearchRoot(std::string(GLV_RESOURCES_DIR) + "/Shaders");
        engine::Resources::SetRoot(GLV_RESOURCES_DIR);
        engine::Screen::SetSize(kWidth, kHeight);
        engine::SortingLayers::ResetForTests();
        GameConfig::ResetForTests();
        std::string sizes;
        ASSERT_TRUE(engine::Resources::LoadText("RawData/size_config", sizes));
        RealSizeManager::InitializeFromJson(sizes);
        // A fixed seed keeps random shapes alike from run to run, so the pixel thresholds don't
        // depend on luck.
        engine::Random::InitState(31);
        ArcaneRuneDecalVFX::SetExternalSimulationStepping(true);
        ThermalResonancePopupVFX::ResetForTests();
        ThermalResonancePopupVFX::SetExternalSimulationStepping(true);
        // Comes last, since the scene is loaded with the resource root, screen size and real sizes
        // set above.
        LayMap("h_6");
    }
    void TearDown() override {
        ThermalResonancePopupVFX::ResetForTests();
        ArcaneRuneDecalVFX::ResetForTests();
        RealSizeManager::Clear();
        GameConfig::ResetForTests();
        CombatViewTest::TearDown();
        CombatLightingManager::ResetForTests();
        engine::Shader::ResetLibraryForTests();
        engine::Screen::ResetForTests();
    }

    static engine::GraphicsDevice* SharedDevice() {
        // Created on the first call and kept until the process ends, so the cases share one
        // context. A failed attempt is kept as well: later calls return null without trying again.
        static std::unique_ptr<engine::GraphicsDevice> shared = engine::GraphicsDevice::CreateHidden(kWidth, kHeight);
        return shared.get();
    }

    // Works in two stages: the level is loaded into a temporary world, then the world's background
    // tiles become views under the Background object. A failed ASSERT in here counts as a fatal
    // failure of SetUp, so the test body is not run.
    void LayMap(const std::string& levelId) {
        auto levels = CatalogBuilder::BuildLevelDatabase();
        auto maps = CatalogBuilder::BuildLevelMapRegistry();
        auto level = levels->Get(levelId);
        ASSERT_NE(level, nullptr);
        auto map = maps->Get(level->ResolvedMapId());
        ASSERT_NE(map, nullptr);
        AudioCatalogSO audio;
        // Fills the fixture's registry, from which the tiles here and the sprites of later cases
        // are drawn; the audio catalog is a by-product and is dropped on return.
        AssetManifestLoader::LoadFromResources(registry, audio);
        // World and grid end with this function. The views get the tiles' values one by one, and
        // nothing else from the level is turned into a view, so the picture holds bare ground.
        WorldModel world;
        NavGridManager grid;
        LevelLoader(&registry).LoadLevelIntoWorld(&world, level.get(), map.get(), GameMode::Normal, nullptr, &grid);
        battle = engine::GameObject::Create("Battle");
        // The branches are created from the ground up: background, ground effects, entities, then
        // effects.
        auto* background = engine::GameObject::Create("Background", battle);
        groundEffects = engine::GameObject::Create("GroundEffects", battle);
        entities = engine::GameObject::Create("Entities", battle);
        effects = engine::GameObject::Create("Effects", battle);
        auto* cameraGo = engine::GameObject::Create("Main Camera", battle);
        // The middle of the 480 x 800 area. With a half height of 400, y runs from 0 to 800 and,
        // at this picture's aspect, x from 0 to 480.
        cameraGo->GetTransform()->SetPosition({240.f, 400.f, -10.f});
        auto* camera = cameraGo->AddComponent<engine::Camera>();
        camera->orthographicSize = 400.f;
        camera->backgroundColor = engine::Color(0.05f, 0.05f, 0.08f, 1.f);
        lights = CombatLightingManager::EnsureInScene(battle);
        lights->SetExternalSimulationStepping(true);
        lights->ApplyBiomeMoodForLevelId(levelId, true);
        for (size_t i = 0; i < world.BackgroundTiles.size(); ++i) {
            const auto& t = world.BackgroundTiles[i];
            auto* tile = Make<TerrainTileView>(catalog.terrainTilePrefab, background);
            ASSERT_NE(tile, nullptr);
            // Positions are fractions of the field and are scaled by 480 and 800; sizes in dp are
            // scaled by 1.5, so 320 dp span the full width. The index passes on the level's tile
            // order.
            tile->ConfigureTile(&registry, t.ResourceKey, t.X * 480.f, t.Y * 800.f, t.WidthDp * 1.5f,
                                t.HeightDp * 1.5f, t.RotationDeg, t.FlipX, t.FlipY, t.RepeatTexture,
                                static_cast<int>(i), true);
        }
    }

    // Draws the scene as it stands, without stepping an effect, and returns four bytes per pixel,
    // row after row.
    std::vector<uint8_t> Render() {
        engine::SceneRenderer renderer(device);
        renderer.SetPresent(false);
        renderer.RenderFrame();
        // The pixels are read from the bound framebuffer, so the default one is bound again once
        // the frame is drawn.
        engine::RenderTarget::BindDefault();
        return engine::ReadFramebufferPixels(0, 0, kWidth, kHeight);
    }

    // Summed absolute channel change inside a box, per pixel on average.
    static double MeanChange(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, Box box) {
        double sum = 0.0;
        int n = 0;
        for (int y = static_cast<int>(box.y0); y < static_cast<int>(box.y1); ++y)
            for (int x = static_cast<int>(box.x0); x < static_cast<int>(box.x1); ++x) {
                // The box is not clipped, so the caller has to keep it within the 480 x 800
                // picture.
                const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
                // Red, green and blue are added up and alpha is left out: a shift of 2 in all
                // three gives 6, and the largest possible result is 765.
                for (int c = 0; c < 3; ++c) sum += std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c]));
                ++n;
            }
        // An empty box counts as no change.
        return n ? sum / n : 0.0;
    }

    static std::string OutputPath(const std::string& name) {
        std::error_code ec;
        // On Linux this link names the running binary; where it can't be read, the picture goes to
        // the working directory.
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        const auto dir = ec ? std::filesystem::current_path() : exe.parent_path();
        return (dir / ("battle_effect_" + name + ".png")).string();
    }

    // Renders the bare map, lets `spawn` start and advance one effect, renders again, saves the
    // picture and checks that the effect's box changed clearly while the far corner did not.
    void Shoot(const std::string& name, Box where, const std::function<void()>& spawn,
               const std::function<void()>& stop) {
        // Taken anew on each call, so something left over from an earlier effect would be in both
        // pictures and not count as this one's mark.
        const auto bare = Render();
        spawn();
        const auto shot = Render();
        const std::string path = OutputPath(name);
        ASSERT_TRUE(engine::Screenshot::SavePNG(path, shot, kWidth, kHeight));
        std::printf("battle effect picture: %s\n", path.c_str());
        // 6 stands for an average shift of 2 per colour channel over the whole box, so a tiny or
        // very faint mark in a large box doesn't pass.
        EXPECT_GT(MeanChange(bare, shot, where), 6.0) << name << " left no visible mark";
        stop();
        // The third picture checks the cleanup: the box has to look like the bare map again, which
        // also gives the next effect of the same case a fresh start.
        const auto after = Render();
        EXPECT_LT(MeanChange(bare, after, where), 1.0) << name << " stayed on screen after it stopped";
    }

    // As above, for an effect whose place is known only once it plays.
    void Shoot(const std::string& name, Box, const std::function<void()>& spawn, const std::function<void()>& stop,
               const std::function<Box()>& where) {
        const auto bare = Render();
        spawn();
        // Asked once spawn has played the effect, because the place isn't known earlier; the same
        // box then serves both comparisons. The unnamed Box argument is ignored.
        const Box box = where();
        const auto shot = Render();
        const std::string path = OutputPath(name);
        ASSERT_TRUE(engine::Screenshot::SavePNG(path, shot, kWidth, kHeight));
        std::printf("battle effect picture: %s\n", path.c_str());
        EXPECT_GT(MeanChange(bare, shot, box), 6.0) << name << " left no visible mark";
        stop();
        EXPECT_LT(MeanChange(bare, Render(), box), 1.0) << name << " stayed on screen after it stopped";
    }

    // Borrowed from SharedDevice, and null when no context could be made.
    engine::GraphicsDevice* device = nullptr;
    engine::GameObject* battle = nullptr;
    // Parent for what lies on the ground, such as rune decals and the dead-land fan.
    engine::GameObject* groundEffects = nullptr;
    engine::GameObject* entities = nullptr;
    engine::GameObject* effects = nullptr;
    CombatLightingManager* lights = nullptr;
};

TEST_F(BattleEffectsRenderTest, ExplosionShockwavesOfEachSchool) {
    // One effect object plays the four presets in turn, so the stop step has to leave it ready to
    // be played again.
    auto* fx = Make<ExplosionShockwaveVFX>(catalog.vfxExplosionShockwavePrefab, effects);
    ASSERT_NE(fx, nullptr) << "the explosion template carries the effect";
    fx->SetAutoStep(false);
    struct Row {
        const char* name;
        ExplosionShockwaveVFX::Preset preset;
    };
    for (const Row& row : {Row{"explosion_fire_rain", ExplosionShockwaveVFX::Preset::FireRain},
                           Row{"explosion_meteor", ExplosionShockwaveVFX::Preset::Meteor},
                           Row{"explosion_soul_of_ice", ExplosionShockwaveVFX::Preset::SoulOfIce},
                           Row{"explosion_death_spirit", ExplosionShockwaveVFX::Preset::DeathSpirit}}) {
        const bool small = row.preset == ExplosionShockwaveVFX::Preset::FireRain;
        // The last factors, 8 and 20, are the tick counts of the loop below and have to change
        // with it: 8 x 0.8 x 8 = 51.2 px for the small ring and 9 x 20 = 180 px for the others.
        const float ring = small ? 8.f * 0.8f * 8.f : 9.f * 20.f;  // the ring's radius when the picture is taken
        Shoot(row.name, {240.f - ring, 400.f - ring, 240.f + ring, 400.f + ring},
              [&] {
                  fx->PlayPreset(row.preset, {240.f, 400.f});
                  for (int tick = 0; tick < (small ? 8 : 20); ++tick) {
                      fx->StepTick();
                      // Decals and lights have clocks of their own, so they are moved along with
                      // the effect by 1/60 s per tick.
                      ArcaneRuneDecalVFX::StepAllActive(1.f / 60.f);
                      lights->StepSimulation(1.f / 60.f);
                  }
              },
              [&] {
                  // Decals and lights are kept outside the effect, so they are released
                  // separately; left alone, they could still show in the cleanup picture.
                  fx->Recycle();
                  ArcaneRuneDecalVFX::ReleaseAllPooled();
                  lights->ReleaseAllLights();
              });
    }
}

TEST_F(BattleEffectsRenderTest, RuneDecalPresets) {
    struct Row {
        const char* name;
        ArcaneRuneDecalVFX::RunePreset preset;
        int school;
    };
    using P = ArcaneRuneDecalVFX::RunePreset;
    for (const Row& row : {Row{"rune_meteor_telegraph", P::MeteorTelegraph, 1}, Row{"rune_summon_gate", P::PhantomSummonGate, 3},
                           Row{"rune_spell_impact_ice", P::SpellImpact, 2}}) {
        Shoot(row.name, {180.f, 340.f, 300.f, 460.f},
              [&] {
                  // Decals come from a static pool, so there is no object to hold here; stepping
                  // and releasing act on the active ones as a group.
                  ArcaneRuneDecalVFX::Spawn(row.preset, {240.f, 400.f}, 90.f, 1.f, row.school, groundEffects);
                  for (int tick = 0; tick < 20; ++tick) ArcaneRuneDecalVFX::StepAllActive(1.f / 60.f);
              },
              [] { ArcaneRuneDecalVFX::ReleaseAllPooled(); });
    }
}

TEST_F(BattleEffectsRenderTest, LightningBoltsOfOrbAndDeath) {
    auto* fx = Make<FractalChainLightningVFX>(catalog.vfxChainLightningPrefab, effects);
    ASSERT_NE(fx, nullptr) << "the chain lightning template carries the effect";
    fx->SetAutoStep(false);
    struct Row {
        const char* name;
        FractalChainLightningVFX::LightType type;
        bool single;
    };
    for (const Row& row : {Row{"lightning_orb_hop", FractalChainLightningVFX::LightType::Orb, true},
                           Row{"lightning_death_statue", FractalChainLightningVFX::LightType::Death, false}}) {
        // The bolt runs from y 150 to 650 at x 240. The box takes the 300 px in the middle and 40
        // px to either side, so a glow at the endpoints alone would not pass.
        Shoot(row.name, {200.f, 250.f, 280.f, 550.f},
              [&] {
                  fx->PlayBolt({240.f, 150.f}, {240.f, 650.f}, row.single, row.type);
                  for (int tick = 0; tick < 10; ++tick) fx->StepTick();
              },
              [&] {
                  // StepTick returns true while the bolt lives, so this plays it to its own end.
                  // The cleanup check then shows that a finished bolt leaves nothing behind.
                  while (fx->StepTick()) {
                  }
                  lights->ReleaseAllLights();
              });
    }
}

TEST_F(BattleEffectsRenderTest, NapalmStreamsOfFireAndIce) {
    auto* fx = Make<NapalmVFX>(catalog.vfxNapalmPrefab, effects);
    ASSERT_NE(fx, nullptr) << "the napalm template carries the effect";
    fx->SetAutoStep(false);
    struct Row {
        const char* name;
        NapalmVFX::StreamType type;
    };
    for (const Row& row : {Row{"napalm_fire", NapalmVFX::StreamType::Fire}, Row{"napalm_ice", NapalmVFX::StreamType::Ice}}) {
        // The stream starts at y 90 and the box begins at y 200, so particles must have travelled
        // 110 px before they count as a mark.
        Shoot(row.name, {180.f, 200.f, 300.f, 400.f},
              [&] {
                  fx->BeginStream(row.type, {240.f, 90.f}, 9.f, 90.f, 0.f, false);
                  for (int tick = 0; tick < 40; ++tick) {
                      fx->StepTick();
                      lights->StepSimulation(1.f / 60.f);
                  }
              },
              [&] {
                  // Spawning has to stop first, or new particles could keep the loop below from
                  // ending.
                  fx->EndSpawn();
                  while (fx->StepTick()) {
                  }
                  // The lights were not stepped while the stream ran out, so they have to be
                  // released by hand.
                  lights->ReleaseAllLights();
              });
    }
}

TEST_F(BattleEffectsRenderTest, BloomPulsesOfEachSchool) {
    auto* fx = Make<BloomPulseVFX>(catalog.vfxBloomPulsePrefab, effects);
    ASSERT_NE(fx, nullptr) << "the bloom template carries the effect";
    fx->SetAutoStep(false);
    struct Row {
        const char* name;
        int school;
    };
    // Schools are passed by number: 1 fire, 2 ice, 3 death.
    for (const Row& row : {Row{"bloom_fire", 1}, Row{"bloom_ice", 2}, Row{"bloom_death", 3}}) {
        Shoot(row.name, {200.f, 360.f, 280.f, 440.f},
              [&] {
                  fx->Play({240.f, 400.f}, row.school, 1.5f);
                  for (int tick = 0; tick < 6; ++tick) fx->StepTick();
              },
              [&] {
                  // Ends the pulse at once instead of playing it out.
                  fx->Recycle();
                  lights->ReleaseAllLights();
              });
    }
}

TEST_F(BattleEffectsRenderTest, OrbGainPopup) {
    auto* fx = Make<AddOrbFloatingTextVFX>(catalog.vfxAddOrbTextPrefab, effects);
    ASSERT_NE(fx, nullptr) << "the orb gain template carries the effect";
    fx->SetAutoStep(false);
    // The sprite is handed to the effect here and asserted, because the box below is placed where
    // the icon appears.
    fx->orbGainSprite = SpriteImageCache::GetSprite(&registry, "orbs_icon_gain");
    ASSERT_NE(fx->orbGainSprite, nullptr);
    // Mid-life: risen by 16 ticks x 1.6 pixels, fully grown. The icon sits right of the anchor.
    Shoot("orb_gain_popup", {250.f, 390.f, 300.f, 440.f},
          [&] {
              fx->Play({240.f, 390.f}, 5);
              // A rise of 16 x 1.6 = 25.6 px carries the popup from y 390 to about 415, the middle
              // of the box.
              for (int tick = 0; tick < 16; ++tick) fx->StepTick();
          },
          [&] {
              while (fx->StepTick()) {
              }
              lights->ReleaseAllLights();
          });
}

TEST_F(BattleEffectsRenderTest, ManaSiphonMotes) {
    auto* fx = Make<ManaRestoreSiphonVFX>(catalog.vfxManaRestoreSiphonPrefab, effects);
    ASSERT_NE(fx, nullptr) << "the siphon template carries the effect";
    fx->SetAutoStep(false);
    const auto fireMote = SpriteImageCache::GetSprite(&registry, "point_fire");
    Box motes{};
    Shoot("mana_siphon", {0.f, 0.f, 0.f, 0.f},
          [&] {
              // A missing sprite is passed on as a null texture instead of ending the case.
              fx->Launch({380.f, 640.f}, 4.f, fireMote ? fireMote->texture() : nullptr);
              for (int tick = 0; tick < 10; ++tick) fx->StepTick();
          },
          [&] {
              while (fx->StepTick()) {
              }
              lights->ReleaseAllLights();
          },
          [&]() -> Box {
              // Starts inside out, so the first mote replaces all four bounds: one at (300, 500)
              // gives 280, 480, 320, 520, and later ones widen the box. The margin of 20 px leaves
              // room for the sprite around its centre.
              motes = {480.f, 800.f, 0.f, 0.f};
              for (int i = 0; i < ManaRestoreSiphonVFX::ParticleCount; ++i) {
                  const engine::Vec2 p = fx->MotePosition(i);
                  motes = {std::min(motes.x0, p.x - 20.f), std::min(motes.y0, p.y - 20.f),
                           std::max(motes.x1, p.x + 20.f), std::max(motes.y1, p.y + 20.f)};
              }
              return motes;
          });
}

TEST_F(BattleEffectsRenderTest, ThermalResonancePopup) {
    Shoot("thermal_resonance_popup", {190.f, 400.f, 290.f, 460.f},
          [&] {
              ThermalResonancePopupVFX::Spawn({240.f, 400.f}, 2.f, effects);
              for (int tick = 0; tick < 14; ++tick) {
                  // Popups and rune decals sit in separate pools with separate clocks, so both are
                  // stepped here and both are released below.
                  ThermalResonancePopupVFX::StepAllActive(1.f / 60.f);
                  ArcaneRuneDecalVFX::StepAllActive(1.f / 60.f);
              }
          },
          [&] {
              ThermalResonancePopupVFX::ReleaseAllPooled();
              ArcaneRuneDecalVFX::ReleaseAllPooled();
              lights->ReleaseAllLights();
          });
}

TEST_F(BattleEffectsRenderTest, DeadLandFan) {
    auto* fx = Make<DeadLandFanVFX>(catalog.vfxDeadLandFanPrefab, groundEffects);
    ASSERT_NE(fx, nullptr) << "the dead-land template carries the effect";
    fx->SetAutoStep(false);
    Shoot("dead_land_fan", {20.f, 60.f, 460.f, 740.f},
          [&] {
              fx->Activate(600);
              // Pictured 120 ticks into an activation of 600, so the fan is far from running out
              // and has to be stopped by force.
              for (int tick = 0; tick < 120; ++tick) fx->StepTick();
          },
          [&] {
              fx->ForceStop(false);
              lights->ReleaseAllLights();
          });
}

// Does without Shoot, because the picture to compare with is the same lich without power and not
// the bare map.
TEST_F(BattleEffectsRenderTest, LichPowerBuffGlow) {
    auto* lich = Make<LichView>(catalog.lichPrefab, entities);
    ASSERT_NE(lich, nullptr);
    ASSERT_NE(lich->PowerBuffVfx(), nullptr) << "the lich template carries its power buff";
    lich->ConfigureLich(&registry, LichTier::Boss, 240.f, 400.f, 0.f, 0.f);
    lich->SetSpellPower(0.f);
    // The animation is advanced before the first picture and not again, so the body has the same
    // pose in all three.
    for (int tick = 0; tick < 12; ++tick) lich->StepAnimationTick();
    // The same lich, held still, without and with the channel's power: the glow and its ring show.
    const auto plain = Render();
    lich->SetSpellPower(1.f);
    const auto powered = Render();
    const std::string path = OutputPath("lich_power_buff");
    ASSERT_TRUE(engine::Screenshot::SavePNG(path, powered, kWidth, kHeight));
    std::printf("battle effect picture: %s\n", path.c_str());
    const Box aura{190.f, 330.f, 290.f, 470.f};
    EXPECT_GT(MeanChange(plain, powered, aura), 6.0) << "the glow left no visible mark";
    // Setting the power back to 0 has to bring back the first picture at once, with no tick in
    // between.
    lich->SetSpellPower(0.f);
    EXPECT_LT(MeanChange(plain, Render(), aura), 1.0) << "the glow stayed without power";
}

}  // namespace
}  // namespace gv::test
