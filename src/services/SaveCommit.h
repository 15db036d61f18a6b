#pragma once
// One change that must reach several files of the save folder together: profile and
// settings, ledger and profile, a battle's result and its snapshot's removal. While a
// commit is open, every write of a file it carries (CarriedFiles) into its folder joins
// it instead of going to disk. Finishing writes a small record of the whole commit
// first ("save_commit.json": each new text and each removal), then the files, then
// clears the record. A process killed after the record leaves it behind, and the next
// start settles it forward before anything is read; a failure while the process lives
// puts the files already written back, so a commit lands whole or not at all. A commit
// opened while one is open for the same folder joins it, and the outermost one decides.
// Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Json.h"

namespace gv {

class SaveService;

// The record's content, as it is stored.
struct SaveCommitFile {
    std::string file;  // a name in the save folder, never a path
    std::string text;
};
GLV_JSON_RECORD(SaveCommitFile, file, text)

struct SaveCommitRecord {
    int32_t schemaVersion = 1;
    std::vector<SaveCommitFile> writes;
    std::vector<std::string> removes;
};
GLV_JSON_RECORD(SaveCommitRecord, schemaVersion, writes, removes)

class SaveCommit {
public:
    static constexpr const char* RecordFileName = "save_commit.json";

    // The only files a commit carries: the save layer's three and the SDK ledger's three
    // (a grant's key lands with the orbs it pays). The writers check their own names
    // against this list; any other file is written on its own, outside every commit.
    static constexpr std::string_view CarriedFiles[] = {
        "save_slot_0.json",      "global_settings.json",          "battle_snapshot.json",
        "velsdk_tx_ledger.json", "velsdk_pending_purchases.json", "velsdk_redeem_receipts.json",
    };
    static constexpr bool Carries(std::string_view fileName) {
        for (std::string_view carried : CarriedFiles) {
            if (carried == fileName) return true;
        }
        return false;
    }

    explicit SaveCommit(SaveService& save);
    // An outermost commit left unfinished is dropped: nothing of it reaches the disk.
    ~SaveCommit();
    SaveCommit(const SaveCommit&) = delete;
    SaveCommit& operator=(const SaveCommit&) = delete;

    // The open commit whose folder holds the file at `path`, or null; always null for a
    // file a commit does not carry.
    static SaveCommit* Covering(const std::string& path);

    // A later text for the same file replaces the earlier one.
    void Write(const std::string& path, std::string text);
    // The file and its side files go once every write has landed.
    void Remove(const std::string& path);
    // Runs once the outermost commit has finished or been dropped, with whether it landed.
    void AfterFinish(std::function<void(bool landed)> done);

    // Outermost: lands the commit; false when none of it reached the disk. Joined: true.
    bool Finish();

    // Only carried files, each written or removed once: what Finish writes. Anything else
    // was not written by this game and is never obeyed.
    static bool IsValid(const SaveCommitRecord& record);

private:
    SaveCommit& Outermost() { return _joined != nullptr ? *_joined : *this; }
    void Close(bool landed);
    bool Land();

    SaveService& _save;
    std::string _folder;
    SaveCommit* _joined = nullptr;  // the open commit this one joined
    bool _open = true;
    bool _landed = false;
    SaveCommitRecord _record;
    std::vector<std::function<void(bool)>> _afterFinish;
};

}  // namespace gv
