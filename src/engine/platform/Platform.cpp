/*
 * Answers the game's questions about its host from overrides first, then environment variables,
 * then SDL or built-in defaults. The folder settings share one mutex-guarded state, while the quit
 * flag is a separate atomic. Asset requests are checked for staying inside the streaming folder
 * and then handed to a single queue; refused ones go through that same queue, so PumpMainThread
 * has to keep being called for callers to hear back.
 */
#include "engine/platform/Platform.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include <SDL.h>

#include "engine/platform/EngineLog.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PathRules.h"
#include "engine/platform/Resources.h"
#include "engine/platform/StreamingAssetQueue.h"

namespace engine {

namespace {

constexpr const char* kTag = "Platform";

// The mutex guards the three strings; an empty string means not set or, for dataPath, not resolved
// yet.
struct PlatformState {
    std::mutex mutex;
    std::string dataPathOverride;
    std::string dataPath; // resolved and created
    std::string streamingOverride;
};

PlatformState& State() {
    // Built on first use, which C++ makes thread-safe, so calls made during static initialisation
    // of other units work too.
    static PlatformState state;
    return state;
}

std::atomic<bool>& QuitFlag() {
    static std::atomic<bool> flag{false};
    return flag;
}

StreamingAssetQueue& Queue() {
    static StreamingAssetQueue queue;
    return queue;
}

// Stops at one character so that the root "/" survives.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string ChooseDataPath(const std::string& explicitDir) {
    if (!explicitDir.empty()) return explicitDir;
    if (const char* env = std::getenv("GLINTVANE_DATA_DIR"); env && *env) return WithoutTrailingSlash(env);
    if (char* pref = SDL_GetPrefPath("Glintvane", "Glintvane")) {
        std::string path = WithoutTrailingSlash(pref);
        // SDL allocated this buffer, so it goes back through SDL_free, after the text has been
        // copied.
        SDL_free(pref);
        return path;
    }
    // No home folder to speak of: keep data next to the working directory rather
    // than losing it.
    EngineLog::Warn(kTag, std::string("no per-user data folder (") + SDL_GetError() + "), using ./glintvane-data");
    return "glintvane-data";
}

// True when `inner` is `outer` or lies below it, compared as normalised absolute paths.
bool IsInside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    std::error_code error;
    const auto a = std::filesystem::absolute(inner, error).lexically_normal();
    const auto b = std::filesystem::absolute(outer, error).lexically_normal();
    if (error) return false;
    auto itB = b.begin();
    auto itA = a.begin();
    // Compares whole path parts, not characters: "/data/assets2" is not inside "/data/assets",
    // because "assets2" differs from "assets".
    for (; itB != b.end(); ++itB, ++itA) {
        if (itB->empty()) continue; // trailing separator of the folder
        if (itA == a.end() || *itA != *itB) return false;
    }
    return true;
}

void FailLater(Platform::AssetCallback callback, const std::string& why) {
    EngineLog::Warn(kTag, why);
    // Completed through the queue so callers always hear back from the pump, never
    // from inside their own request call.
    Queue().RequestFailed(std::move(callback));
}

} // namespace

// The lock is held through choosing and creating, so concurrent first callers resolve the folder
// once. A failed creation is logged, yet the path is still cached and returned, and creation is
// not tried again until the override is set or reset.
std::string Platform::PersistentDataPath() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.dataPath.empty()) {
        std::string path = ChooseDataPath(state.dataPathOverride);
        if (!FileSystem::Real().CreateDirectories(path)) EngineLog::Error(kTag, "cannot create data folder '" + path + "'");
        state.dataPath = std::move(path);
    }
    return state.dataPath;
}

void Platform::SetPersistentDataPath(std::string dir) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.dataPathOverride = WithoutTrailingSlash(std::move(dir));
    // Dropping the cached path makes the next PersistentDataPath call choose and create again.
    state.dataPath.clear();
}

