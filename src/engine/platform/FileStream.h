#pragma once
// A read stream over a file for the SDL loaders (images, fonts, sounds). Opening by
// path inside SDL would block forever on a named pipe; this opens through
// FileSystem::OpenRegularFile, so only regular files of a sane size get a stream.
#include <string>

struct SDL_RWops;

namespace engine {

// Null (with a logged reason unless the file is missing) when the path is not a
// readable regular file. The caller hands the stream to a loader that frees it.
SDL_RWops* OpenFileStream(const std::string& path);

} // namespace engine
