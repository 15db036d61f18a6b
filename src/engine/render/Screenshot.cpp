#include "engine/render/Screenshot.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <ctime>
#include <string>

#include "engine/platform/EngineLog.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SdlImageLibrary.h"

namespace engine {

namespace {

// An SDL stream that collects what is written into memory, for the file to be written
// the one way every file of the game is: never through a link standing at its path.
struct MemoryStream {
    std::string bytes;
    size_t at = 0;
};

MemoryStream& StreamOf(SDL_RWops* context) { return *static_cast<MemoryStream*>(context->hidden.unknown.data1); }

SDL_RWops* OpenMemoryStream(MemoryStream& stream) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &stream;
    rw->size = [](SDL_RWops* context) -> Sint64 { return static_cast<Sint64>(StreamOf(context).bytes.size()); };
    rw->seek = [](SDL_RWops* context, Sint64 offset, int whence) -> Sint64 {
        MemoryStream& s = StreamOf(context);
        const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.at)
                                                                             : static_cast<Sint64>(s.bytes.size());
        if (base + offset < 0) return -1;
        s.at = static_cast<size_t>(base + offset);
        return base + offset;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* context, const void* data, size_t size, size_t count) -> size_t {
        MemoryStream& s = StreamOf(context);
        const size_t length = size * count;
        if (s.bytes.size() < s.at + length) s.bytes.resize(s.at + length);
        std::memcpy(s.bytes.data() + s.at, data, length);
        s.at += length;
        return count;
    };
    rw->close = [](SDL_RWops* context) -> int {
        SDL_FreeRW(context);
        return 0;
    };
    return rw;
}

} // namespace

bool Screenshot::SavePNG(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        EngineLog::Warn("Render", "screenshot not saved: no pixels");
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
    MemoryStream png;
    SDL_RWops* stream = OpenMemoryStream(png);
    const bool encoded = stream != nullptr && image->SavePNG_RW(surface, stream, 1) == 0;
    SDL_FreeSurface(surface);
    if (!encoded) {
        EngineLog::Warn("Render", "screenshot not saved: " + path + " (" + SDL_GetError() + ")");
        return false;
    }
    // A failed write says why in its own warning, naming the path.
    return FileSystem::Real().AtomicReplace(path, png.bytes);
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
