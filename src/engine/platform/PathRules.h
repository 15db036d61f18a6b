#pragma once

#include <string_view>

namespace engine {

// Resource and streaming-asset paths come from game data, so they must stay under
// their root: relative, '/'-separated, no "." or ".." parts, no empty parts (one
// trailing '/' is allowed), no backslashes or NUL bytes.
bool IsSafeRelativePath(std::string_view path);

} // namespace engine
