#pragma once
// Shared pieces of shader code. A line `#include "Folder/Name.glsl"` in a shader is
// replaced by that file's text, read from the shader folder. Names follow the shader
// name rules (slash-separated parts of [A-Za-z0-9_-]), so an include cannot leave the
// folder. Names under "Engine/" are the engine's own pieces kept in code and are never
// read from disk.
#include <string>
#include <string_view>

namespace engine {

// Slash-separated ids: each part [A-Za-z0-9_-]+.
bool IsValidShaderName(std::string_view name);

// Includes nested deeper than this are refused (it also stops an include cycle).
inline constexpr int MaxShaderIncludeDepth = 8;

// Expands every include line of `source` into `out`, resolving file names under `folder`.
// False with `error` naming the include and what is wrong with it.
bool ExpandShaderIncludes(std::string_view source, const std::string& folder, std::string& out, std::string& error);

}  // namespace engine
