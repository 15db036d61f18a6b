/*
 * Checks whether a terrain tile is drawn as a plain sprite, a feathered sprite quad or a repeating
 * mesh, and which material and per-renderer values it gets. The static rules build on one another:
 * key class, repeat size, texture coordinates and feather widths, then the grid mesh made from
 * such numbers. The fixture tests register entries of known size, call ConfigureTile and read back
 * the mesh, material and property block. Positions are tile centres, so an edge lies half the size
 * away from the given x or y.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CombatViewTestSupport.h"
#include "combat_view/TerrainTileView.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"

namespace gv::test {
namespace {

using T = TerrainTileView;

TEST(TerrainTileRules, KeyClasses) {
    EXPECT_TRUE(T::IsLavaTileKey("v_ground_lava"));
    EXPECT_TRUE(T::IsLavaTileKey("v_lava_ground"));
    // This form is matched by its beginning, so numbered variants count as lava; the next line
    // shows that case matters.
    EXPECT_TRUE(T::IsLavaTileKey("v_lava_ground_anything_2"));
    EXPECT_FALSE(T::IsLavaTileKey("V_ground_lava"));
    EXPECT_FALSE(T::IsLavaTileKey(""));
    EXPECT_TRUE(T::IsOasisWaterTileKey("a_lake2"));
    // A shared beginning is not enough for water: a_lake2 is accepted and a_lake3 is not.
    EXPECT_FALSE(T::IsOasisWaterTileKey("a_lake3"));
    for (const char* k : {"h_big_road", "h_big_road_goind_side", "a_road", "road_g", "h_square", "a_field_2",
                          "field_1", "field_2"})
        EXPECT_TRUE(T::IsFeatherableSurfaceKey(k)) << k;
    EXPECT_TRUE(T::IsRoadSegmentKey("a_road"));
    // Segments are a narrower class than featherable surfaces: road_g may fade at its edges
    // without being a segment.
    EXPECT_FALSE(T::IsRoadSegmentKey("road_g"));
    EXPECT_FALSE(T::IsFeatherableSurfaceKey("h_grass"));
}

TEST(TerrainTileRules, RepeatSizeAndWorldAnchoredUvs) {
    // The large texture is reduced to 160 wide with its 2:1 shape kept, while the 128-wide one
    // repeats at its own size.
    EXPECT_EQ(T::RepeatSize(512, 256, 480.f, 800.f), engine::Vec2(160.f, 80.f));
    EXPECT_EQ(T::RepeatSize(128, 64, 480.f, 800.f), engine::Vec2(128.f, 64.f));
    // A width of zero falls back to the tile's own 100, and the valid height of 64 is kept.
    EXPECT_EQ(T::RepeatSize(0, 64, 100.f, 50.f), engine::Vec2(100.f, 64.f));
    // Two tiles of one texture side by side: the right edge of one is the left edge of the other.
    const auto left = T::RepeatUvs(100.f, 300.f, 200.f, 100.f, {160.f, 80.f}, false, false);
    // Coordinates are world edges divided by the repeat size. The left tile spans x 0 to 200, so u
    // runs from 0 to 200 / 160 = 1.25, and this tile starts at the same 200. Coordinates local to
    // each tile would start again at 0 and show a seam.
    const auto right = T::RepeatUvs(300.f, 300.f, 200.f, 100.f, {160.f, 80.f}, false, false);
    EXPECT_FLOAT_EQ(left.u1, right.u0);
    EXPECT_FLOAT_EQ(left.u0, 0.f);
    EXPECT_FLOAT_EQ(left.u1, 1.25f);
    EXPECT_FLOAT_EQ(left.v0, 250.f / 80.f);
    // A flip swaps the two ends and leaves the range as it is.
    const auto flipped = T::RepeatUvs(100.f, 300.f, 200.f, 100.f, {160.f, 80.f}, true, true);
    EXPECT_FLOAT_EQ(flipped.u0, left.u1);
    EXPECT_FLOAT_EQ(flipped.v1, left.v0);
    // A repeat size of zero must not end up as a divisor; the tile gets a single repeat instead.
    const auto tiny = T::RepeatUvs(100.f, 300.f, 200.f, 100.f, {0.f, 0.f}, false, false);
    EXPECT_FLOAT_EQ(tiny.u1, 1.f);
}

TEST(TerrainTileRules, Feathers) {
    struct Case {
        float x, y, w, h;
        int order;
        bool allow;
        float l, r, b, t;
    };
    // The widths fit 0.22 of the shorter side, kept within 20..56: 60 gives 13.2 and is raised to
    // 20, 200 gives 44, and 300 gives 66 and is cut to 56. A tile as wide as the field keeps its
    // left and right edges hard, and one as tall keeps top and bottom hard.
    const Case cases[] = {
        {240.f, 400.f, 100.f, 60.f, 0, true, 0, 0, 0, 0},            // the first tile never fades
        {240.f, 400.f, 100.f, 60.f, 3, false, 0, 0, 0, 0},           // not allowed
        {240.f, 400.f, 100.f, 60.f, 3, true, 20, 20, 20, 20},        // raised to 20
        {240.f, 400.f, 480.f, 800.f, 2, true, 0, 0, 0, 0},           // full field: borders stay hard
        {240.f, 100.f, 300.f, 200.f, 2, true, 44, 44, 44, 44},       // narrow tile on the bottom border
        {240.f, 400.f, 480.f, 300.f, 2, true, 0, 0, 56, 56},         // capped at 56
    };
    for (const auto& c : cases) {
        const auto f = T::RepeatFeathers(c.x, c.y, c.w, c.h, c.order, c.allow);
        EXPECT_FLOAT_EQ(f.left, c.l);
        EXPECT_FLOAT_EQ(f.right, c.r);
        EXPECT_FLOAT_EQ(f.bottom, c.b);
        EXPECT_FLOAT_EQ(f.top, c.t);
    }
    // A road fades over 0.08 of its width and 0.16 of its height, 16 each here. Other surfaces use
    // 0.14 of both, which gives 28 and 14.
    const auto road = T::SpriteQuadFeathers(240.f, 400.f, 200.f, 100.f, true);
    EXPECT_FLOAT_EQ(road.left, 16.f);
    EXPECT_FLOAT_EQ(road.bottom, 16.f);
    const auto square = T::SpriteQuadFeathers(240.f, 400.f, 200.f, 100.f, false);
    EXPECT_FLOAT_EQ(square.left, 28.f);
    EXPECT_FLOAT_EQ(square.top, 14.f);
    // The left edge is at 100 - 200 / 2 = 0, on the field's border, so it stays hard.
    const auto edge = T::SpriteQuadFeathers(100.f, 400.f, 200.f, 100.f, false);
    EXPECT_FLOAT_EQ(edge.left, 0.f);
    // The sum 7.55 wraps past one full turn to about 1.267. The phase comes from the position
    // alone, so a tile gets the same value whenever it is configured again.
    EXPECT_NEAR(T::TilePhase(100.f, 200.f), std::fmod(1.73f + 5.82f, 6.2831855f), 1e-5f);
}

TEST(TerrainTileRules, GridMesh) {
    engine::Mesh quad;
    // A feather of 0.01 counts as none, so the result is a plain quad and not a grid with sliver
    // cells.
    T::BuildFeatheredGridMesh(quad, 50.f, 30.f, 0.f, 1.f, 0.f, 1.f, 0.f, 0.01f, 0.f, 0.f);
    ASSERT_EQ(quad.VertexCount(), 4);
    // Vertices run left to right, bottom row first, and both triangles wind clockwise. The grid
    // below keeps the same order and winding.
    EXPECT_EQ(quad.Triangles(), (std::vector<int>{0, 2, 1, 2, 3, 1}));
    EXPECT_EQ(quad.Vertices()[3], engine::Vec3(50.f, 30.f, 0.f));
    EXPECT_EQ(quad.UVs()[1], engine::Vec2(1.f, 0.f));

    engine::Mesh grid;
    // 100 x 60 with 20 on the sides and 20 top and bottom (clamped to 0.48 x 30 = 14.4).
    T::BuildFeatheredGridMesh(grid, 50.f, 30.f, 0.f, 2.f, 0.f, 1.f, 20.f, 20.f, 20.f, 20.f);
    // Four columns by four rows give nine cells of two triangles, hence 9 x 6 = 54 indices.
    ASSERT_EQ(grid.VertexCount(), 16);
    ASSERT_EQ(grid.Triangles().size(), 54u);
    // Columns lie at x -50, -30, 30 and 50, rows at y -30, -15.6, 15.6 and 30. The side feather of
    // 20 is below its own limit of 0.48 x 50 = 24 and stays.
    EXPECT_EQ(grid.Vertices()[1], engine::Vec3(-30.f, -30.f, 0.f));
    EXPECT_NEAR(grid.Vertices()[4].y, -15.6f, 1e-4f);
    // Texture coordinates follow the cut lines, so the picture is not stretched in the border
    // cells: 20 / 100 of a u range of 2 is 0.4.
    EXPECT_NEAR(grid.UVs()[1].x, 0.4f, 1e-5f);
    EXPECT_NEAR(grid.UVs()[4].y, 14.4f / 60.f, 1e-5f);
    // Outer ring transparent, inner four opaque.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const bool inner = r > 0 && r < 3 && c > 0 && c < 3;
            EXPECT_FLOAT_EQ(grid.Colors()[static_cast<size_t>(4 * r + c)].a, inner ? 1.f : 0.f) << r << "," << c;
        }
    EXPECT_EQ(std::vector<int>(grid.Triangles().begin(), grid.Triangles().begin() + 6),
              (std::vector<int>{0, 4, 1, 4, 5, 1}));
    EXPECT_EQ(grid.Triangles()[53], 11);  // last cell: lower-left 10

    // Only the left side feathered: only the left column fades.
    engine::Mesh side;
    T::BuildFeatheredGridMesh(side, 50.f, 30.f, 0.f, 1.f, 0.f, 1.f, 10.f, 0.f, 0.f, 0.f);
    // Vertices 0 and 12 are the left corners and 3 is the bottom right one. A side without a
    // feather has to stay opaque right up to its edge, even at the corners.
    EXPECT_FLOAT_EQ(side.Colors()[0].a, 0.f);
    EXPECT_FLOAT_EQ(side.Colors()[3].a, 1.f);
    EXPECT_FLOAT_EQ(side.Colors()[12].a, 0.f);
    EXPECT_FLOAT_EQ(side.Colors()[13].a, 1.f);
}

class TerrainTileViewTest : public CombatViewTest {
protected:
    void SetUp() override {
        // The base fixture is set up first because the next calls build on it. The tile caches are
        // static, so they are cleared here to keep one test's results out of the next.
        CombatViewTest::SetUp();
        UseStandInResources();
        T::ResetCachesForTests();
    }
    T* MakeTile() { return Make<T>(catalog.terrainTilePrefab); }
};

TEST_F(TerrainTileViewTest, RepeatingGroundIsAWorldAnchoredMesh) {
    AddSizedEntry("h_grass", 512, 256);
    auto* tile = MakeTile();
    ASSERT_NE(tile, nullptr);
    // Of the three switches after the numbers, the first flips in x and the third makes the
    // texture repeat; the sorting order and the permission to feather follow. Order 0 is not
    // feathered, hence four vertices.
    tile->ConfigureTile(&registry, "h_grass", 240.f, 400.f, 480.f, 800.f, 0.f, false, false, true, 0, true);
    EXPECT_FALSE(tile->SpriteRendererRef()->Enabled());
    auto* mr = tile->TiledMeshRendererRef();
    ASSERT_TRUE(mr->Enabled());
    ASSERT_EQ(mr->mesh, tile->QuadMesh());
    EXPECT_EQ(mr->mesh->name, "TerrainTileRepeatQuad");
    EXPECT_EQ(mr->mesh->VertexCount(), 4);
    EXPECT_FLOAT_EQ(mr->mesh->UVs()[3].x, 3.f);  // 480 / 160
    EXPECT_FLOAT_EQ(mr->mesh->UVs()[3].y, 10.f);  // 800 / 80
    EXPECT_EQ(mr->sortingLayerName(), "Background");
    EXPECT_EQ(mr->sortingOrder, 0);
    EXPECT_EQ(mr->sharedMaterial()->name, "Runtime_Mat_Terrain_Lit");
    engine::MaterialPropertyBlock block;
    mr->GetPropertyBlock(block);
    EXPECT_NE(block.GetTexture(GlintvaneShaderIds::MainTex), nullptr);

    auto* patch = MakeTile();
    // The same key at order 4 and smaller than the field gets feathered edges, which turns the
    // quad into the 16-vertex grid.
    patch->ConfigureTile(&registry, "h_grass", 240.f, 400.f, 100.f, 60.f, 0.f, false, false, true, 4, true);
    EXPECT_EQ(patch->QuadMesh()->VertexCount(), 16);
    EXPECT_EQ(patch->TiledMeshRendererRef()->sortingOrder, 4);
}

TEST_F(TerrainTileViewTest, RoadSegmentsAreFeatheredSpritesDrawnLarger) {
    AddSizedEntry("h_big_road", 200, 100);
    auto* tile = MakeTile();
    tile->ConfigureTile(&registry, "h_big_road", 240.f, 400.f, 200.f, 100.f, 0.f, false, false, false, 2, true);
    const auto& mesh = *tile->QuadMesh();
    EXPECT_EQ(mesh.name, "TerrainTileFeatheredSpriteQuad");
    ASSERT_EQ(mesh.VertexCount(), 16);
    EXPECT_NEAR(mesh.Vertices()[3].x, 108.f, 1e-4f);  // 1.08 x half of 200
    // Feathers are measured on the enlarged 216 x 108 quad: 0.08 x 216 and 0.16 x 108 both come to
    // 17.28.
    EXPECT_NEAR(mesh.Vertices()[1].x, -108.f + 0.08f * 216.f, 1e-3f);
    EXPECT_NEAR(mesh.Vertices()[4].y, -54.f + 0.16f * 108.f, 1e-3f);
    // The sprite covers the quad once, so its far corner is 1 and not a repeat count.
    EXPECT_FLOAT_EQ(mesh.UVs()[15].x, 1.f);

    // The same key with its repeat switch set is a repeating quad.
    auto* repeat = MakeTile();
    repeat->ConfigureTile(&registry, "h_big_road", 240.f, 400.f, 200.f, 100.f, 0.f, false, false, true, 2, true);
    EXPECT_EQ(repeat->QuadMesh()->name, "TerrainTileRepeatQuad");
}

TEST_F(TerrainTileViewTest, PlainSpritesAndMissingKeys) {
    AddSizedEntry("h_stone", 50, 25);
    auto* tile = MakeTile();
    tile->ConfigureTile(&registry, "h_stone", 100.f, 100.f, 100.f, 100.f, 0.f, true, false, false, 3, true);
    auto* sr = tile->SpriteRendererRef();
    EXPECT_TRUE(sr->Enabled());
    EXPECT_TRUE(sr->flipX);
    EXPECT_FALSE(tile->TiledMeshRendererRef()->Enabled());
    // The 50-wide sprite is stretched to the tile's 100.
    EXPECT_FLOAT_EQ(sr->GetTransform()->LocalScale().x, 2.f);
    EXPECT_EQ(sr->sortingOrder, 3);

    auto* missing = MakeTile();
    // Repeat is on, yet a key without an entry turns both renderers off, so no default sprite or
    // mesh shows in its place.
    missing->ConfigureTile(&registry, "no_such_tile", 100.f, 100.f, 100.f, 100.f, 0.f, false, false, true, 3, true);
    EXPECT_FALSE(missing->SpriteRendererRef()->Enabled());
    EXPECT_FALSE(missing->TiledMeshRendererRef()->Enabled());
}

TEST_F(TerrainTileViewTest, LiquidTilesTakeLiquidMaterialsAndValues) {
    AddSizedEntry("v_lava_ground_1", 64, 64);
    AddSizedEntry("a_lake1", 64, 64);
    auto* lava = MakeTile();
    // With repeat off, lava stays on the sprite renderer, and the liquid look comes from its
    // material and property block.
    lava->ConfigureTile(&registry, "v_lava_ground_1", 100.f, 200.f, 120.f, 120.f, 0.f, false, false, false, 1, true);
    auto* sr = lava->SpriteRendererRef();
    EXPECT_EQ(sr->sharedMaterial()->shader()->Name(), "Glintvane/2D/VolcanicLavaFissure");
    engine::MaterialPropertyBlock block;
    sr->GetPropertyBlock(block);
    // The default of -1 tells an unset value from a stored 0, which is the mode for lava; water
    // uses 1.
    EXPECT_FLOAT_EQ(block.GetFloat(GlintvaneShaderIds::LiquidMode, -1.f), 0.f);
    EXPECT_FLOAT_EQ(block.GetFloat(GlintvaneShaderIds::UseMaskTex, -1.f), 0.f);
    EXPECT_NEAR(block.GetFloat(GlintvaneShaderIds::TilePhase, -1.f), T::TilePhase(100.f, 200.f), 1e-6f);

    auto* lake = MakeTile();
    // With repeat on, the lake goes to the mesh renderer. Its mode is in both the shared material
    // and the block, and the block also carries the texture, since a mesh has no sprite to bring
    // one.
    lake->ConfigureTile(&registry, "a_lake1", 300.f, 500.f, 120.f, 120.f, 0.f, false, false, true, 2, true);
    auto* mr = lake->TiledMeshRendererRef();
    ASSERT_TRUE(mr->Enabled());
    const auto& water = mr->sharedMaterial();
    EXPECT_EQ(water->name, "Runtime_Mat_BiomeOasisWater");
    EXPECT_FLOAT_EQ(water->GetFloat(GlintvaneShaderIds::LiquidMode), 1.f);
    EXPECT_EQ(water->GetColor(GlintvaneShaderIds::DeepColor), engine::Color(0.06f, 0.34f, 0.48f, 1.f));
    mr->GetPropertyBlock(block);
    EXPECT_FLOAT_EQ(block.GetFloat(GlintvaneShaderIds::LiquidMode, -1.f), 1.f);
    EXPECT_NE(block.GetTexture(GlintvaneShaderIds::MainTex), nullptr);
}

TEST_F(TerrainTileViewTest, LiquidWithoutItsShaderFallsBack) {
    // The search root is changed before either tile is made, so both meet a missing liquid shader
    // when they are configured.
    engine::Shader::SetSearchRoot("/nonexistent");
    AddSizedEntry("v_ground_lava", 64, 64);
    auto* plain = MakeTile();
    plain->ConfigureTile(&registry, "v_ground_lava", 100.f, 200.f, 120.f, 120.f, 0.f, false, false, false, 1, true);
    EXPECT_EQ(plain->SpriteRendererRef()->sharedMaterial()->name, "Runtime_Mat_Terrain_Lit");
    // A sprite that fell back to the lit material gets no liquid values, so it carries no block.
    EXPECT_FALSE(plain->SpriteRendererRef()->HasPropertyBlock());

    auto* meshTile = MakeTile();
    meshTile->ConfigureTile(&registry, "v_ground_lava", 100.f, 200.f, 120.f, 120.f, 0.f, false, false, true, 1, true);
    auto* mr = meshTile->TiledMeshRendererRef();
    EXPECT_EQ(mr->sharedMaterial(), engine::Material::DefaultSprite());  // the template's repeat material
    engine::MaterialPropertyBlock block;
    mr->GetPropertyBlock(block);
    // The repeating tile differs from the sprite: its material falls back, but its block still
    // holds the lava mode. The -1 default proves that the 0 was written.
    EXPECT_FLOAT_EQ(block.GetFloat(GlintvaneShaderIds::LiquidMode, -1.f), 0.f);
    engine::Shader::ResetLibraryForTests();
}

}  // namespace
}  // namespace gv::test
