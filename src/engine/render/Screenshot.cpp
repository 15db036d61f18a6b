#include "engine/render/Screenshot.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <ctime>

#include "engine/platform/EngineLog.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SdlImageLibrary.h"

namespace engine {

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
    const bool ok = image->SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) EngineLog::Warn("Render", "screenshot not saved: " + path + " (" + SDL_GetError() + ")");
    return ok;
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
