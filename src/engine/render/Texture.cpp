#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "engine/platform/EngineLog.h"
#include "engine/platform/FileStream.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/SdlImageLibrary.h"
#include "engine/render/TextureAtlas.h"

namespace engine {

namespace {
// More written blocks than this since the last upload go up as one whole upload.
constexpr size_t kMaxDirtyRegions = 32;

// New GL storage can be cleared to zero on the driver's side (GL 4.4 or the extension).
bool CanClearTextures() {
    static const bool can = epoxy_gl_version() >= 44 || epoxy_has_gl_extension("GL_ARB_clear_texture");
    return can;
}

uint8_t ToByte(float v) {
    if (!(v > 0.f)) return 0;
    if (v >= 1.f) return 255;
    return static_cast<uint8_t>(std::nearbyint(v * 255.f));
}
}  // namespace

Texture::Texture(int width, int height, std::string name)
    : _width(width), _height(height), _name(std::move(name)) {
    static std::atomic<uint64_t> nextId{1};
    _id = nextId.fetch_add(1, std::memory_order_relaxed);
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw std::invalid_argument("texture size out of range");
    _pixelBytes = static_cast<size_t>(width) * height * 4;
    _pixels.reset(static_cast<uint8_t*>(std::calloc(_pixelBytes, 1)));
    if (!_pixels) throw std::bad_alloc();
}

void Texture::FreeBytes::operator()(uint8_t* bytes) const { std::free(bytes); }

void Texture::MarkAllWritten() {
    _allDirty = true;
    _zeroBesideRegions = false;
    _dirtyRegions.clear();
    ++_revision;
}

Texture::~Texture() {
    if (_placedInAtlas) TextureAtlas::ReleaseTexture(_id);
    if (_glName != 0 && _glGeneration == GraphicsDevice::Generation() && GraphicsDevice::Current())
        glDeleteTextures(1, &_glName);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::span<const uint8_t> rgba,
                                             std::string name) {
    auto texture = std::make_shared<Texture>(width, height, std::move(name));
    texture->SetPixels(rgba);
    return texture;
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* loaded, const std::string& name) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr || rgba->w <= 0 || rgba->h <= 0 || rgba->w > 16384 || rgba->h > 16384) {
        if (rgba) SDL_FreeSurface(rgba);
        EngineLog::Warn("Render", "texture not loaded: " + name + " (bad image)");
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(rgba->w, rgba->h, name);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    // Images are stored top row first; textures keep the bottom row first.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(texture->_pixels.get() + static_cast<size_t>(rgba->h - 1 - y) * rowBytes,
                    src + static_cast<size_t>(y) * rgba->pitch, rowBytes);
    texture->MarkAllWritten();
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return texture;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path) {
    const SdlImageLibrary* image = SdlImageLibrary::Load();
    if (image == nullptr) {
        EngineLog::Warn("Render", "texture not loaded: " + path + " (no image library)");
        return nullptr;
    }
    SDL_RWops* file = OpenFileStream(path);
    SDL_Surface* loaded = file != nullptr ? image->Load_RW(file, 1) : nullptr;
    if (loaded == nullptr) {
        EngineLog::Warn("Render", "texture not loaded: " + path + " (" + SDL_GetError() + ")");
        return nullptr;
    }
    return FromSurface(loaded, path);
}

