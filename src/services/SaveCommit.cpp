/*
 * Gathers the new texts and removals of one save in memory, then lands them as a group behind a
 * record file. Constructing a commit puts it on a list shared by all instances, or joins the one
 * already open for the same folder; Write, Remove and AfterFinish then act on the outermost
 * commit. SaveService finds that commit through Covering, which is how its ordinary writes are
 * diverted here. Finish takes the commit off the list, lands it and hands the result to the
 * callbacks.
 */
#include "services/SaveCommit.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "core/DiagLogger.h"
#include "engine/platform/FileSystem.h"
#include "services/CommitPoints.h"
#include "services/SaveService.h"

namespace gv {
namespace {

constexpr const char* Tag = "SAVE";

// The outermost open commits, at most one per folder.
std::vector<SaveCommit*>& OpenCommits() {
    static std::vector<SaveCommit*> open;
    return open;
}

std::string FolderOfFile(const std::string& path) {
    // Normalised so that two spellings of one folder compare equal: "saves/./a.json" and
    // "saves/a.json" both give "saves". This works on the text alone, so links are not resolved.
    return std::filesystem::path(path).lexically_normal().parent_path().string();
}

std::string NameOfFile(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

SaveCommit::SaveCommit(SaveService& save)
    : _save(save), _folder(FolderOfFile(save.PathInRoot(RecordFileName))) {
    // A joined commit keeps a plain pointer to the open one and is not listed itself, so the
    // outermost commit must outlive those that join it.
    for (SaveCommit* open : OpenCommits()) {
        if (open->_folder == _folder) {
            _joined = open;
            return;
        }
    }
    OpenCommits().push_back(this);
}

SaveCommit::~SaveCommit() {
    // A joined commit has nothing to drop: what it wrote already sits in the outermost record and
    // stays there.
    if (_joined == nullptr && _open) Close(false);
}

SaveCommit* SaveCommit::Covering(const std::string& path) {
    if (!Carries(NameOfFile(path))) return nullptr;
    const std::string folder = FolderOfFile(path);
    for (SaveCommit* open : OpenCommits()) {
        if (open->_folder == folder) return open;
    }
    return nullptr;
}

bool SaveCommit::IsValid(const SaveCommitRecord& record) {
    // Write and Remove keep one entry per file, so a genuine record has at most one per
    // carried file: a longer one is refused before a single name is looked at.
    constexpr size_t carried = std::size(CarriedFiles);
    if (record.writes.size() + record.removes.size() > carried) return false;
    std::vector<std::string_view> seen;
    // Both lists share `seen`, so a name that is written and also removed is refused too.
    auto once = [&](const std::string& name) {
        if (!Carries(name) || std::find(seen.begin(), seen.end(), name) != seen.end()) return false;
        seen.push_back(name);
        return true;
    };
    return std::all_of(record.writes.begin(), record.writes.end(), [&](const SaveCommitFile& f) { return once(f.file); }) &&
           std::all_of(record.removes.begin(), record.removes.end(), once);
}

void SaveCommit::Write(const std::string& path, std::string text) {
    SaveCommitRecord& record = Outermost()._record;
    const std::string name = NameOfFile(path);
    // The last call for a file wins: a write cancels an earlier removal, as Remove discards a
    // pending text. This keeps the single entry per file that IsValid demands.
    std::erase(record.removes, name);
    for (SaveCommitFile& file : record.writes) {
        if (file.file == name) {
            file.text = std::move(text);
            return;
        }
    }
    record.writes.push_back({name, std::move(text)});
}

void SaveCommit::Remove(const std::string& path) {
    SaveCommitRecord& record = Outermost()._record;
    const std::string name = NameOfFile(path);
    std::erase_if(record.writes, [&](const SaveCommitFile& file) { return file.file == name; });
    if (std::find(record.removes.begin(), record.removes.end(), name) == record.removes.end())
        record.removes.push_back(name);
}

void SaveCommit::AfterFinish(std::function<void(bool landed)> done) {
    Outermost()._afterFinish.push_back(std::move(done));
}

bool SaveCommit::Finish() {
    // True here only means the changes were handed over; the real outcome comes from the outermost
    // Finish or through AfterFinish.
    if (_joined != nullptr) return true;
    if (!_open) return _landed;
    // Closed before landing: the landing's own writes go straight to disk.
    std::erase(OpenCommits(), this);
    Close(Land());
    return _landed;
}

void SaveCommit::Close(bool landed) {
    _open = false;
    _landed = landed;
    // Needed when the destructor drops the commit; after Finish the entry is already gone.
    std::erase(OpenCommits(), this);
    // The announcements may save again; by now those saves go to disk on their own.
    const auto done = std::move(_afterFinish);
    _afterFinish.clear();
    for (const auto& callback : done) callback(landed);
}

bool SaveCommit::Land() {
    if (_record.writes.empty() && _record.removes.empty()) return true;
    if (_save.SimulateWriteFailure) return false;
    // The new record takes the same path as an older one, so replacing that first would lose the
    // texts it still has to deliver.
    if (!_save.SettleUnfinishedCommit()) {
        DiagLogger::Error(Tag, "A save that spans files was refused: an earlier one could not be completed yet.");
        return false;
    }
    const std::string recordPath = _save.PathInRoot(RecordFileName);
    const std::string text = engine::JsonToText(_record, false);
    // SettleUnfinishedCommit reads with this same limit, so a larger record could not complete the
    // commit after a kill.
    if (static_cast<int64_t>(text.size()) > _save.CommitRecordByteLimit()) {
        DiagLogger::Error(Tag, "A save that spans files was refused: its record would be " + std::to_string(text.size()) +
                                   " bytes, more than the game reads back.");
        return false;
    }
    if (!_save.WriteFileNow(recordPath, text, false)) return false;
    CommitPoints::Reach("record written");

    size_t written = 0;
    for (; written < _record.writes.size(); ++written) {
        const SaveCommitFile& file = _record.writes[written];
        // The backup is kept because the undo below restores from it.
        if (!_save.WriteFileNow(_save.PathInRoot(file.file), file.text, true)) break;
    }
    if (written < _record.writes.size()) {
        // Undone while the process lives; the failed file's own backup still reads as before.
        bool putBack = true;
        // If the third write fails, `written` is 2 and files 1 and 0 are put back. The call stands
        // before `&& putBack` so that one failure does not skip the remaining files.
        for (size_t i = written; i-- > 0;) putBack = _save.PutBackFromBackup(_save.PathInRoot(_record.writes[i].file)) && putBack;
        // The record may go only once every file is back; otherwise it stays to carry the commit
        // forward, which is why the result is then true.
        if (putBack && _save._fs->Delete(recordPath)) return false;
        DiagLogger::Error(Tag, "A save that spans files failed part-way and could not be undone; it is completed at the next save.");
        return true;
    }
    for (const SaveCommitFile& file : _record.writes) _save.DropBackup(_save.PathInRoot(file.file));
    // Removals come last because they keep no backup: past this point nothing is undone.
    for (const std::string& name : _record.removes) {
        _save.DeleteWithSideFiles(_save.PathInRoot(name));
        CommitPoints::Reach("removed", name);
    }
    // Left behind, the record is completed again (to the same texts) before the next save.
    if (!_save._fs->Delete(recordPath)) DiagLogger::Warn(Tag, "Could not clear the record of a finished save.");
    CommitPoints::Reach("record cleared");
    return true;
}

}  // namespace gv
