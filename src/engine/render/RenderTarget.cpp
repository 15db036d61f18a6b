#include "engine/render/RenderTarget.h"

#include <epoxy/gl.h>

#include <stdexcept>

#include "engine/platform/EngineLog.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

RenderTarget::RenderTarget(int width, int height, Format format) : _width(width), _height(height), _format(format) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw std::invalid_argument("render target size out of range");
}

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
    if (_glGeneration == GraphicsDevice::Generation() && GraphicsDevice::Current()) {
        if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
        if (_texture) glDeleteTextures(1, &_texture);
    }
    _framebuffer = 0;
    _texture = 0;
}

void RenderTarget::Resize(int width, int height) {
    if (width == _width && height == _height) return;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw std::invalid_argument("render target size out of range");
    Release();
    _width = width;
    _height = height;
}

bool RenderTarget::Ensure() {
    if (GraphicsDevice::Current() == nullptr) return false;
    if (_glGeneration != GraphicsDevice::Generation()) {
        _framebuffer = 0;
        _texture = 0;
        _glGeneration = GraphicsDevice::Generation();
    }
    if (_framebuffer != 0) return true;
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    const GLint internal = _format == Format::Float ? GL_RGBA32F : _format == Format::Half ? GL_RGBA16F : GL_RGBA8;
    const GLenum type = _format == Format::Float ? GL_FLOAT : _format == Format::Half ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, _width, _height, 0, GL_RGBA, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        EngineLog::Error("Render", "render target incomplete");
        Release();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    return true;
}

bool RenderTarget::Bind() {
    if (!Ensure()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _width, _height);
    return true;
}

void RenderTarget::BindDefault() {
    if (GraphicsDevice::Current()) glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

unsigned RenderTarget::ColorTexture() { return Ensure() ? _texture : 0; }

std::vector<uint8_t> RenderTarget::ReadPixels() {
    if (!Bind()) return {};
    return ReadFramebufferPixels(0, 0, _width, _height);
}

std::vector<uint8_t> ReadFramebufferPixels(int x, int y, int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    if (GraphicsDevice::Current() == nullptr || pixels.empty()) return pixels;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace engine
