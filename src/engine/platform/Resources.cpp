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
        if (!IsTextExtension(file) || !IsRegularFile(file)) continue;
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
