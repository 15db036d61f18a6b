#pragma once
// Pictures under the resources root, each read once per pixel size and kept:
// an SVG is rasterised at the size asked for, other formats load as they are.
// A picture that fails to load is remembered as missing (one warning) and is
// not tried again until Clear. Safe to call from a loading thread (two threads
// asking for one new picture read it once): pixels are
// made here, the GL upload happens on the render thread at first draw.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    // The picture at <resources root>/<path>; an SVG is rasterised to fit
    // width x height pixels in its own proportions (0 x 0 = its own size).
    // Null for a missing or unreadable file and for a path that is absolute
    // or leaves the root.
    static std::shared_ptr<Texture> Get(std::string_view path, int width = 0, int height = 0);
    // Whether Get for these arguments would answer without reading a file (or is being read).
    static bool IsCached(std::string_view path, int width = 0, int height = 0);

    static bool IsSvgPath(std::string_view path);

    // Drops every cached picture (the textures stay alive while drawn).
    static void Clear();
    static std::size_t Count();
    // Files read and seconds spent reading them since the last Clear.
    static int64_t LoadCount();
    static double LoadSeconds();
};

}  // namespace engine
