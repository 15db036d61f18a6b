#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// File operations that report failure as a result and never throw. Paths are UTF-8.
// Every operation is virtual so tests can subclass and inject failures; the game
// takes a FileSystem& and uses Real() outside tests.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The process-wide real file system.
    static FileSystem& Real();

    // True when anything (file or directory) exists at path.
    virtual bool Exists(const std::string& path);
    virtual bool IsDirectory(const std::string& path);
    // True only for a regular file (not a directory, device, socket or pipe).
    virtual bool IsRegularFile(const std::string& path);

    // What stands at path itself: a link is reported as a link, never followed (so a
    // dangling or looping one is there too).
    enum class EntryKind { None, File, Link, Folder, Other };
    virtual EntryKind EntryAt(const std::string& path);

    // Size in bytes of the file at path; -1 when it cannot be told.
    virtual int64_t FileSize(const std::string& path);

    // No file the game reads comes near this; anything larger is refused unread.
    static constexpr int64_t MaxReadBytes = int64_t{64} << 20;

    // Opens a regular file for reading without ever blocking: the open itself is
    // non-blocking (a named pipe or device at the path would otherwise wait for a
    // writer forever), the type is checked on the open descriptor, and blocking mode
    // is restored before it is returned. -1 (logged unless the file is simply
    // missing) for anything that is not a regular file or is over MaxReadBytes.
    static int OpenRegularFile(const std::string& path);

    // Whole file into out (bytes as they are). out is untouched on failure.
    // Only regular files are read.
    virtual bool ReadText(const std::string& path, std::string& out);

    // Moves an unreadable file out of the way as "<path>.corrupt-<stampMs>" (with a
    // count when that name is taken) so that it is kept for a look but never read
    // again; the new name, or empty on failure. The caller says why in its own log.
    virtual std::string KeepAside(const std::string& path, int64_t stampMs);

    // Makes way for a new file at path without following what stands there: a file or a
    // link (dangling, looping or pointing anywhere) is removed, a folder or any other
    // non-file (a pipe, a device) is moved aside as KeepAside names it, with the new name
    // in keptAs. True when nothing stands at path afterwards.
    bool MakeWay(const std::string& path, int64_t stampMs, std::string* keptAs = nullptr);

    // Writes a new file at path: a file or a link standing there is removed first and the
    // file created fresh (O_CREAT|O_EXCL|O_NOFOLLOW), so the write lands in path's own
    // folder whatever stood there, never through a link. Written whole, flushed to disk
    // (fsync), closed. Fails (logged) when a folder stands at path; a write that fails
    // part-way removes what it wrote.
    virtual bool WriteTextDurable(const std::string& path, const std::string& text);

    // Rename, replacing an existing `to`; both must be on the same file system.
    // The directory entry is flushed afterwards.
    virtual bool Move(const std::string& from, const std::string& to);

    // Rename as Move does, without flushing the folder: for several renames in one folder
    // that one SyncFolder afterwards puts on disk together.
    virtual bool Rename(const std::string& from, const std::string& to);

    // Flushes the folder's entries to disk: every rename, creation and removal made in it
    // so far. False (logged) when the folder cannot be opened or flushed.
    virtual bool SyncFolder(const std::string& dir);

    // Removes a file or an empty directory; true also when nothing was there.
    virtual bool Delete(const std::string& path);

    // Creates the directory and its parents; true when it exists afterwards. Each folder
    // made is flushed into its parent (SyncFolder), so a power cut cannot drop the folder
    // with the files later flushed inside it.
    virtual bool CreateDirectories(const std::string& path);

    // Replaces the file's content so that a crash at any moment leaves either the
    // old or the new content: a temporary file in the same folder is written and
    // flushed, renamed over path, and the folder is flushed. The temporary file is made
    // fresh under a name of its own and the rename replaces whatever link stands at path,
    // so nothing is written through a link.
    virtual bool AtomicReplace(const std::string& path, const std::string& text);

    // Removes the temporary files of AtomicReplace calls that a kill cut off: the files in
    // dir named "<name>.atomic-" and six letters or digits, and whose name starts with
    // namePrefix. Nothing else is touched. The number removed.
    int RemoveAtomicLeftovers(const std::string& dir, std::string_view namePrefix = {});
    static bool IsAtomicLeftover(std::string_view fileName);

    // Names (not paths) of the regular files directly in dir, sorted; empty when
    // dir is missing or unreadable.
    virtual std::vector<std::string> ListFiles(const std::string& dir);
};

} // namespace engine
