#include "engine/platform/SharedLibrary.h"

#include <SDL2/SDL.h>

#include "engine/platform/EngineLog.h"

namespace engine {

SharedLibrary::SharedLibrary(std::string fileName) : _fileName(std::move(fileName)) {
    _handle = SDL_LoadObject(_fileName.c_str());
    if (_handle == nullptr) EngineLog::Warn("Platform", "cannot load '" + _fileName + "': " + SDL_GetError());
}

void* SharedLibrary::Find(const char* name) {
    if (_handle == nullptr) return nullptr;
    void* entry = SDL_LoadFunction(_handle, name);
    if (entry == nullptr) EngineLog::Warn("Platform", "'" + _fileName + "' has no " + name);
    return entry;
}

} // namespace engine
