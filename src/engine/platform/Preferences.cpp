/*
 * Keeps integer and string settings in one JSON object in memory, loaded from disk on first
 * access. Each accessor locks the store, makes sure it is loaded, then works on that object; a
 * change rewrites the whole file at once. When a write fails the change stays in memory marked
 * dirty, so a later change or Save tries again.
 */
#include "engine/platform/Preferences.h"

#include <limits>
#include <mutex>
#include <optional>

#include "engine/platform/EngineLog.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Json.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {

constexpr const char* kTag = "Preferences";
constexpr const char* kFileName = "preferences.json";

// The methods here take no lock themselves; callers hold the mutex. FilePath may take Platform's
// lock while this one is held, so that order must not be reversed elsewhere.
struct Store {
    std::mutex mutex;
    std::optional<std::string> dirOverride;
    // Not owned: an injected file system must outlive its use here.
    FileSystem* fileSystem = nullptr;
    bool loaded = false;
    bool dirty = false;
    Json values = Json::object();

    FileSystem& Files() { return fileSystem ? *fileSystem : FileSystem::Real(); }

    std::string FilePath() {
        const std::string dir = dirOverride ? *dirOverride : Platform::PersistentDataPath();
        return dir + "/" + kFileName;
    }

    void EnsureLoaded() {
        if (loaded) return;
        // Set before reading, so a missing or unreadable file is looked at once and not on every
        // access.
        loaded = true;
        values = Json::object();
        const std::string path = FilePath();
        if (!Files().Exists(path)) return;
        std::string text;
        Json document;
        std::string error;
        // The tests run in order, so error stays empty when the read fails or the document is
        // valid JSON but not an object.
        if (!Files().ReadText(path, text) || !JsonTryParse(text, document, &error) || !document.is_object()) {
            // Losing settings beats refusing to start; the next change rewrites the file.
            EngineLog::Warn(kTag, "ignoring unreadable '" + path + "'" + (error.empty() ? "" : ": " + error));
            return;
        }
        for (auto& [key, value] : document.items()) {
            // Unsigned numbers count as integers here too. Other kinds, such as 1.5, true or a
            // list, are left out and so vanish from the file at the next write.
            if (value.is_number_integer() || value.is_string()) values[key] = value;
        }
    }

    bool Write() {
        const std::string path = FilePath();
        if (!Files().AtomicReplace(path, JsonDump(values))) {
            EngineLog::Warn(kTag, "could not save '" + path + "'");
            dirty = true;
            return false;
        }
        dirty = false;
        return true;
    }

    // The result of Write is not passed on; a failure shows in the log and in dirty, which Save
    // acts on.
    void Changed() {
        dirty = true;
        Write();
    }
};

Store& Prefs() {
    static Store store;
    return store;
}

} // namespace

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) {
    auto& store = Prefs();
    std::lock_guard lock(store.mutex);
    store.EnsureLoaded();
    const auto it = store.values.find(key);
    if (it == store.values.end() || !it->is_number_integer()) return defaultValue;
    // Text parsing gives non-negative numbers the unsigned kind.
    if (it->is_number_unsigned()) {
        const auto value = it->get<uint64_t>();
        // A stored 3000000000 exceeds 2147483647, so the default is returned instead of a wrapped
        // negative number.
        return value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ? defaultValue
                                                                                   : static_cast<int32_t>(value);
    }
    // Reached for negative numbers from the file and for values SetInt stored, which have the
    // signed kind.
    const auto value = it->get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return defaultValue;
    return static_cast<int32_t>(value);
}

void Preferences::SetInt(std::string_view key, int32_t value) {
    auto& store = Prefs();
    std::lock_guard lock(store.mutex);
    store.EnsureLoaded();
    store.values[std::string(key)] = value;
    store.Changed();
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    auto& store = Prefs();
    std::lock_guard lock(store.mutex);
    store.EnsureLoaded();
    const auto it = store.values.find(key);
    if (it == store.values.end() || !it->is_string()) return std::string(defaultValue);
    return it->get<std::string>();
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    auto& store = Prefs();
    std::lock_guard lock(store.mutex);
    store.EnsureLoaded();
    store.values[std::string(key)] = std::string(value);
    store.Changed();
}

bool Preferences::HasKey(std::string_view key) {
    auto& store = Prefs();
    std::lock_guard lock(store.mutex);
    store.EnsureLoaded();
    return store.values.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
    auto& store = Prefs();
    std::lock_guard lock(store.mutex);
    store.EnsureLoaded();
    // Erasing an absent key returns 0, and the file is then not rewritten.
    if (store.values.erase(std::string(key)) > 0) store.Changed();
}

void Preferences::DeleteAll() {
    auto& store = Prefs();
    std::lock_guard lock(store.mutex);
    store.EnsureLoaded();
    store.values = Json::object();
    store.Changed();
}

bool Preferences::Save() {
    auto& store = Prefs();
    std::lock_guard lock(store.mutex);
    // A store that was not loaded has no changes, so Save succeeds without touching the disk.
    if (!store.loaded || !store.dirty) return true;
    return store.Write();
}

void Preferences::ResetForTests(const std::string& dir, FileSystem* fileSystem) {
    auto& store = Prefs();
    std::lock_guard lock(store.mutex);
    store.dirOverride = dir.empty() ? std::nullopt : std::optional<std::string>(dir);
    store.fileSystem = fileSystem;
    // The next access reads from the newly chosen folder; values not yet saved are dropped.
    store.loaded = false;
    store.dirty = false;
    store.values = Json::object();
}

} // namespace engine
