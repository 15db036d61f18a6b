/*
 * Checks the world map fog on two levels: first the static polygon functions, then the component
 * that turns territories into a fog mesh and a feathered skirt. Three outlines steer the tests
 * through the ways of filling an area: a fan from the vertex mean, a fan from a computed kernel
 * point, and ear clipping when no single point sees the whole outline. The last tests cover
 * tiling, drift and the rings shown on unlocking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "UiTestSupport.h"
#include "engine/core/Time.h"
#include "ui/WorldMapFogMesh.h"
#include "ui/WorldMapPolygonUtility.h"

namespace gv {
namespace {

using F = WorldMapFogMesh;
using P = WorldMapPolygonUtility;
using engine::Vec2;

// The outlines run counter-clockwise, as cleaning leaves them. From the L's lower-left 20 by 20
// corner the whole outline is visible. The deep U has no such point: its left arm's inner wall
// needs x below 30 and its right arm's needs x above 70.
const F::Polygon Square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
const F::Polygon LShape{{0, 0}, {100, 0}, {100, 20}, {20, 20}, {20, 100}, {0, 100}};
const F::Polygon DeepU{{0, 0}, {100, 0}, {100, 100}, {70, 100}, {70, 30}, {30, 30}, {30, 100}, {0, 100}};

// Sums signed triangle areas, so a clockwise triangle lowers the total: (0,0), (10,0), (0,10) adds
// 50, and the reverse order takes 50 away. A matching area therefore checks the winding too.
float MeshArea(const engine::Mesh& mesh) {
    float area = 0.f;
    const auto& v = mesh.Vertices();
    const auto& t = mesh.Triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vec2 a = v[static_cast<size_t>(t[i])].XY(), b = v[static_cast<size_t>(t[i + 1])].XY(),
                   c = v[static_cast<size_t>(t[i + 2])].XY();
        area += 0.5f * F::Cross2D(b - a, c - a);
    }
    return area;
}

TEST(WorldMapPolygonTest, CleaningDropsRepeatsAndClosingPointsAndTurnsCounterClockwise) {
    F::Polygon out;
    // The input is clockwise. The point 0.005 from its neighbour and the closing repeat of the
    // start are dropped, and the four left are reversed.
    F::BuildCleanCcwPolygon({{0, 0}, {0, 100}, {0, 100.005f}, {100, 100}, {100, 0}, {0, 0}}, out);
    EXPECT_EQ(out, (F::Polygon{{100, 0}, {100, 100}, {0, 100}, {0, 0}}));
    F::BuildCleanCcwPolygon(Square, out);
    EXPECT_EQ(out, Square);
    F::BuildCleanCcwPolygon({{0, 0}, {50, 50}, {100, 100}}, out);  // collinear: degenerate
    EXPECT_TRUE(out.empty());
    F::BuildCleanCcwPolygon({{0, 0}, {0, 0}, {5, 5}}, out);
    // Two points are left after the repeat is dropped and they are returned as they are, so a
    // caller must check for at least three.
    EXPECT_EQ(out.size(), 2u);
}

TEST(WorldMapPolygonTest, StarCentresKernelsAndEars) {
    EXPECT_TRUE(F::IsStrictStarCenter(Square, {50, 50}));
    EXPECT_FALSE(F::IsStrictStarCenter(Square, {0, 50}));  // on an edge
    // The L's centroid lies beyond 20 in both x and y, in the notch outside the shape.
    EXPECT_FALSE(F::IsStrictStarCenter(LShape, P::ComputeCentroid(LShape)));
    Vec2 k;
    ASSERT_TRUE(F::TryComputeStarKernelCenter(LShape, k));
    EXPECT_TRUE(F::IsStrictStarCenter(LShape, k));
    EXPECT_GT(k.x, 0.f);
    EXPECT_LT(k.x, 20.f);
    EXPECT_GT(k.y, 0.f);
    EXPECT_LT(k.y, 20.f);
    EXPECT_FALSE(F::TryComputeStarKernelCenter(DeepU, k));
    EXPECT_FALSE(F::TryComputeStarKernelCenter({{0, 0}, {1, 1}}, k));
    std::vector<int> ears;
    F::EarClipTriangulateCcw(DeepU, ears);
    // Ear clipping gives n - 2 triangles, here 6 for 8 corners, with three indices each.
    EXPECT_EQ(ears.size(), 3u * 6u);
    F::EarClipTriangulateCcw({{0, 0}, {1, 0}}, ears);
    EXPECT_TRUE(ears.empty());
    EXPECT_TRUE(F::PointInTriangleCcw({5, 0}, {0, 0}, {10, 0}, {0, 10}));  // on an edge
    // The slanted side is x + y = 10, and 6 + 6 = 12 is beyond it.
    EXPECT_FALSE(F::PointInTriangleCcw({6, 6}, {0, 0}, {10, 0}, {0, 10}));
    EXPECT_FLOAT_EQ(F::Cross2D({1, 0}, {0, 1}), 1.f);
}

TEST(WorldMapPolygonTest, MapUtilities) {
    EXPECT_EQ(P::ComputeCentroid({}), Vec2(0, 0));
    EXPECT_EQ(P::ComputeCentroid(Square), Vec2(50, 50));
    EXPECT_TRUE(P::ContainsPoint(LShape, {10, 90}));
    EXPECT_FALSE(P::ContainsPoint(LShape, {50, 50}));
    EXPECT_FALSE(P::ContainsPoint({{0, 0}, {1, 1}}, {0, 0}));
    EXPECT_EQ(P::ComputeBounds(LShape), engine::Rect(0, 0, 100, 100));
    EXPECT_EQ(P::ComputeBounds({}), engine::Rect());
    const std::vector<std::pair<std::string, F::Polygon>> map{{"level_1", LShape}, {"level_2", Square}};
    EXPECT_EQ(P::HitTest(map, {50, 50}), std::optional<std::string>("level_2"));
    // This point is inside both territories; the one listed first wins.
    EXPECT_EQ(P::HitTest(map, {10, 10}), std::optional<std::string>("level_1"));
    EXPECT_EQ(P::HitTest(map, {500, 500}), std::nullopt);
    // The larger ratio is taken so that the map covers the screen: 480 / 2048 = 0.23 would leave
    // the height unfilled, 800 / 2048 = 0.39 does not. A map without a width gets 0.75.
    EXPECT_FLOAT_EQ(P::ComputeMinScale(480, 800, 2048, 2048), 800.f / 2048.f);
    EXPECT_FLOAT_EQ(P::ComputeMinScale(480, 800, 0, 2048), 0.75f);
    // The half view of 240 by 400 must stay on the map, so x is at least 240 and y at most 2048 -
    // 400 = 1648. In the next case the view is 2200 wide, wider than the map, and x goes to the
    // middle.
    EXPECT_EQ(P::ClampCameraCenter({10, 3000}, 240, 400, 2048, 2048), Vec2(240, 1648));
    EXPECT_EQ(P::ClampCameraCenter({10, 10}, 1100, 400, 2048, 2048), Vec2(1024, 400));
}

TEST(WorldMapPolygonTest, RingScaleAndColour) {
    EXPECT_FLOAT_EQ(F::RingScaleAt(0.f), 0.4f);
    // Growth slows towards the end: at half time three quarters of the way is done, 0.4 + 4.8 *
    // 0.75 = 4.
    EXPECT_FLOAT_EQ(F::RingScaleAt(0.5f), 4.0f);
    EXPECT_FLOAT_EQ(F::RingScaleAt(1.f), 5.2f);
    EXPECT_EQ(F::RingColorAt(0.f), engine::Color(0.76f, 0.56f, 1.f, 0.85f));
    const engine::Color end = F::RingColorAt(1.f);
    EXPECT_FLOAT_EQ(end.r, 1.f);
    EXPECT_FLOAT_EQ(end.b, 0.45f);
    EXPECT_FLOAT_EQ(end.a, 0.f);
}

class WorldMapFogTest : public test::GameUiTest {
protected:
    void SetUp() override {
        GameUiTest::SetUp();
        fog = engine::GameObject::Create("Fog")->AddComponent<WorldMapFogMesh>();
    }
    WorldMapFogMesh* fog = nullptr;
};

TEST_F(WorldMapFogTest, AConvexTerritoryIsFannedFromItsVertexMeanWithASkirt) {
    fog->Rebuild({Square});
    const engine::Mesh& mesh = *fog->FogMesh();
    // One centre vertex comes first, then the four corners, so index 3 below is the corner (100,
    // 100).
    ASSERT_EQ(mesh.VertexCount(), 5);
    EXPECT_EQ(mesh.Triangles().size(), 3u * 4u);
    EXPECT_EQ(mesh.Vertices()[0], engine::Vec3(50, 50, 0));
    EXPECT_EQ(mesh.Colors()[0], F::StarMistCenterTint);
    EXPECT_EQ(mesh.Colors()[1], F::StarMistEdgeTint);
    EXPECT_EQ(mesh.UVs()[3], Vec2(100.f / 256.f, 100.f / 256.f));
    EXPECT_NEAR(MeshArea(mesh), 10000.f, 1e-2f);
    const engine::Mesh& skirt = *fog->SkirtMesh();
    // The skirt has an inner and an outer vertex per corner, stored in turn, and two triangles per
    // side.
    EXPECT_EQ(skirt.VertexCount(), 8);
    EXPECT_EQ(skirt.Triangles().size(), 3u * 8u);
    // The outer ring is pushed out along the ray from the centre and fades to nothing.
    const float d = 38.f / std::sqrt(2.f);
    EXPECT_NEAR(skirt.Vertices()[1].x, 0.f - d, 1e-3f);
    EXPECT_NEAR(skirt.Vertices()[1].y, 0.f - d, 1e-3f);
    EXPECT_EQ(skirt.Colors()[0], F::FeatherInnerTint);
    EXPECT_EQ(skirt.Colors()[1], F::FeatherOuterTint);
    engine::GameObject* skirtObject = fog->GetGameObject()->FindChild("StarMistFeatherSkirt");
    ASSERT_NE(skirtObject, nullptr);
    EXPECT_EQ(skirtObject->GetComponent<engine::MeshRenderer>()->sortingOrder, 9);
    EXPECT_EQ(fog->GetComponent<engine::MeshRenderer>()->sortingLayerName(), "Effects");
    ASSERT_TRUE(fog->FogMaterial());
    EXPECT_EQ(fog->FogMaterial()->name, "Mat_WorldMapFog_StarMist");
}

TEST_F(WorldMapFogTest, AClockwiseTwinWithRepeatsCoversTheSameArea) {
    fog->Rebuild({Square});
    // A copy, because the next Rebuild changes the fog mesh while this one is still needed.
    const engine::Mesh ccw = *fog->FogMesh();
    fog->Rebuild({{{0, 0}, {0, 100}, {0, 100}, {100, 100}, {100, 0}, {0, 0}}});
    const engine::Mesh& cw = *fog->FogMesh();
    EXPECT_EQ(cw.VertexCount(), ccw.VertexCount());
    EXPECT_NEAR(MeshArea(cw), MeshArea(ccw), 1e-2f);
    // Reversing the outline changes which corner comes first, so the vertices are compared in
    // sorted order.
    auto sorted = [](const engine::Mesh& m) {
        std::vector<std::pair<float, float>> v;
        for (const auto& p : m.Vertices()) v.emplace_back(p.x, p.y);
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(cw), sorted(ccw));
    EXPECT_EQ(std::count(cw.Colors().begin(), cw.Colors().end(), F::StarMistCenterTint), 1);
}

TEST_F(WorldMapFogTest, AnLShapeFansFromItsKernelAndADeepUIsEarClipped) {
    fog->Rebuild({LShape});
    Vec2 k;
    ASSERT_TRUE(F::TryComputeStarKernelCenter(LShape, k));
    EXPECT_EQ(fog->FogMesh()->Vertices()[0].XY(), k);
    EXPECT_NEAR(MeshArea(*fog->FogMesh()), 100.f * 20.f + 20.f * 80.f, 1e-2f);
    fog->Rebuild({DeepU});
    const engine::Mesh& mesh = *fog->FogMesh();
    // An ear-clipped shape keeps its 8 corners and adds a centre vertex for each of its 6 ears.
    // Every ear is then split into three triangles around its centre, which gives 18 triangles and
    // 6 centre tints.
    EXPECT_EQ(mesh.VertexCount(), 2 * 8 - 2);
    EXPECT_EQ(mesh.Triangles().size(), 3u * 3u * (8u - 2u));
    EXPECT_NEAR(MeshArea(mesh), 10000.f - 40.f * 70.f, 1e-2f);
    EXPECT_EQ(std::count(mesh.Colors().begin(), mesh.Colors().end(), F::StarMistCenterTint), 6);
    // Both at once, with a collinear one skipped.
    fog->Rebuild({Square, {{0, 0}, {5, 5}, {10, 10}}, DeepU});
    EXPECT_EQ(fog->FogMesh()->VertexCount(), 5 + 14);
    fog->Rebuild({});
    EXPECT_EQ(fog->FogMesh()->VertexCount(), 0);
    EXPECT_EQ(fog->SkirtMesh()->VertexCount(), 0);
}

TEST_F(WorldMapFogTest, ATileTextureSetsTheRepeatAndItsHeight) {
    auto tile = std::make_shared<engine::Texture>(512, 256, "mist");
    fog->SetFogTexture(tile);
    EXPECT_FLOAT_EQ(fog->fogTileSize, 512.f);
    EXPECT_EQ(tile->wrapMode, engine::TextureWrapMode::Repeat);
    EXPECT_EQ(fog->FogMaterial()->mainTexture(), tile);
    fog->Rebuild({{{0, 0}, {512, 0}, {512, 256}, {0, 256}}});
    // The tile is 512 wide and 256 high, and u and v are divided by their own size; dividing both
    // by 512 would leave v at 0.5.
    EXPECT_EQ(fog->FogMesh()->UVs()[3], Vec2(1.f, 1.f));
    // The mist drifts with unscaled time.
    Frame(60, 1.0 / 60.0);
    const Vec2 offset = fog->MainTextureOffset();
    EXPECT_NEAR(offset.x, engine::Time::UnscaledTime() * 0.018f, 1e-4f);
    // The drift is written into the mesh's texture coordinates, so the corner that was at 1 now
    // reads 1 plus the offset.
    EXPECT_NEAR(fog->FogMesh()->UVs()[3].y, 1.f + offset.y, 1e-5f);
}

TEST_F(WorldMapFogTest, UnlockRingsGrowFadeAndGo) {
    fog->PlayUnlockDispersion({300, 400});
    ASSERT_EQ(fog->ActiveDispersions().size(), 1u);
    engine::GameObject* ring = fog->ActiveDispersions()[0].Object.Get();
    EXPECT_EQ(ring->GetTransform()->LocalPosition(), engine::Vec3(300, 400, 0));
    EXPECT_EQ(ring->GetComponent<engine::SpriteRenderer>()->sortingOrder, 12);
    EXPECT_EQ(ring->GetComponent<engine::SpriteRenderer>()->sprite, UiVisualGuard::GetOrCreateSoftGlowSprite());
    // Two steps of 0.525 s make up the ring's life of 1.05 s, so the first lands on the halfway
    // scale.
    fog->UpdateDispersions(0.525f);
    EXPECT_FLOAT_EQ(ring->GetTransform()->LocalScale().x, 4.0f);
    fog->UpdateDispersions(0.525f);
    EXPECT_TRUE(fog->ActiveDispersions().empty());
    // The ring leaves the list at once, but the test runs a frame before it looks for the object,
    // so the stored pointer must not be used from here on.
    Frame();
    EXPECT_EQ(fog->GetGameObject()->FindChild("FogUnlockDispersion"), nullptr);
}

}  // namespace
}  // namespace gv
