#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class SystemLanguage { English, Russian, German, French, Italian, Chinese, Other };

// The device services the game asks of its host: where it may keep files, which
// language the system speaks, quitting, and the read-only streaming assets.
class Platform {
public:
    using AssetCallback = std::function<void(bool ok, std::string text)>;
    using AssetReader = std::function<bool(const std::string& file, std::string& out)>;

    // Writable folder for saves and preferences, created on first use, without a
    // trailing '/'. Chosen by, first to last: SetPersistentDataPath (the --data-dir
    // option), the GLINTVANE_DATA_DIR environment variable, SDL's per-user folder.
    static std::string PersistentDataPath();
    // Empty restores the environment / SDL choice.
    static void SetPersistentDataPath(std::string dir);

    // From LANGUAGE, LC_ALL, LC_MESSAGES, LANG (first one set); "C"/"POSIX" or none
    // reads as English.
    static engine::SystemLanguage SystemLanguage();
    // "ru_RU.UTF-8", "zh-Hans", "de" ... -> the language.
    static engine::SystemLanguage LanguageFromLocale(std::string_view locale);

    // Asks the application to stop after the current frame.
    static void Quit();
    static bool QuitRequested();

    // Resources root + "/StreamingAssets" unless set (empty restores that).
    static std::string StreamingAssetsPath();
    static void SetStreamingAssetsPath(std::string dir);

    // Reads StreamingAssetsPath()/relativePath on a worker thread; the callback runs
    // once, on the main thread, from PumpMainThread(): with the text, or with
    // (false, "") when the file cannot be read, the path would leave the folder, or
    // timeoutSeconds passed first (<= 0: no time-out).
    static void RequestStreamingAsset(std::string_view relativePath, double timeoutSeconds, AssetCallback callback);
    // Same, for a "file://" URL or a plain path inside the streaming-assets folder.
    static void RequestLocalFile(std::string_view urlOrPath, double timeoutSeconds, AssetCallback callback);
    static size_t PendingStreamingRequests();
    // The application calls this once per frame.
    static void PumpMainThread();

    static void SetStreamingReaderForTests(AssetReader reader);
    // Clears the overrides, the quit flag and any requests in flight (not called back).
    static void ResetForTests();
};

} // namespace engine
