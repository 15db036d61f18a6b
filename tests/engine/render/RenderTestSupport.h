#pragma once
// Shared set-up of the pixel tests: one hidden GL context for the whole test
// binary, an RGBA8 target, and pixel reads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/EngineLog.h"
#include "engine/render/BatchRenderer.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"

namespace engine::test {

struct Rgba {
    int r, g, b, a;
};

inline GraphicsDevice* SharedDevice() {
    static std::unique_ptr<GraphicsDevice> device = GraphicsDevice::CreateHidden(64, 64);
    if (device) device->MakeCurrent();
    return device.get();
}

// A test's own shader, its includes expanded as the shader library does for files: the
// engine's pieces ("Engine/SpriteVertex.glsl") come from code. Fails the test on a bad include.
std::shared_ptr<Shader> TestShader(const std::string& name, const std::string& source);

// Collects the engine's warning lines while alive.
class EngineLogCapture {
public:
    EngineLogCapture() {
        EngineLog::SetSink([this](EngineLogLevel level, const std::string& line) {
            if (level != EngineLogLevel::Info) warnings.push_back(line);
        });
    }
    ~EngineLogCapture() { EngineLog::ResetSink(); }
    int CountContaining(const std::string& text) const {
        int n = 0;
        for (const auto& w : warnings) n += w.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    std::vector<std::string> warnings;
};

class PixelTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    void SetUp() override {
        if (SharedDevice() == nullptr) GTEST_SKIP() << "no OpenGL context on this machine";
        target = std::make_unique<RenderTarget>(kSize, kSize);
        ASSERT_TRUE(target->Bind());
        Clear(0.f, 0.f, 0.f, 1.f);
    }

    void Clear(float r, float g, float b, float a);

    // Draws the list with world units = target pixels (0..64 on both axes).
    void DrawPixels(DrawList& list) {
        target->Bind();
        RenderView view;
        view.viewProjection = Mat4::Ortho(0.f, kSize, 0.f, kSize);
        view.viewport = {0, 0, kSize, kSize};
        BatchRenderer::Shared().Draw(list, view);
        pixels = target->ReadPixels();
    }

    Rgba At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * kSize + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }

    std::unique_ptr<RenderTarget> target;
    std::vector<uint8_t> pixels;
};

// Channel within tolerance (blending and filtering round by one step or two).
#define EXPECT_RGB_NEAR(px, R, G, B)                                      \
    do {                                                                  \
        const auto _p = (px);                                             \
        EXPECT_NEAR(_p.r, (R), 3) << "red";                               \
        EXPECT_NEAR(_p.g, (G), 3) << "green";                             \
        EXPECT_NEAR(_p.b, (B), 3) << "blue";                              \
    } while (0)

}  // namespace engine::test
