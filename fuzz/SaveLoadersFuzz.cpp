// Feeds arbitrary bytes to the profile and settings loaders, on an in-memory file
// system. Input layout: bytes before the first NUL are "save_slot_0.json", the rest
// (after the NUL) "global_settings.json"; with no NUL both files get the same bytes.
// The whole input is also offered as "battle_snapshot.json".
// Whatever is loaded must save and load again to the same records.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "core/DiagLogger.h"
#include "core/GameEventBus.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Json.h"
#include "services/SaveService.h"

namespace {

class MemoryFileSystem : public engine::FileSystem {
public:
    std::map<std::string, std::string> Files;

    bool Exists(const std::string& path) override { return path == Root || Files.count(path) != 0; }
    bool IsDirectory(const std::string& path) override { return path == Root; }
    bool IsRegularFile(const std::string& path) override { return Files.count(path) != 0; }
    EntryKind EntryAt(const std::string& path) override {
        return path == Root ? EntryKind::Folder : Files.count(path) != 0 ? EntryKind::File : EntryKind::None;
    }
    int64_t FileSize(const std::string& path) override {
        const auto it = Files.find(path);
        return it == Files.end() ? -1 : static_cast<int64_t>(it->second.size());
    }
    bool ReadText(const std::string& path, std::string& out) override {
        const auto it = Files.find(path);
        if (it == Files.end()) return false;
        out = it->second;
        return true;
    }
    bool WriteTextDurable(const std::string& path, const std::string& text) override {
        Files[path] = text;
        return true;
    }
    bool Move(const std::string& from, const std::string& to) override {
        const auto it = Files.find(from);
        if (it == Files.end()) return false;
        std::string text = std::move(it->second);
        Files.erase(it);
        Files[to] = std::move(text);
        return true;
    }
    bool Rename(const std::string& from, const std::string& to) override { return Move(from, to); }
    bool SyncFolder(const std::string&) override { return true; }
    bool Delete(const std::string& path) override {
        Files.erase(path);
        return true;
    }
    bool CreateDirectories(const std::string&) override { return true; }

    const std::string Root = "/fuzz";
};

int64_t FixedNow() { return 1772366400000; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gv::DiagLogger::SetSink([](gv::LogLevel, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    MemoryFileSystem fs;
    fs.Files[fs.Root + "/save_slot_0.json"] = input.substr(0, split);
    fs.Files[fs.Root + "/global_settings.json"] = split == std::string::npos ? input : input.substr(split + 1);
    fs.Files[fs.Root + "/battle_snapshot.json"] = input;

    gv::SaveService first(fs.Root, &fs, FixedNow);
    first.LoadAll();
    gv::BattleSnapshotData snapshot;
    if (first.TryLoadBattleSnapshot(snapshot)) {
        if (snapshot.levelId.empty() || !first.SaveBattleSnapshot(snapshot)) __builtin_trap();
        snapshot.schemaVersion = 1;  // every write stamps the current version
        gv::BattleSnapshotData again;
        if (!first.TryLoadBattleSnapshot(again) || engine::JsonToText(again) != engine::JsonToText(snapshot))
            __builtin_trap();
    }
    first.SaveProfile();
    first.SaveGlobalSettings();

    gv::SaveService second(fs.Root, &fs, FixedNow);
    second.LoadAll();  // inside its cloud-suppress scope: no time stamp moves
    if (engine::JsonToText(first.Profile()) != engine::JsonToText(second.Profile())) __builtin_trap();
    if (engine::JsonToText(first.GlobalSettings()) != engine::JsonToText(second.GlobalSettings())) __builtin_trap();
    gv::GameEventBus::Clear();
    return 0;
}