std::shared_ptr<Texture> Texture::LoadSvgFile(const std::string& path, int width, int height) {
    if (width < 0 || height < 0 || width > 16384 || height > 16384) {
        EngineLog::Warn("Render", "texture not loaded: " + path + " (size out of range)");
        return nullptr;
    }
    const SdlImageLibrary* image = SdlImageLibrary::Load();
    if (image == nullptr) {
        EngineLog::Warn("Render", "texture not loaded: " + path + " (no image library)");
        return nullptr;
    }
    SDL_RWops* file = OpenFileStream(path);
    if (file == nullptr) {
        EngineLog::Warn("Render", "texture not loaded: " + path + " (" + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_Surface* loaded = image->LoadSizedSVG_RW(file, width, height);
    SDL_RWclose(file);
    if (loaded == nullptr) {
        EngineLog::Warn("Render", "texture not loaded: " + path + " (" + SDL_GetError() + ")");
        return nullptr;
    }
    return FromSurface(loaded, path);
}

std::shared_ptr<Texture> Texture::LoadFileOrFallback(const std::string& path) {
    auto texture = LoadFile(path);
    return texture ? texture : Missing();
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        auto t = std::make_shared<Texture>(4, 4, "White");
        std::fill(t->_pixels.get(), t->_pixels.get() + t->_pixelBytes, uint8_t{255});
        t->MarkAllWritten();
        t->filterMode = FilterMode::Point;
        return t;
    }();
    return white;
}

const std::shared_ptr<Texture>& Texture::Missing() {
    static const std::shared_ptr<Texture> missing = [] {
        auto t = std::make_shared<Texture>(8, 8, "Missing");
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                t->SetPixel(x, y, ((x / 4 + y / 4) % 2) ? Color(1.f, 0.f, 1.f) : Color(0.1f, 0.f, 0.1f));
        t->filterMode = FilterMode::Point;
        t->wrapMode = TextureWrapMode::Repeat;
        return t;
    }();
    return missing;
}

void Texture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = _pixels.get() + (static_cast<size_t>(y) * _width + x) * 4;
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
    MarkAllWritten();
}

Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const uint8_t* p = _pixels.get() + (static_cast<size_t>(y) * _width + x) * 4;
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Texture::SetPixels(std::span<const uint8_t> rgba) {
    if (rgba.size() != _pixelBytes) throw std::invalid_argument("pixel count does not match texture size");
    std::copy(rgba.begin(), rgba.end(), _pixels.get());
    MarkAllWritten();
}

void Texture::WriteRegion(int x, int y, int width, int height, std::span<const uint8_t> rgba) {
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > _width || y + height > _height ||
        rgba.size() != static_cast<size_t>(width) * height * 4)
        throw std::invalid_argument("texture region out of range");
    for (int row = 0; row < height; ++row)
        std::memcpy(_pixels.get() + (static_cast<size_t>(y + row) * _width + x) * 4,
                    rgba.data() + static_cast<size_t>(row) * width * 4, static_cast<size_t>(width) * 4);
    ++_revision;
    if (_allDirty || width == 0 || height == 0) return;
    if (_dirtyRegions.size() == kMaxDirtyRegions) {
        _allDirty = true;
        _dirtyRegions.clear();
        return;
    }
    _dirtyRegions.push_back({x, y, width, height});
}

bool Texture::IsOpaque() const {
    if (_opaqueRevision != _revision) {
        _opaque = true;
        for (size_t i = 3; i < _pixelBytes && _opaque; i += 4) _opaque = _pixels[i] == 255;
        _opaqueRevision = _revision;
    }
    return _opaque;
}

unsigned Texture::Handle() {
    if (GraphicsDevice::Current() == nullptr) return 0;
    if (_glGeneration != GraphicsDevice::Generation()) {
        _glName = 0;  // made by a context that is gone
        _glGeneration = GraphicsDevice::Generation();
    }
    const bool fresh = _glName == 0;
    if (fresh) glGenTextures(1, &_glName);
    glBindTexture(GL_TEXTURE_2D, _glName);
    if (fresh || _allDirty || !_dirtyRegions.empty()) Upload(fresh);
    if (fresh || _uploadedFilter != filterMode || _uploadedWrap != wrapMode) {
        const GLint filter = filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        const GLint wrap = wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        _uploadedFilter = filterMode;
        _uploadedWrap = wrapMode;
    }
    return _glName;
}

void Texture::Upload(bool fresh) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A glyph page is mostly empty when it is first drawn: its storage is cleared on the
    // driver's side and only the written blocks are sent.
    const bool partial = !_allDirty && (!fresh || (_zeroBesideRegions && CanClearTextures()));
    if (!partial) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, _pixels.get());
    } else {
        if (fresh) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            const uint8_t zero[4] = {0, 0, 0, 0};
            glClearTexImage(_glName, 0, GL_RGBA, GL_UNSIGNED_BYTE, zero);
        }
        glPixelStorei(GL_UNPACK_ROW_LENGTH, _width);
        for (const Region& r : _dirtyRegions) {
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
            glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, _pixels.get());
        }
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    }
    // GL now holds every pixel: storage made again later (a new context) is filled whole.
    _allDirty = false;
    _zeroBesideRegions = false;
    _dirtyRegions.clear();
}

}  // namespace engine
