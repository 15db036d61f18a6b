#include "engine/render/Screenshot.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <system_error>

#include "engine/platform/EngineLog.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SdlImageLibrary.h"

namespace engine {

namespace {

// An encoded picture held in memory, written by an SDL stream, so that it is whole
// before any file is touched.
struct EncodedPicture {
    std::string bytes;
    size_t at = 0;
};

EncodedPicture& PictureOf(SDL_RWops* stream) { return *static_cast<EncodedPicture*>(stream->hidden.unknown.data1); }

SDL_RWops MemoryStream(EncodedPicture& picture) {
    SDL_RWops stream{};
    stream.type = SDL_RWOPS_UNKNOWN;
    stream.hidden.unknown.data1 = &picture;
    stream.size = [](SDL_RWops* self) -> Sint64 { return static_cast<Sint64>(PictureOf(self).bytes.size()); };
    stream.seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        EncodedPicture& picture = PictureOf(self);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(picture.at)
                                                    : static_cast<Sint64>(picture.bytes.size());
        if (offset < -base) return SDL_SetError("seek before the start of the picture");
        picture.at = static_cast<size_t>(base + offset);
        return base + offset;
    };
    stream.read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream.write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        EncodedPicture& picture = PictureOf(self);
        if (size == 0 || count == 0 || count > SIZE_MAX / size) return 0;
        const size_t bytes = size * count;
        try {
            if (picture.bytes.size() < picture.at + bytes) picture.bytes.resize(picture.at + bytes);
        } catch (const std::exception&) {
            SDL_SetError("no memory for the picture");
            return 0;
        }
        std::memcpy(picture.bytes.data() + picture.at, data, bytes);
        picture.at += bytes;
        return count;
    };
    stream.close = [](SDL_RWops*) { return 0; };
    return stream;
}

}  // namespace

bool Screenshot::SavePNG(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        EngineLog::Warn("Render", "screenshot not saved: no pixels");
        return false;
    }
    std::string why;
    if (!CanWriteTo(path, &why)) {
        EngineLog::Warn("Render", "screenshot not saved: " + why);
        return false;
    }
    const SdlImageLibrary* image = SdlImageLibrary::Load();
    if (image == nullptr) {
        EngineLog::Warn("Render", "screenshot not saved: no image library");
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (surface == nullptr) {
        EngineLog::Warn("Render", std::string("screenshot not saved: ") + SDL_GetError());
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 4;
    auto* dst = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < height; ++y)
        std::memcpy(dst + static_cast<size_t>(y) * surface->pitch, rgba.data() + static_cast<size_t>(height - 1 - y) * row,
                    row);
    EncodedPicture png;
    SDL_RWops stream = MemoryStream(png);
    const bool encoded = image->SavePNG_RW(surface, &stream, 0) == 0;
    SDL_FreeSurface(surface);
    if (!encoded || png.bytes.empty()) {
        EngineLog::Warn("Render", "screenshot not saved: " + path + " (" + SDL_GetError() + ")");
        return false;
    }
    return FileSystem::Real().AtomicReplace(path, png.bytes);  // logs its own failure
}

bool Screenshot::CanWriteTo(const std::string& path, std::string* why) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (status.type() == std::filesystem::file_type::not_found ||
        status.type() == std::filesystem::file_type::regular)
        return true;
    if (why != nullptr)
        *why = error ? "cannot look at '" + path + "': " + error.message() : "'" + path + "' is not a regular file";
    return false;
}

bool Screenshot::CaptureScreen(const std::string& path) {
    GraphicsDevice* device = GraphicsDevice::Current();
    if (device == nullptr) {
        EngineLog::Warn("Render", "screenshot not saved: nothing is drawn without a window");
        return false;
    }
    int w = 0, h = 0;
    device->DrawableSize(w, h);
    RenderTarget::BindDefault();
    return SavePNG(path, ReadFramebufferPixels(0, 0, w, h), w, h);
}

std::string Screenshot::TimestampedName(const std::string& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof(name), "screenshot_%Y%m%d_%H%M%S.png", &local);
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace engine
