// Draws one battle map of the shipped data and art with the battle views (terrain, houses, the
// portals, buildings, a crystal barrier and one projectile of each kind) offscreen, writes the
// picture beside the test binary and checks a few pixels that hold whatever the art looks like.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "CombatViewTestSupport.h"
#include "ai/BuildingObstacleEntity.h"
#include "ai/CristalBorderEntity.h"
#include "ai/NavGridManager.h"
#include "ai/PortalEntity.h"
#include "ai/TargetHouseEntity.h"
#include "combat_view/BuildingObstacleView.h"
#include "combat_view/ChallengeHazardView.h"
#include "combat_view/PortalView.h"
#include "combat_view/ProjectileView.h"
#include "combat_view/TargetHouseView.h"
#include "combat_view/TerrainTileView.h"
#include "core/GameConfig.h"
#include "core/RealSize.h"
#include "data/AudioCatalogSO.h"
#include "data/AssetManifestLoader.h"
#include "data/CatalogBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SortingLayers.h"
#include "levels/LevelLoader.h"
#include "simulation/WorldModel.h"

namespace gv::test {
namespace {

// The map below scales model positions by the literals 480 and 800 and centres the camera on 240,
// 400, so these two constants can only change together with those numbers.
constexpr int kWidth = 480;
constexpr int kHeight = 800;

// Channels are widened to int so that the sums and differences in the checks can go past 255 or
// below zero without wrapping.
struct Rgba {
    int r, g, b, a;
};

// Each run takes a level id as its parameter. SetUp prepares the GL context and the global tables,
// the test body builds a scene out of views, Render turns it into pixels, and At reads single
// pixels back for the checks.
class BattleMapRenderTest : public CombatViewTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        device = SharedDevice();
        // The skip returns from SetUp before any global state is touched, and GoogleTest then
        // leaves out the test body.
        if (!device) GTEST_SKIP() << "no OpenGL context on this machine";
        device->MakeCurrent();
        CombatViewTest::SetUp();
        engine::Resources::SetRoot(GLV_RESOURCES_DIR);
        engine::Screen::SetSize(kWidth, kHeight);
        engine::SortingLayers::ResetForTests();
        GameConfig::ResetForTests();
        std::string sizes;
        // The size table is read through the resource root, so SetRoot has to come first. A failed
        // load ends SetUp here and the test body does not run.
        ASSERT_TRUE(engine::Resources::LoadText("RawData/size_config", sizes));
        RealSizeManager::InitializeFromJson(sizes);
    }
    // Sizes, config and screen are process-wide, so they are cleared here to keep one level's
    // values out of the next run.
    void TearDown() override {
        RealSizeManager::Clear();
        GameConfig::ResetForTests();
        CombatViewTest::TearDown();
        engine::Screen::ResetForTests();
    }

    // One hidden GL context for the whole test binary.
    static engine::GraphicsDevice* SharedDevice() {
        // The static is initialised once, on the first call, and lives until the process ends. A
        // null result is kept too, so on a machine without OpenGL every later run skips without
        // trying again.
        static std::unique_ptr<engine::GraphicsDevice> shared = engine::GraphicsDevice::CreateHidden(kWidth, kHeight);
        return shared.get();
    }

    // The shipped sprite catalog and its art.
    void BuildRegistry() {
        // The loader fills an audio catalog along with the sprite registry. The picture needs only
        // the sprites, so the audio one is a local that is dropped on return.
        AudioCatalogSO audio;
        AssetManifestLoader::LoadFromResources(registry, audio);
    }

