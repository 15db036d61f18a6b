/*
 * Judges a path by its text alone, one slash-separated part at a time, without touching the disk.
 */
#include "engine/platform/PathRules.h"

namespace engine {

bool IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.back() == '/') path.remove_suffix(1);
    if (path.empty()) return false;
    for (const char c : path) {
        if (c == '\\' || c == '\0') return false;
    }
    while (!path.empty()) {
        const size_t slash = path.find('/');
        // With no slash left, npos makes substr take the whole remainder as the last part.
        const std::string_view part = path.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return true;
}

} // namespace engine