engine::SystemLanguage Platform::LanguageFromLocale(std::string_view locale) {
    std::string code;
    // Keeps the letters before the first separator: "ru_RU.UTF-8" gives "ru" and "zh-Hans" gives
    // "zh".
    for (const char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        // tolower is undefined for negative values, which a plain char may hold, hence the cast.
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    if (code.empty() || code == "c" || code == "posix" || code == "en") return SystemLanguage::English;
    if (code == "ru") return SystemLanguage::Russian;
    if (code == "de") return SystemLanguage::German;
    if (code == "fr") return SystemLanguage::French;
    if (code == "it") return SystemLanguage::Italian;
    if (code == "zh") return SystemLanguage::Chinese;
    return SystemLanguage::Other;
}

engine::SystemLanguage Platform::SystemLanguage() {
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        // A preference list such as "ru:en"; the first entry wins.
        const std::string_view entries(list);
        // Without a colon the whole list is the first entry. An empty first entry, as in ":en",
        // falls through to the locale variables below.
        const std::string_view first = entries.substr(0, entries.find(':'));
        if (!first.empty()) return LanguageFromLocale(first);
    }
    // Same order as POSIX gives these variables: LC_ALL overrides the category, and LANG is the
    // fallback.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value && *value) return LanguageFromLocale(value);
    }
    return SystemLanguage::English;
}

void Platform::Quit() {
    QuitFlag() = true;
}

bool Platform::QuitRequested() {
    return QuitFlag();
}

std::string Platform::StreamingAssetsPath() {
    {
        // The inner scope releases the lock before Resources::Root() is called.
        auto& state = State();
        std::lock_guard lock(state.mutex);
        if (!state.streamingOverride.empty()) return state.streamingOverride;
    }
    return Resources::Root() + "/StreamingAssets";
}

void Platform::SetStreamingAssetsPath(std::string dir) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.streamingOverride = WithoutTrailingSlash(std::move(dir));
}

void Platform::RequestStreamingAsset(std::string_view relativePath, double timeoutSeconds, AssetCallback callback) {
    // The path rules accept one trailing slash, but that would name a folder, so it is refused
    // here. Empty paths fail the first test, which keeps back() valid.
    if (!IsSafeRelativePath(relativePath) || relativePath.back() == '/') {
        FailLater(std::move(callback), "refused streaming asset path '" + std::string(relativePath) + "'");
        return;
    }
    Queue().Request(StreamingAssetsPath() + "/" + std::string(relativePath), timeoutSeconds, std::move(callback));
}

void Platform::RequestLocalFile(std::string_view urlOrPath, double timeoutSeconds, AssetCallback callback) {
    constexpr std::string_view kScheme = "file://";
    std::string_view path = urlOrPath;
    if (path.substr(0, kScheme.size()) == kScheme) path.remove_prefix(kScheme.size());
    else if (path.find("://") != std::string_view::npos) {
        FailLater(std::move(callback), "only local files can be requested, not '" + std::string(urlOrPath) + "'");
        return;
    }
    if (path.empty() || path.front() != '/') {
        RequestStreamingAsset(path, timeoutSeconds, std::move(callback));
        return;
    }
    const std::string root = StreamingAssetsPath();
    // Normalising folds ".." parts before the comparison: with root "/r/sa", "/r/sa/../x" becomes
    // "/r/x" and is refused.
    if (!IsInside(std::string(path), root) || path.find('\0') != std::string_view::npos) {
        FailLater(std::move(callback), "refused local file outside the streaming assets: '" + std::string(path) + "'");
        return;
    }
    Queue().Request(std::string(path), timeoutSeconds, std::move(callback));
}

size_t Platform::PendingStreamingRequests() {
    return Queue().PendingCount();
}

void Platform::PumpMainThread() {
    Queue().Pump();
}

void Platform::SetStreamingReaderForTests(AssetReader reader) {
    Queue().SetReader(std::move(reader));
}

void Platform::ResetForTests() {
    {
        // The state lock covers just the strings and is released before the queue is touched.
        auto& state = State();
        std::lock_guard lock(state.mutex);
        state.dataPathOverride.clear();
        state.dataPath.clear();
        state.streamingOverride.clear();
    }
    QuitFlag() = false;
    Queue().DropAll();
    Queue().SetReader(nullptr);
}

} // namespace engine
