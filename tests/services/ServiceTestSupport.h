#pragma once
// Fixtures shared by the service tests: a scratch folder, a file system that fails on
// demand, a settable clock and an event recorder.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "core/GameEventBus.h"
#include "core/ServiceLocator.h"
#include "engine/platform/FileSystem.h"

namespace gv::test {

class ScratchDir {
public:
    // `base` empty: the system's temporary folder.
    explicit ScratchDir(const std::string& base = {}) {
        const std::filesystem::path root = base.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(base);
        std::string pattern = (root / "glv-saves-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        if (made == nullptr) throw std::runtime_error("mkdtemp failed");
        _path = made;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    const std::string& Path() const { return _path; }
    std::string File(const std::string& name) const { return (std::filesystem::path(_path) / name).string(); }

private:
    std::string _path;
};

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

inline void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

// Names of the files in a folder that start with a prefix.
inline std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

// The real file system, with operations that fail when a rule says so.
class FaultyFileSystem : public engine::FileSystem {
    static std::string NameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

public:
    // Called with the path (for Move: the destination); true makes the call fail.
    std::function<bool(const std::string&)> FailWrite;
    std::function<bool(const std::string& from, const std::string& to)> FailMove;
    std::function<bool(const std::string&)> FailDelete;
    // A read that fails as an I/O error would (the file is there but cannot be read).
    std::function<bool(const std::string&)> FailRead;
    int Writes = 0;
    // Every write, rename, folder flush and deletion in order, by file name ("sync <folder>").
    std::vector<std::string> Steps;

    bool ReadText(const std::string& path, std::string& out) override {
        if (FailRead && FailRead(path)) return false;
        return engine::FileSystem::ReadText(path, out);
    }

    bool WriteTextDurable(const std::string& path, const std::string& text) override {
        ++Writes;
        Steps.push_back("write " + NameOf(path));
        if (FailWrite && FailWrite(path)) return false;
        return engine::FileSystem::WriteTextDurable(path, text);
    }
    // Move renames through Rename, so a failing rule holds for both.
    bool Rename(const std::string& from, const std::string& to) override {
        Steps.push_back("rename " + NameOf(from) + " " + NameOf(to));
        if (FailMove && FailMove(from, to)) return false;
        return engine::FileSystem::Rename(from, to);
    }
    bool SyncFolder(const std::string& dir) override {
        Steps.push_back("sync " + NameOf(dir));
        return engine::FileSystem::SyncFolder(dir);
    }
    bool Delete(const std::string& path) override {
        Steps.push_back("delete " + NameOf(path));
        if (FailDelete && FailDelete(path)) return false;
        return engine::FileSystem::Delete(path);
    }
};

inline bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Collects every event of one type published while it lives.
template <class T>
class EventRecorder {
public:
    EventRecorder() : _handler(this, EventHandler<T>::KeyOf(1), [this](const T& e) { Events.push_back(e); }) {
        GameEventBus::Subscribe(_handler);
    }
    ~EventRecorder() { GameEventBus::Unsubscribe(_handler); }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    std::vector<T> Events;

private:
    EventHandler<T> _handler;
};

// Resets the process-wide state the services touch.
class ServiceTestBase : public ::testing::Test {
protected:
    void SetUp() override { ResetStatics(); }
    void TearDown() override { ResetStatics(); }
    static void ResetStatics() {
        GameEventBus::Clear();
        ServiceLocator::Clear();
        GameConfig::ResetForTests();
    }

    // 2026-03-01 12:00:00 UTC
    int64_t NowMs = 1772366400000;
    std::function<int64_t()> Clock() {
        return [this] { return NowMs; };
    }
};

}  // namespace gv::test
