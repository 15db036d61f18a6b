/*
 * Tests the clickable map outlines and the database that holds them. A table of shapes checks the
 * centre and bounds worked out from the points, then the same values are checked after a JSON load
 * and after a polygon is pushed in by hand. The load test ends with a hit test that combines the
 * bounds with the exact outline.
 */
#include <gtest/gtest.h>

#include "core/MathUtils.h"
#include "data/WorldMapDatabaseSO.h"

namespace gv {
namespace {

// A centre of (0, 0), the default here, stands for "not given" and makes the metrics use the
// points instead.
MapPolygonEntry Polygon(std::vector<engine::Vec2> points, float cx = 0.f, float cy = 0.f) {
    MapPolygonEntry p;
    p.points = std::move(points);
    p.centerX = cx;
    p.centerY = cy;
    return p;
}

TEST(MapPolygonEntryTest, DerivedMetrics) {
    struct Case {
        const char* what;
        MapPolygonEntry polygon;
        engine::Vec2 centre;
        engine::Rect bounds;
    };
    Case cases[] = {
        {"square", Polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}}), {50, 50}, {0, 0, 100, 100}},
        {"closed square", Polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}), {50, 50}, {0, 0, 100, 100}},
        {"given centre", Polygon({{0, 0}, {100, 0}, {100, 100}}, 700, 300), {700, 300}, {0, 0, 100, 100}},
        {"one point", Polygon({{40, 60}}), {40, 60}, {40, 60, 0, 0}},
        {"no points", Polygon({}, 5, 5), {0, 0}, {0, 0, 0, 0}},
        // The vertex mean, not the area centroid.
        {"uneven", Polygon({{0, 0}, {30, 0}, {30, 30}, {0, 90}}), {15, 30}, {0, 0, 30, 90}},
    };
    // In the closed square the repeated first point is left out of the mean: counting it would
    // give 200 / 5 = 40 rather than 50. The uneven shape averages to (60 / 4, 120 / 4) = (15, 30).
    // Without points even a given centre yields (0, 0).
    for (auto& c : cases) {
        c.polygon.ComputeDerivedMetrics();
        EXPECT_EQ(c.polygon.Centroid(), c.centre) << c.what;
        EXPECT_EQ(c.polygon.bounds, c.bounds) << c.what;
    }
}

TEST(WorldMapDatabaseTest, LoadsPolygonsAndComputesMetrics) {
    WorldMapDatabaseSO db;
    ASSERT_TRUE(db.LoadFromJson(R"({"polygons": [
        {"levelId": "h_1", "points": [{"x": 0, "y": 0}, {"x": 100, "y": 0}, {"x": 100, "y": 100}, {"x": 0, "y": 100}],
         "bounds": {"x": 5, "y": 5, "width": 1, "height": 1}},
        {"levelId": "h_2", "centerX": 700, "centerY": 300, "points": [{"x": 600, "y": 200}, {"x": 800, "y": 200}, {"x": 700, "y": 400}]},
        {"levelId": "h_3"}
    ]})"));
    auto h1 = db.Get("h_1");
    ASSERT_NE(h1, nullptr);
    EXPECT_EQ(h1->bounds, engine::Rect(0, 0, 100, 100));  // stored bounds are recomputed
    EXPECT_EQ(h1->Centroid(), engine::Vec2(50, 50));
    EXPECT_EQ(db.Get("h_2")->Centroid(), engine::Vec2(700, 300));
    EXPECT_EQ(db.Get("h_2")->bounds, engine::Rect(600, 200, 200, 200));
    ASSERT_NE(db.Get("h_3"), nullptr);  // indexed without points
    EXPECT_EQ(db.Get("h_3")->bounds, engine::Rect());
    EXPECT_EQ(db.Get(""), nullptr);
    EXPECT_EQ(db.Get("a_1"), nullptr);
    EXPECT_EQ(db.mapWidth, 2048);

    // A tap test as the world map does it: bounds first, then the outline.
    const auto& p = *db.Get("h_2");
    // At y = 390 the triangle is only about 10 wide, from x = 695 to 705, so (610, 390) lies
    // inside the bounds but outside the outline.
    const engine::Vec2 inside(700, 250), outsideOutline(610, 390);
    EXPECT_TRUE(p.bounds.Contains(inside) && MathUtils::ContainsPoint(p.points, inside));
    EXPECT_TRUE(p.bounds.Contains(outsideOutline));
    EXPECT_FALSE(MathUtils::ContainsPoint(p.points, outsideOutline));
    EXPECT_FALSE(p.bounds.Contains(engine::Vec2(800, 250)));  // half-open on the far edge
}

TEST(WorldMapDatabaseTest, RebuildComputesPolygonsWithoutBounds) {
    WorldMapDatabaseSO db;
    auto added = std::make_shared<MapPolygonEntry>(Polygon({{10, 10}, {30, 10}, {20, 40}}));
    added->levelId = "a_2";
    db.polygons.push_back(added);
    // Nothing computed the metrics beforehand: this first lookup builds the index and fills them
    // in. The points span 10 to 30 by 10 to 40, and their mean is (60 / 3, 60 / 3) = (20, 20).
    ASSERT_EQ(db.Get("a_2"), added);
    EXPECT_EQ(added->bounds, engine::Rect(10, 10, 20, 30));
    EXPECT_EQ(added->Centroid(), engine::Vec2(20, 20));
}

}  // namespace
}  // namespace gv
