#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/SpriteGeometry.h"
#include "engine/render/TextureAtlas.h"

namespace engine::test {
namespace {

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override { TextureAtlas::Shared().Clear(); }
    void TearDown() override { TextureAtlas::Shared().Clear(); }
};

using Keys = std::vector<std::pair<int, int>>;  // sorting layer, order per command

// The commands in the order the built indices draw them (every command a quad).
std::vector<uint32_t> DrawnOrder(const DrawList& list) {
    std::vector<uint32_t> order;
    const auto indices = list.SortedIndices();
    for (size_t i = 0; i < indices.size(); i += 6) {
        const uint32_t vertex = *std::min_element(indices.begin() + i, indices.begin() + i + 6);
        for (uint32_t c = 0; c < list.Commands().size(); ++c)
            if (list.Commands()[c].firstVertex == vertex) order.push_back(c);
    }
    return order;
}

std::vector<uint32_t> ExpectedOrder(const Keys& keys) {
    std::vector<uint32_t> order(keys.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    return order;
}

// The list starts each sort from the order of its last build; whatever the frame before drew,
// the result is the full sort by layer, order and submission.
TEST_F(DrawListTest, EveryFrameDrawsInTheFullSortOrderWhateverTheFrameBefore) {
    std::mt19937 rng(7);
    auto randomKeys = [&](size_t n, int spread) {
        Keys k(n);
        for (auto& [layer, order] : k)
            layer = static_cast<int>(rng() % 3) - 1, order = static_cast<int>(rng() % spread) - spread / 2;
        return k;
    };
    std::vector<Keys> frames;
    frames.push_back(randomKeys(200, 50));
    for (int f = 0; f < 4; ++f) {  // small moves, as creeps walking: the kept order is nearly right
        Keys k = frames.back();
        for (int i = 0; i < 10; ++i) k[rng() % k.size()].second += static_cast<int>(rng() % 5) - 2;
        frames.push_back(std::move(k));
    }
    Keys grown = frames.back();  // commands added at the end, then dropped from the end
    for (const auto& key : randomKeys(30, 50)) grown.push_back(key);
    frames.push_back(grown);
    frames.push_back(Keys(frames.front().begin(), frames.front().begin() + 120));
    Keys reversed = frames.back();  // everything out of place: past the insertion budget
    std::reverse(reversed.begin(), reversed.end());
    for (size_t i = 0; i < reversed.size(); ++i) reversed[i] = {0, -static_cast<int>(i)};
    frames.push_back(reversed);
    frames.push_back(Keys(90, {0, 0}));  // all tied: submission order alone
    frames.push_back({{INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}, {-1, 0}, {0, -1}, {INT32_MIN, INT32_MIN}});
    frames.push_back({});
    frames.push_back(randomKeys(64, 4));

    DrawList list;
    for (size_t f = 0; f < frames.size(); ++f) {
        list.Clear();
        for (const auto& [layer, order] : frames[f]) {
            Vertex* v = list.AddQuad({.sortingLayerValue = layer, .sortingOrder = order});
            for (int i = 0; i < 4; ++i) v[i] = Vertex{};
        }
        list.Build();
        EXPECT_EQ(DrawnOrder(list), ExpectedOrder(frames[f])) << "frame " << f;
    }
}

// Building resolves a command once: building again, or after more commands were added,
// moves no vertex onto the atlas a second time.
TEST_F(DrawListTest, BuildingAgainMovesEachCommandOntoTheAtlasOnce) {
    auto icon = std::make_shared<Texture>(16, 16, "icon");
    DrawList list;
    AppendRect(list, {.texture = icon.get()}, Affine2D{}, {0, 0, 16, 16}, {0, 0, 1, 1}, Color::White());
    list.Build();
    const TextureAtlas::Placement* placed = TextureAtlas::Shared().Place(*icon);
    ASSERT_NE(placed, nullptr);
    const std::vector<Vertex> first(list.Vertices().begin(), list.Vertices().end());
    EXPECT_FLOAT_EQ(first[0].u, placed->uv.x);
    EXPECT_FLOAT_EQ(first[3].u, placed->uv.XMax());

    list.Build();
    AppendRect(list, {.texture = icon.get(), .sortingOrder = -1}, Affine2D{}, {0, 0, 8, 8}, {0, 0, 1, 1},
               Color::White());
    list.Build();
    ASSERT_EQ(list.Vertices().size(), 8u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(list.Vertices()[i].u, first[i].u) << i;
        EXPECT_FLOAT_EQ(list.Vertices()[i].v, first[i].v) << i;
        EXPECT_FLOAT_EQ(list.Vertices()[4 + i].u, first[i].u) << i;
        EXPECT_FLOAT_EQ(list.Vertices()[4 + i].v, first[i].v) << i;
    }
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].indexCount, 12u);
    EXPECT_EQ(DrawnOrder(list), (std::vector<uint32_t>{1, 0}));
}

// A mesh written in place keeps only whole triangles; one left without a triangle leaves no
// trace, and what follows indexes its own vertices.
TEST_F(DrawListTest, MeshRoomKeepsWholeTrianglesAndDropsAnEmptyMesh) {
    DrawList list;
    DrawList::MeshRoom room = list.BeginMesh({}, 3, 6);
    list.EndMesh(2);
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.Vertices().size(), 0u);

    room = list.BeginMesh({}, 4, 9);
    for (uint32_t i = 0; i < 4; ++i) room.vertices[i] = Vertex{};
    const uint32_t tri[] = {0, 1, 2, 2, 3, 0, 1};
    for (uint32_t i = 0; i < 7; ++i) room.indices[i] = room.firstVertex + tri[i];
    list.EndMesh(7);  // the partial triangle goes
    Vertex* quad = list.AddQuad({});
    for (int i = 0; i < 4; ++i) quad[i] = Vertex{};
    list.Build();
    ASSERT_EQ(list.Commands().size(), 2u);
    EXPECT_EQ(list.Commands()[0].indexCount, 6u);
    const auto indices = list.SortedIndices();
    EXPECT_EQ(std::vector<uint32_t>(indices.begin(), indices.end()),
              (std::vector<uint32_t>{0, 1, 2, 2, 3, 0, 4, 6, 5, 6, 7, 5}));
}

}  // namespace
}  // namespace engine::test
