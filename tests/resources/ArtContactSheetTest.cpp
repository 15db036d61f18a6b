// Contact sheets of the shipped sprite set, drawn offscreen into PNGs under
// the build folder (art_sheets/<group>.png) for a look by eye: one cell per
// key, clips as a row of frames, repeating tiles tiled, on the magic field's
// deep blue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "data/AssetManifestLoader.h"
#include "data/SpriteImageResolver.h"
#include "engine/platform/Resources.h"
#include "engine/render/Screenshot.h"
#include "engine/render/TextureCache.h"

namespace gv::test {
namespace {

constexpr int Cell = 112;
constexpr int Columns = 12;

// An RGBA picture with its bottom row first, like the textures.
struct Canvas {
    int width, height;
    std::vector<uint8_t> rgba;
    Canvas(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4) {}

    void Fill(int x0, int y0, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        for (int y = std::max(y0, 0); y < std::min(y0 + h, height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x0 + w, width); ++x) {
                uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
            }
    }

    // The sprite's pixel rect scaled into the box (x0, y0, w, h), proportions kept,
    // blended over what is there; tiled instead when `tile`.
    void Draw(const engine::Sprite& sprite, int x0, int y0, int w, int h, bool tile) {
        const auto& tex = *sprite.texture();
        const engine::Rect r = sprite.rect();
        float scale = std::min(w / r.width, h / r.height);
        if (tile) scale = std::min(1.f, scale * 2.f);
        const int dw = tile ? w : std::max(1, static_cast<int>(r.width * scale));
        const int dh = tile ? h : std::max(1, static_cast<int>(r.height * scale));
        const int ox = x0 + (w - dw) / 2, oy = y0 + (h - dh) / 2;
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x) {
                const float u = std::fmod(x / scale, r.width), v = std::fmod(y / scale, r.height);
                const engine::Color c = tex.GetPixel(static_cast<int>(r.x + u), static_cast<int>(r.y + v));
                const int cx = ox + x, cy = oy + y;
                if (cx < 0 || cy < 0 || cx >= width || cy >= height) continue;
                uint8_t* p = &rgba[(static_cast<size_t>(cy) * width + cx) * 4];
                for (int k = 0; k < 3; ++k) {
                    const float src = k == 0 ? c.r : k == 1 ? c.g : c.b;
                    p[k] = static_cast<uint8_t>(std::lround(src * 255.f * c.a + p[k] * (1.f - c.a)));
                }
            }
    }
};

std::string GroupOf(const SpriteEntry& entry) {
    const std::string g = entry.groups.empty() ? "Other" : entry.groups.front();
    if (g == "Map" || g == "Shop" || g == "Ranks" || g == "Icons" || g == "Help") return "UI_" + g;
    return g;
}

TEST(ArtContactSheetTest, EveryGroupIsDrawnIntoItsSheet) {
    engine::Resources::SetRoot(GLV_RESOURCES_DIR);
    SpriteRegistrySO sprites;
    AudioCatalogSO audio;
    ASSERT_TRUE(AssetManifestLoader::LoadFromResources(sprites, audio));
    std::map<std::string, std::vector<std::shared_ptr<SpriteEntry>>> groups;
    for (const auto& entry : sprites.sprites) groups[GroupOf(*entry)].push_back(entry);
    ASSERT_GE(groups.size(), 8u);

    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "art_sheets";
    std::filesystem::create_directories(folder);
    for (const auto& [group, entries] : groups) {
        // A clip takes a row of up to six cells, a still one cell.
        int cells = 0;
        for (const auto& e : entries) cells += std::min<int>(std::max<int>(e->FrameCount(), 1), 6);
        cells += Columns;  // room for rows that start a clip afresh
        const int rows = (cells + Columns - 1) / Columns;
        Canvas canvas(Columns * Cell, rows * Cell);
        canvas.Fill(0, 0, canvas.width, canvas.height, 16, 22, 58);
        int at = 0, drawn = 0;
        for (const auto& e : entries) {
            const int frames = std::min<int>(std::max<int>(e->FrameCount(), 1), 6);
            if (at % Columns + frames > Columns) at += Columns - at % Columns;
            for (int f = 0; f < frames; ++f, ++at) {
                const int x = (at % Columns) * Cell, y = canvas.height - (at / Columns + 1) * Cell;
                canvas.Fill(x + 2, y + 2, Cell - 4, Cell - 4, 34, 44, 99);
                const int index = e->FrameCount() > 6 ? f * e->FrameCount() / 6 : f;
                auto sprite = SpriteImageResolver::Resolve(e->GetFrame(index));
                ASSERT_TRUE(sprite) << e->name;
                canvas.Draw(*sprite, x + 6, y + 6, Cell - 12, Cell - 12, e->isRepeatingTile);
                ++drawn;
            }
        }
        EXPECT_GT(drawn, 0) << group;
        const auto path = (folder / (group + ".png")).string();
        EXPECT_TRUE(engine::Screenshot::SavePNG(path, canvas.rgba, canvas.width, canvas.height)) << path;
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    SpriteImageResolver::Clear();
    engine::TextureCache::Clear();
    engine::Resources::SetRoot("");
}

}  // namespace
}  // namespace gv::test
