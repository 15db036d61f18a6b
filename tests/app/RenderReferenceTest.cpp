// The battle, the home screen and the world map drawn offscreen must keep their look: each frame
// is compared with a committed reference picture (tests/data/render_reference/<name>.png), every
// pixel's channels within a small tolerance. The frames drawn go to "render_reference/" under the
// build folder, with a picture of where they differ when they do. Running with
// GLV_WRITE_RENDER_REFERENCE=1 rewrites the references from what is drawn now.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "OffscreenGameFixture.h"
#include "core/IHelpTriggerService.h"
#include "core/IProgressService.h"
#include "core/MathUtils.h"
#include "core/ServiceLocator.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Screenshot.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

// A channel may differ by this much (of 255) from the reference.
constexpr int ChannelTolerance = 8;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // bottom row first, as GL reads them
};

// The PNG as RGBA, bottom row first; empty when it cannot be read.
Picture LoadPng(const fs::path& path) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (loaded == nullptr) return picture;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) return picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    picture.rgba.resize(row * static_cast<size_t>(rgba->h));
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(picture.rgba.data() + static_cast<size_t>(rgba->h - 1 - y) * row,
                    src + static_cast<size_t>(y) * rgba->pitch, row);
    SDL_FreeSurface(rgba);
    return picture;
}

struct Difference {
    int worst = 0;           // largest channel difference
    long pixelsBeyond = 0;   // pixels with a channel beyond the tolerance
    int firstX = -1, firstY = -1;  // one of them, from the top left
    std::vector<uint8_t> map;      // white where beyond, the frame dimmed elsewhere
};

Difference Compare(const Picture& drawn, const Picture& reference) {
    Difference d;
    d.map.resize(drawn.rgba.size());
    for (size_t p = 0; p < drawn.rgba.size(); p += 4) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(drawn.rgba[p + c]) - int(reference.rgba[p + c])));
        d.worst = std::max(d.worst, worst);
        const bool beyond = worst > ChannelTolerance;
        for (size_t c = 0; c < 3; ++c) d.map[p + c] = beyond ? 255 : static_cast<uint8_t>(drawn.rgba[p + c] / 4);
        d.map[p + 3] = 255;
        if (beyond && d.pixelsBeyond++ == 0) {
            const long index = static_cast<long>(p / 4);
            d.firstX = static_cast<int>(index % drawn.width);
            d.firstY = drawn.height - 1 - static_cast<int>(index / drawn.width);
        }
    }
    return d;
}

class RenderReferenceTest : public OffscreenGameFixture {
protected:
    RenderReferenceTest() : OffscreenGameFixture("glv_render_ref_") {}

    void SetUp() override {
        OffscreenGameFixture::SetUp();
        if (IsSkipped()) return;
        outDir = fs::current_path() / "render_reference";
        fs::create_directories(outDir);
        // The scatter of the effects comes from these sources: the same seeds draw the same frame.
        engine::Random::InitState(7);
        MathUtils::SetRandomSeed(3);
        AppBootstrap::EnsureBootstrapped();
        for (int topic = 1; topic <= 15; ++topic) ServiceLocator::Get<IHelpTriggerService>().MarkTopicShown(topic);
    }

    // Loads the scene, runs `frames` frames and compares the last one with the reference `name`.
    void Check(const char* scene, int frames, const std::string& name) {
        ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(scene));
        app->StepFrames(frames, 1.0 / 60.0);
        engine::RenderTarget::BindDefault();
        Picture drawn;
        drawn.width = engine::Screen::Width();
        drawn.height = engine::Screen::Height();
        drawn.rgba = engine::ReadFramebufferPixels(0, 0, drawn.width, drawn.height);
        ASSERT_EQ(drawn.rgba.size(), static_cast<size_t>(drawn.width) * drawn.height * 4);
        ASSERT_TRUE(engine::Screenshot::SavePNG((outDir / (name + ".png")).string(), drawn.rgba, drawn.width, drawn.height));

        const fs::path referencePath = fs::path(GLV_TEST_DATA_DIR) / "render_reference" / (name + ".png");
        const char* write = std::getenv("GLV_WRITE_RENDER_REFERENCE");
        if (write != nullptr && std::string(write) == "1") {
            fs::create_directories(referencePath.parent_path());
            ASSERT_TRUE(engine::Screenshot::SavePNG(referencePath.string(), drawn.rgba, drawn.width, drawn.height));
            return;
        }
        const Picture reference = LoadPng(referencePath);
        ASSERT_FALSE(reference.rgba.empty()) << "no reference " << referencePath;
        ASSERT_EQ(reference.width, drawn.width) << name;
        ASSERT_EQ(reference.height, drawn.height) << name;
        const Difference d = Compare(drawn, reference);
        if (d.pixelsBeyond > 0) {
            engine::Screenshot::SavePNG((outDir / (name + "_difference.png")).string(), d.map, drawn.width, drawn.height);
            ADD_FAILURE() << name << ": " << d.pixelsBeyond << " pixels differ by more than " << ChannelTolerance
                          << " (worst " << d.worst << "), the first at " << d.firstX << "," << d.firstY
                          << " from the top left; see " << (outDir / (name + "_difference.png"));
        }
    }

    fs::path outDir;
};

TEST_F(RenderReferenceTest, TheBattleKeepsItsLook) { Check("07_Combat", 90, "battle"); }

TEST_F(RenderReferenceTest, TheHomeScreenKeepsItsLook) { Check("02_Home", 40, "home"); }

TEST_F(RenderReferenceTest, TheWorldMapKeepsItsLook) {
    auto& progress = ServiceLocator::Get<IProgressService>();
    for (const char* id : {"h_1", "h_2", "h_3", "h_4"}) progress.Profile().MarkLevelCompleted(id, GameMode::Normal);
    Check("03_WorldMap", 40, "world_map");
}

}  // namespace
}  // namespace gv
