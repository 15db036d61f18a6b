/*
 * Wraps a checked descriptor in a FILE and then in an SDL stream, each taking over the one before,
 * so a failed step closes what it was given.
 */
#include "engine/platform/FileStream.h"

#include <cstdio>

#include <SDL.h>
#include <unistd.h>

#include "engine/platform/FileSystem.h"

namespace engine {

SDL_RWops* OpenFileStream(const std::string& path) {
    const int fd = FileSystem::OpenRegularFile(path);
    if (fd < 0) {
        SDL_SetError("not a readable file: '%s'", path.c_str());
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
        SDL_SetError("cannot open '%s'", path.c_str());
        return nullptr;
    }
    // SDL_TRUE makes closing the stream close the FILE and its descriptor.
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
    if (stream == nullptr) std::fclose(file);
    return stream;
}

} // namespace engine
