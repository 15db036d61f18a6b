#include "engine/platform/Resources.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/platform/EngineLog.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PathRules.h"

#ifndef GLV_DEFAULT_RESOURCES_DIR
#define GLV_DEFAULT_RESOURCES_DIR "resources"
#endif

namespace engine {

namespace {

constexpr const char* kTag = "Resources";

std::mutex& RootMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& RootOverride() {
    static std::string root;
    return root;
}

bool IsRegularFile(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

// What stands at a path that is not a regular file to read, in words; empty when nothing
// is there (or it is a regular file, through any links).
std::string UnreadableKind(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status own = fs::symlink_status(file, error);
    if (own.type() == fs::file_type::not_found || own.type() == fs::file_type::none) return {};
    const fs::file_status target = fs::status(file, error);
    switch (target.type()) {
        case fs::file_type::regular: return {};
        case fs::file_type::not_found: return "a link to nothing";
        case fs::file_type::directory: return "a folder";
        case fs::file_type::fifo: return "a named pipe";
        case fs::file_type::block:
        case fs::file_type::character: return "a device";
        case fs::file_type::socket: return "a socket";
        default: return error ? error.message() : "not a regular file";
    }
}

void WarnUnreadable(std::string_view resource, const std::filesystem::path& file, const std::string& kind) {
    EngineLog::Warn(kTag, "resource '" + std::string(resource) + "' cannot be read: '" + file.string() + "' is " + kind);
}

bool IsTextExtension(const std::filesystem::path& file) {
    const auto extension = file.extension();
    return extension == ".json" || extension == ".txt";
}

bool CheckPath(std::string_view path) {
    if (IsSafeRelativePath(path)) return true;
    EngineLog::Warn(kTag, "refused resource path '" + std::string(path) + "'");
    return false;
}

} // namespace

void Resources::SetRoot(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    std::lock_guard lock(RootMutex());
    RootOverride() = std::move(dir);
}

std::string Resources::Root() {
    std::lock_guard lock(RootMutex());
    return RootOverride().empty() ? std::string(GLV_DEFAULT_RESOURCES_DIR) : RootOverride();
}

bool Resources::Resolve(std::string_view path, std::string& file) {
    if (!CheckPath(path) || path.back() == '/') return false;
    const std::string base = Root() + "/" + std::string(path);
    for (const char* extension : {".json", ".txt", ""}) {
        std::string candidate = base + extension;
        if (IsRegularFile(candidate)) {
            file = std::move(candidate);
            return true;
        }
        // Something is there that cannot be read: say so, where a missing file is only absent.
        if (const std::string kind = UnreadableKind(candidate); !kind.empty()) WarnUnreadable(path, candidate, kind);
    }
    return false;
}

bool Resources::LoadText(std::string_view path, std::string& out) {
    std::string file;
    if (!Resolve(path, file)) return false;
    return FileSystem::Real().ReadText(file, out);
}

bool Resources::Exists(std::string_view path) {
    std::string file;
    return Resolve(path, file);
}

std::vector<TextResource> Resources::LoadAllTexts(std::string_view folder) {
    std::vector<TextResource> found;
    if (!CheckPath(folder)) return found;
    const std::filesystem::path base = std::filesystem::path(Root()) / std::string(folder);
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(base, std::filesystem::directory_options::skip_permission_denied,
                                                     error);
    if (error) return found;
    for (const std::filesystem::recursive_directory_iterator end; it != end; it.increment(error)) {
        if (error) {
            EngineLog::Warn(kTag, "listing '" + base.string() + "' stopped: " + error.message());
            break;
        }
        const auto& file = it->path();
        if (!IsTextExtension(file)) continue;
        if (!IsRegularFile(file)) {
            if (const std::string kind = UnreadableKind(file); !kind.empty() && kind != "a folder")
                WarnUnreadable(file.lexically_relative(Root()).replace_extension().generic_string(), file, kind);
            continue;
        }
        TextResource resource;
        if (!FileSystem::Real().ReadText(file.string(), resource.text)) continue;
        resource.name = file.stem().string();
        resource.path = file.lexically_relative(base).replace_extension().generic_string();
        found.push_back(std::move(resource));
    }
    std::sort(found.begin(), found.end(), [](const TextResource& a, const TextResource& b) {
        return a.name != b.name ? a.name < b.name : a.path < b.path;
    });
    return found;
}

} // namespace engine
