// Offscreen colour buffers keep what is drawn into them as their format allows: RGBA8 clamps
// to 0..1 in steps of 1/255, halves keep colours past one to about three decimal digits, full
// floats keep them whole.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <array>

#include "RenderTestSupport.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/GLProgram.h"

namespace engine::test {
namespace {

constexpr std::string_view FillFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

std::array<float, 4> FillAndRead(RenderTarget& target, GLProgram& fill, const std::array<float, 4>& color) {
    std::array<float, 4> read{};
    if (!target.Bind() || !fill.Use()) return read;
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    fill.Set("uColor", color[0], color[1], color[2], color[3]);
    BatchRenderer::Shared().DrawFullscreen();
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_FLOAT, read.data());
    return read;
}

TEST(RenderTargetFormats, EachKeepsTheRangeAndPrecisionItIsFor) {
    if (SharedDevice() == nullptr) GTEST_SKIP() << "no OpenGL context on this machine";
    GLProgram fill(BuiltinShaders::FullscreenVertex, FillFragment);
    const std::array<float, 4> written{2.5f, 0.25f, 1000.125f, 1.f / 4096.f};
    struct Case {
        const char* name;
        RenderTarget::Format format;
        bool hdr;
        std::array<float, 4> expected;
        float tolerance;
    };
    const Case cases[] = {
            {"rgba8", RenderTarget::Format::Rgba8, false, {1.f, 0.25f, 1.f, 0.f}, 0.5f / 255.f},
            {"half", RenderTarget::Format::Half, true, {2.5f, 0.25f, 1000.f, 1.f / 4096.f}, 1e-6f},
            {"float", RenderTarget::Format::Float, true, written, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderTarget target(4, 4, c.format);
        EXPECT_EQ(target.IsHdr(), c.hdr);
        const std::array<float, 4> read = FillAndRead(target, fill, written);
        for (size_t i = 0; i < read.size(); ++i) EXPECT_NEAR(read[i], c.expected[i], c.tolerance) << "channel " << i;
    }
    RenderTarget::BindDefault();
}

}  // namespace
}  // namespace engine::test