    // The default framebuffer is bound again before the read, so that the pixels come from it and
    // not from a render target the frame left bound. Calling this again replaces the earlier
    // pixels.
    void Render() {
        engine::SceneRenderer renderer(device);
        renderer.SetPresent(false);
        renderer.RenderFrame();
        engine::RenderTarget::BindDefault();
        pixels = engine::ReadFramebufferPixels(0, 0, kWidth, kHeight);
    }
    // Needs Render first, since the buffer is empty until then. Coordinates are truncated, and a
    // point outside the picture reads the nearest border pixel. With four bytes per pixel,
    // At(100.7, 50.2) reads column 100 of row 50, at index (50 * 480 + 100) * 4 = 96400.
    Rgba At(float x, float y) const {
        const int px = std::clamp(static_cast<int>(x), 0, kWidth - 1);
        const int py = std::clamp(static_cast<int>(y), 0, kHeight - 1);
        const size_t i = (static_cast<size_t>(py) * kWidth + px) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    // The link /proc/self/exe leads to the test binary; where it can't be read, the current
    // directory is used. The level id in the name, as in battle_map_views_h_6.png, keeps the runs
    // from overwriting each other's picture.
    static std::string OutputPath(const std::string& level) {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        const auto dir = ec ? std::filesystem::current_path() : exe.parent_path();
        return (dir / ("battle_map_views_" + level + ".png")).string();
    }

    // Not owned: the static in SharedDevice keeps the context alive.
    engine::GraphicsDevice* device = nullptr;
    std::vector<uint8_t> pixels;
};

TEST_P(BattleMapRenderTest, ShippedMapDrawsEveryViewInItsPlace) {
    const std::string kLevel = GetParam();
    auto levels = CatalogBuilder::BuildLevelDatabase();
    auto maps = CatalogBuilder::BuildLevelMapRegistry();
    auto level = levels->Get(kLevel);
    ASSERT_NE(level, nullptr);
    auto map = maps->Get(level->ResolvedMapId());
    ASSERT_NE(map, nullptr);
    BuildRegistry();

    WorldModel world;
    NavGridManager grid;
    LevelLoader(&registry).LoadLevelIntoWorld(&world, level.get(), map.get(), GameMode::Normal, nullptr, &grid);
    ASSERT_FALSE(world.BackgroundTiles.empty());
    ASSERT_FALSE(world.TargetHouses.empty());

    auto* root = engine::GameObject::Create("Battle");
    auto* background = engine::GameObject::Create("Background", root);
    auto* entities = engine::GameObject::Create("Entities", root);
    auto* cameraGo = engine::GameObject::Create("Main Camera", root);
    // An orthographic size of 400 is half the view height, so the camera covers 800 units on 800
    // pixel rows. With the centre at 240, 400, one world unit is one pixel and the checks can pass
    // world positions straight to At.
    cameraGo->GetTransform()->SetPosition({240.f, 400.f, -10.f});
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    camera->orthographicSize = 400.f;
    camera->backgroundColor = engine::Color(0.05f, 0.05f, 0.08f, 1.f);
    auto* sun = engine::GameObject::Create("GlobalLight", root)->AddComponent<engine::Light2D>();
    sun->lightType = engine::Light2D::LightType::Global;
    sun->intensity = 1.f;

    // Models store positions as fractions of the field: the barrier at 0.3, 0.48 lands on 144,
    // 384. Sizes are in dp and take a factor of 1.5 instead, so 40 dp becomes 60 units.
    auto worldX = [](float x) { return x * 480.f; };
    auto worldY = [](float y) { return y * 800.f; };

    // Terrain, in map order.
    std::vector<TerrainTileView*> tiles;
    // The index is handed to the tile along with its data, and tiles keeps the same order as
    // BackgroundTiles. The fade check at the end relies on that to pair a view with its record.
    for (size_t i = 0; i < world.BackgroundTiles.size(); ++i) {
        const auto& t = world.BackgroundTiles[i];
        auto* tile = Make<TerrainTileView>(catalog.terrainTilePrefab, background);
        ASSERT_NE(tile, nullptr);
        tile->ConfigureTile(&registry, t.ResourceKey, worldX(t.X), worldY(t.Y), t.WidthDp * 1.5f, t.HeightDp * 1.5f,
                            t.RotationDeg, t.FlipX, t.FlipY, t.RepeatTexture, static_cast<int>(i), true);
        tiles.push_back(tile);
    }

    // Houses, damaged so their bars show, the first one shielded.
    std::vector<std::pair<TargetHouseView*, BaseModel*>> houses;
    for (const auto& model : world.TargetHouses) {
        auto* view = Make<TargetHouseView>(catalog.targetHousePrefab, entities);
        const float w = model->WidthDp * 1.5f;
        const float h = model->HeightDp * 1.5f;
        view->ConfigureHouse(&registry, model->ResourceKey(), worldX(model->X), worldY(model->Y), w, h, model->FlipX,
                             true);
        view->SetWorldTransform(worldX(model->X), worldY(model->Y), w, h, model->RotationDeg, model->FlipX,
                                model->FlipY);
        view->SetHealthRatio(1.f);
        // The list is still empty only for the first house, because the view is added at the end
        // of the loop body. That house gets 0.8 health and the shield, the others 0.3 and none.
        view->SetHealthRatio(houses.empty() ? 0.8f : 0.3f);
        view->SetIceShieldActive(houses.empty());
        for (int tick = 0; tick < 6; ++tick) view->StepAnimationTick();  // the hit flash has faded
        houses.emplace_back(view, model.get());
    }

    // Buildings and portals.
    int portals = 0;
    // The model's concrete type picks the view. An object that is neither a portal nor a building
    // obstacle is passed over and does not appear in the picture.
    for (const auto& model : world.Buildings) {
        const float x = worldX(model->X), y = worldY(model->Y);
        const float w = model->WidthDp * 1.5f, h = model->HeightDp * 1.5f;
        if (auto* portal = dynamic_cast<PortalEntity*>(model.get())) {
            auto* view = Make<PortalView>(catalog.portalPrefab, entities);
            view->ConfigurePortal(&registry, portal->Biome == LevelBiomeType::Asia, x, y, w, h);
            view->SetWorldTransform(x, y, w, h, 0.f, false, false);
            view->SetHealthRatio(1.f);
            // A grown portal loops its last frames; the driver hands the model's frame over.
            if (view->SheetAnimator()->FrameCount() >= 2) view->SheetAnimator()->SetFrame(12);
            for (int tick = 0; tick < 20; ++tick) view->StepAnimationTick();
            ++portals;
        } else if (auto* building = dynamic_cast<BuildingObstacleEntity*>(model.get())) {
            auto* view = Make<BuildingObstacleView>(catalog.buildingObstaclePrefab, entities);
            view->ConfigureBuilding(&registry, building->ResourceKey(), x, y, w, h, building->RotationDeg,
                                    building->FlipX, building->FlipY, building->AnimPlayMode == gv::AnimPlayMode::Loop,
                                    3);
            view->SetWorldTransform(x, y, w, h, building->RotationDeg, building->FlipX, building->FlipY);
            if (building->CanBeDestroyed) view->SetDamageStage(building->DamageStateIndex, -1);
            view->StepAnimationTick();
        }
    }
    EXPECT_GT(portals, 0) << kLevel << " is a portals level";

    // A crystal barrier across the road, fully grown.
    CristalBorderEntity border(0.3f, 0.48f);
    border.ForceFinishedGrowing();
    auto* barrier = Make<BuildingObstacleView>(catalog.crystalBarrierPrefab, entities);
    const float bx = worldX(border.X), by = worldY(border.Y);
    const float bw = border.WidthDp * 1.5f, bh = border.HeightDp * 1.5f;
    barrier->ConfigureCrystalBarrier(&registry, bx, by, bw, bh, 3);
    barrier->UpdateCrystalBarrier(bx, by, bw, bh, border.AnimIndex, 0.6f);
    barrier->StepAnimationTick();

    // One projectile of each kind in a row across the field; the arcing ones above their shadows.
    for (int k = 0; k <= 9; ++k) {
        const auto kind = static_cast<ProjectileKind>(k);
        auto* shot = Make<ProjectileView>(catalog.spellProjectilePrefab, entities);
        shot->ConfigureProjectile(&registry, kind, 24.f, 24.f, 2, false);
        const float x = 30.f + 46.f * static_cast<float>(k);
        if (ProjectileView::UsesGroundShadow(kind)) {
            shot->SetParabolicPose(x, 150.f, 0.05f, 24.f, 24.f, 0.f, true);
        } else {
            // Five poses move the shot up from y = 120 to 144, so the view has seen a short flight
            // and not just a single position.
            for (int step = 0; step < 5; ++step) shot->SetPlanarPose(x, 120.f + 6.f * static_cast<float>(step), 24.f, 24.f, 90.f);
        }
        shot->StepAnimationTick();
    }

    Render();
    const std::string path = OutputPath(kLevel);
    // The picture is saved before the pixel checks, so it is there to look at when one of them
    // fails.
    ASSERT_TRUE(engine::Screenshot::SavePNG(path, pixels, kWidth, kHeight)) << path;
    std::printf("battle map picture: %s\n", path.c_str());

    // A house is where its model is: its bar sits above the drawn tower, dark frame around a green fill.
    for (const auto& [view, model] : houses) {
        // The bar's width follows the drawn sprite within limits: a 60 wide tower gives 51.6,
        // raised to 52, and a 120 wide one gives 103.2, cut to 84. For the first, the frame is
        // probed 0.43 * 52 + 1 = 23.36 right of the centre and the fill 15.6 left of it. The fill
        // probe sits on the left so that a house at 0.3 health still has green there.
        float w = 0.f, h = 0.f;
        view->GetRenderedMainSpriteSize(w, h);
        const engine::Vec3 p = view->GetTransform()->Position();
        EXPECT_NEAR(p.x, worldX(model->X), 0.01f);
        const float barY = p.y + h / 2.f + 12.f;
        const Rgba frame = At(p.x + 0.43f * std::clamp(0.86f * w, 52.f, 84.f) + 1.f, barY);
        EXPECT_LT(frame.r + frame.g + frame.b, 150) << "bar frame of the house at " << p.x << "," << p.y;
        const Rgba fill = At(p.x - 0.3f * std::clamp(0.86f * w, 52.f, 84.f), barY);
        EXPECT_GT(fill.g, fill.r + 60) << "bar fill of the house at " << p.x << "," << p.y;
        // The tower's foot stands on the model's feet line.
        EXPECT_NEAR(p.y - 0.48f * view->LogicalHeight(), worldY(model->Y) - 0.48f * model->HeightDp * 1.5f, 0.01f);
    }

    // A feathered tile fades into the ground: its outer edge shows the ground, its inside itself.
    bool checkedFade = false;
    // Tile 0 is left out because no tile was laid before it that it could fade into. One suitable
    // tile is enough, so the loop stops after the first check.
    for (size_t i = 1; i < tiles.size() && !checkedFade; ++i) {
        const auto& t = world.BackgroundTiles[i];
        const auto& mesh = tiles[i]->QuadMesh();
        // Sixteen vertices form a 4 by 4 grid, numbered row by row from the left, with the fading
        // border between the outer and inner columns.
        if (!mesh || mesh->VertexCount() != 16 || !tiles[i]->TiledMeshRendererRef()->Enabled()) continue;
        const auto& v = mesh->Vertices();
        const float x = worldX(t.X), y = worldY(t.Y);
        // Vertex 4 is the left end of the second row, so zero alpha there means that the left side
        // fades. The border must be wider than 8 units to keep the edge and inside probes well
        // apart.
        const bool fadesLeft = mesh->Colors()[4].a == 0.f && v[1].x - v[0].x > 8.f;
        if (!fadesLeft) continue;
        // Vertices are relative to the tile's position. With x = 240, v[0].x = -100 and v[1].x =
        // -80, the edge is read at 140.5, the inside at 162 and the ground at 137.5, just outside
        // the tile. Vertices 5 and 9 bound the inner rows, so midY stays clear of the top and
        // bottom borders.
        const float edgeX = x + v[0].x + 0.5f, insideX = x + v[1].x + 2.f, midY = y + 0.5f * (v[5].y + v[9].y);
        const Rgba edge = At(edgeX, midY);
        const Rgba inside = At(insideX, midY);
        const Rgba ground = At(edgeX - 3.f, midY);
        const auto dist = [](Rgba a, Rgba b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); };
        // Only relative distances are compared, so the check does not depend on the colours of the
        // art.
        EXPECT_LT(dist(edge, ground), dist(inside, ground)) << "tile " << t.ResourceKey << " at " << x << "," << y;
        checkedFade = true;
    }
    // Without this, a level where no tile qualifies would pass with the fade never checked.
    EXPECT_TRUE(checkedFade) << "no feathered tile on " << kLevel;
}

// One portals level of each act: grass and roads, oasis lakes, lava rivers.
INSTANTIATE_TEST_SUITE_P(PortalLevels, BattleMapRenderTest, ::testing::Values("h_6", "a_4", "v_3"));

}  // namespace
}  // namespace gv::test
