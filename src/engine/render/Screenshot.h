#pragma once
// Writing frames to PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Screenshot {
public:
    // RGBA8 pixels, bottom row first (as GL reads them). The picture is encoded in memory
    // and then replaces the file whole, so a failed write (a full disk) is a failure. False
    // and a warning on failure.
    static bool SavePNG(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);
    // Whether a screenshot may go to path: nothing is there yet, or a regular file (not a
    // folder, pipe, device or link, which a write would hang on, lose into or replace).
    // False with the reason otherwise.
    static bool CanWriteTo(const std::string& path, std::string* why = nullptr);
    // Reads the default framebuffer (the window) and saves it.
    static bool CaptureScreen(const std::string& path);
    // "screenshot_YYYYMMDD_HHMMSS.png" in the folder (local time).
    static std::string TimestampedName(const std::string& folder);
};

}  // namespace engine
