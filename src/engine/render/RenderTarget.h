#pragma once
// An offscreen colour buffer: RGBA8; RGBA16F for HDR scene colour and light; RGBA32F for
// small buffers read many times over, where the software driver filters full floats
// faster than it widens halves.
#include <cstdint>
#include <vector>

namespace engine {

class RenderTarget {
public:
    enum class Format { Rgba8, Half, Float };

    RenderTarget(int width, int height, bool hdr = false) : RenderTarget(width, height, hdr ? Format::Half : Format::Rgba8) {}
    RenderTarget(int width, int height, Format format);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool IsHdr() const { return _format != Format::Rgba8; }
    void Resize(int width, int height);

    // Binds for drawing (creating the GL objects when needed); false without GL.
    bool Bind();
    static void BindDefault();
    unsigned ColorTexture();

    // RGBA8, bottom row first.
    std::vector<uint8_t> ReadPixels();

private:
    void Release();
    bool Ensure();

    int _width;
    int _height;
    Format _format;
    unsigned _framebuffer = 0;
    unsigned _texture = 0;
    uint64_t _glGeneration = 0;
};

// Reads the bound framebuffer's pixels in the given rectangle, RGBA8 bottom row first.
std::vector<uint8_t> ReadFramebufferPixels(int x, int y, int width, int height);

}  // namespace engine
