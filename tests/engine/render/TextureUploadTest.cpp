// After any mix of whole writes and written blocks, what GL holds of a texture is exactly
// its pixels: blocks go up alone, new storage is cleared where nothing was written.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <functional>
#include <memory>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/Texture.h"

namespace engine::test {
namespace {

constexpr int kSide = 64;

std::vector<uint8_t> Block(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    return px;
}

std::vector<uint8_t> ReadBack(Texture& texture) {
    std::vector<uint8_t> out(static_cast<size_t>(texture.Width()) * texture.Height() * 4, 77);
    glBindTexture(GL_TEXTURE_2D, texture.Handle());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

struct UploadCase {
    const char* name;
    std::function<void(Texture&)> steps;
};

class TextureUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SharedDevice() == nullptr) GTEST_SKIP() << "no OpenGL context on this machine";
    }
};

TEST_F(TextureUploadTest, GlHoldsExactlyThePixelsAfterEveryKindOfChange) {
    const UploadCase cases[] = {
        {"nothing written", [](Texture&) {}},
        {"a block on a texture never uploaded",
         [](Texture& t) { t.WriteRegion(8, 8, 4, 4, Block(4, 4, 255, 0, 0)); }},
        {"blocks after the first upload",
         [](Texture& t) {
             t.Handle();
             t.WriteRegion(0, 0, 3, 5, Block(3, 5, 0, 255, 0));
             t.WriteRegion(kSide - 6, kSide - 2, 6, 2, Block(6, 2, 0, 0, 255));
         }},
        {"a block written twice between uploads",
         [](Texture& t) {
             t.WriteRegion(10, 20, 8, 8, Block(8, 8, 255, 255, 0));
             t.Handle();
             t.WriteRegion(12, 22, 4, 4, Block(4, 4, 0, 255, 255));
             t.WriteRegion(12, 22, 4, 4, Block(4, 4, 9, 9, 9));
         }},
        {"a whole write, then a block",
         [](Texture& t) {
             t.SetPixels(Block(kSide, kSide, 30, 60, 90));
             t.Handle();
             t.WriteRegion(5, 6, 7, 8, Block(7, 8, 200, 100, 50));
         }},
        {"a block, then a single pixel before the first upload",
         [](Texture& t) {
             t.WriteRegion(1, 1, 2, 2, Block(2, 2, 255, 0, 255));
             t.SetPixel(40, 40, Color(1.f, 1.f, 1.f, 1.f));
         }},
        {"more blocks than are kept apart",
         [](Texture& t) {
             t.Handle();
             for (int i = 0; i < 60; ++i) t.WriteRegion(i, i, 2, 1, Block(2, 1, static_cast<uint8_t>(i * 4), 0, 0));
         }},
    };
    for (const UploadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Texture texture(kSide, kSide, c.name);
        c.steps(texture);
        const std::vector<uint8_t> gl = ReadBack(texture);
        const std::span<const uint8_t> cpu = texture.Pixels();
        ASSERT_EQ(gl.size(), cpu.size());
        EXPECT_TRUE(std::equal(gl.begin(), gl.end(), cpu.begin()));
    }
}

}  // namespace
}  // namespace engine::test
