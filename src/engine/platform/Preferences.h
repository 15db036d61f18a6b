#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class FileSystem;

// Integer and string preferences kept in "preferences.json" in the persistent data
// folder. Loaded on first use; every change is written straight away (atomically),
// so a crash never loses a setting and Save() only retries a write that failed.
// A key holds one value: setting it as a string replaces an integer and back.
class Preferences {
public:
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes unsaved changes; true when the file holds every value.
    static bool Save();

    // Forgets what is in memory and reads dir/preferences.json on next use (through
    // fileSystem, the real one when null). An empty dir goes back to the data folder.
    static void ResetForTests(const std::string& dir, FileSystem* fileSystem = nullptr);
};

} // namespace engine
