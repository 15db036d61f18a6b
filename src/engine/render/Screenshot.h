#pragma once
// Writing frames to PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Screenshot {
public:
    // RGBA8 pixels, bottom row first (as GL reads them). False and a warning on failure.
    static bool SavePNG(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);
    // Reads the default framebuffer (the window) and saves it.
    static bool CaptureScreen(const std::string& path);
    // "screenshot_YYYYMMDD_HHMMSS.png" in the folder (local time).
    static std::string TimestampedName(const std::string& folder);
};

}  // namespace engine
