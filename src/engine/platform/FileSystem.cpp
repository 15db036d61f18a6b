/*
 * Reads, writes, moves and lists files, reporting failure through the return value and, in most
 * cases, a log line. Reading starts at OpenRegularFile, which checks the descriptor it has opened.
 * WriteTextDurable removes the old file before it writes the new one, so a crash between can lose
 * both; AtomicReplace writes a temporary file and renames it over the target, so the old text
 * stays until the new is complete. Both flush the data through FinishWrite, and AtomicReplace
 * flushes the directory as well.
 */
#include "engine/platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/EngineLog.h"

namespace engine {

namespace {

constexpr const char* kTag = "FileSystem";

// Takes the error as a value because building the message may change errno.
void LogErrno(const std::string& what, const std::string& path, int error) {
    EngineLog::Warn(kTag, what + " failed for '" + path + "': " + std::strerror(error));
}

// "a/b" gives "a", "b" gives "." and "/b" gives "/". A trailing slash counts as a separator:
// "a/b/" gives "a/b".
std::string ParentDirectory(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, const std::string& text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        // May take fewer bytes than asked, hence the loop; an interrupted call is simply repeated.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

bool FsyncRetry(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// A rename is only on disk once its directory is.
bool SyncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = FsyncRetry(fd);
    // close may overwrite errno, which the callers log after a failure.
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return ok;
}

// Writes, flushes and closes an open descriptor; closes it on failure too.
bool FinishWrite(int fd, const std::string& text, const std::string& path) {
    if (!WriteAll(fd, text)) {
        LogErrno("write", path, errno);
        ::close(fd);
        return false;
    }
    if (!FsyncRetry(fd)) {
        LogErrno("fsync", path, errno);
        ::close(fd);
        return false;
    }
    // A late write error can surface here, so it fails the write. The descriptor is not closed a
    // second time.
    if (::close(fd) != 0) {
        LogErrno("close", path, errno);
        return false;
    }
    return true;
}

} // namespace

FileSystem& FileSystem::Real() {
    static FileSystem real;
    return real;
}

// Follows links, so a dangling link does not exist here although EntryAt reports it as a Link.
bool FileSystem::Exists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool FileSystem::IsDirectory(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileSystem::IsRegularFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

FileSystem::EntryKind FileSystem::EntryAt(const std::string& path) {
    struct stat info {};
    // Any lstat failure reads as None, not just a missing entry.
    if (path.empty() || ::lstat(path.c_str(), &info) != 0) return EntryKind::None;
    if (S_ISLNK(info.st_mode)) return EntryKind::Link;
    if (S_ISREG(info.st_mode)) return EntryKind::File;
    if (S_ISDIR(info.st_mode)) return EntryKind::Folder;
    return EntryKind::Other;
}

int64_t FileSystem::FileSize(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return -1;
    return static_cast<int64_t>(info.st_size);
}

int FileSystem::OpenRegularFile(const std::string& path) {
    if (path.empty()) return -1;
    // Without O_NONBLOCK, opening a named pipe that has no writer would hang before its type could
    // be checked. O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is left to the caller without a log line.
        if (errno != ENOENT) LogErrno("open", path, errno);
        return -1;
    }
    struct stat info {};
    // Asks the descriptor rather than the path, so the file checked is the file read even if the
    // path changes meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        EngineLog::Warn(kTag, "not a readable file: '" + path + "'");
        ::close(fd);
        return -1;
    }
    if (info.st_size > MaxReadBytes) {
        EngineLog::Warn(kTag, "refused '" + path + "': " + std::to_string(info.st_size) + " bytes is over the " +
                                  std::to_string(MaxReadBytes) + " a file may have");
        ::close(fd);
        return -1;
    }
    // Non-blocking mode was needed for the open alone; readers get an ordinary blocking
    // descriptor.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        LogErrno("fcntl", path, errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

// `out` changes only on success.
bool FileSystem::ReadText(const std::string& path, std::string& out) {
    const int fd = OpenRegularFile(path);
    if (fd < 0) return false;
    try {
        std::string content;
        struct stat info {};
        // The size is just a hint for the allocation; the loop reads until the end of the file,
        // even if this says 0.
        if (::fstat(fd, &info) == 0 && info.st_size > 0) content.reserve(static_cast<size_t>(info.st_size));
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof(buffer));
            if (got < 0) {
                if (errno == EINTR) continue;
                LogErrno("read", path, errno);
                ::close(fd);
                return false;
            }
            if (got == 0) break;
            // A file that grows while it is read is held to the same limit.
            if (static_cast<int64_t>(content.size()) + got > MaxReadBytes) {
                EngineLog::Warn(kTag, "refused '" + path + "': it grew past " + std::to_string(MaxReadBytes) + " bytes");
                ::close(fd);
                return false;
            }
            content.append(buffer, static_cast<size_t>(got));
        }
        ::close(fd);
        out = std::move(content);
        return true;
    } catch (const std::exception& e) {
        // Running out of memory in reserve or append ends here, where the descriptor still has to
        // be closed.
        EngineLog::Warn(kTag, "read failed for '" + path + "': " + e.what());
        ::close(fd);
        return false;
    }
}

std::string FileSystem::KeepAside(const std::string& path, int64_t stampMs) {
    const std::string stamped = path + ".corrupt-" + std::to_string(stampMs);
    // Two files kept aside in the same millisecond still get names of their own.
    std::string aside = stamped;
    // With stamp 5, "a" becomes "a.corrupt-5", then "a.corrupt-5-2". EntryAt also sees dangling
    // links, which the rename would otherwise replace.
    for (int n = 2; EntryAt(aside) != EntryKind::None; ++n) aside = stamped + "-" + std::to_string(n);
    return Move(path, aside) ? aside : std::string();
}

// Frees the path: files and links are deleted, folders and other kinds are renamed aside. `keptAs`
// is written only in the second case, and is empty if that move failed.
bool FileSystem::MakeWay(const std::string& path, int64_t stampMs, std::string* keptAs) {
    switch (EntryAt(path)) {
        case EntryKind::None: return true;
        case EntryKind::File:
        case EntryKind::Link: return Delete(path);
        case EntryKind::Folder:
        case EntryKind::Other: break;
    }
    std::string aside = KeepAside(path, stampMs);
    if (keptAs != nullptr) *keptAs = aside;
    return !aside.empty();
}

bool FileSystem::WriteTextDurable(const std::string& path, const std::string& text) {
    // Opened through a link, even a dangling one, the write would land wherever the link
    // points; an old file there would be written in place. Neither survives to the open.
    struct stat info {};
    if (!path.empty() && ::lstat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            EngineLog::Warn(kTag, "cannot write '" + path + "': a folder is in the way");
            return false;
        }
        // ENOENT means the entry vanished after the lstat, which is the state wanted.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            LogErrno("remove before writing", path, errno);
            return false;
        }
    }
    // O_EXCL makes the open fail if anything has appeared at the path since the removal.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        LogErrno("open for writing", path, errno);
        return false;
    }
    if (FinishWrite(fd, text, path)) return true;
    // Made fresh above, so only this write's part is lost: left, it would hold the space a
    // full disk lacks for every other write.
    ::unlink(path.c_str());
    return false;
}

bool FileSystem::Move(const std::string& from, const std::string& to) {
    if (!Rename(from, to)) return false;
    // The rename has happened; a directory that cannot be flushed is worth a line,
    // not a failure the caller would read as "nothing moved".
    const std::string toDir = ParentDirectory(to);
    const std::string fromDir = ParentDirectory(from);
    SyncFolder(toDir);
    // Across folders the new name is in one directory and the removal of the old name in the
    // other, so both need a flush.
    if (fromDir != toDir) SyncFolder(fromDir);
    return true;
}

// Replaces a file already at `to`, and fails when the two paths are on different file systems.
bool FileSystem::Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        LogErrno("move to '" + to + "'", from, errno);
        return false;
    }
    return true;
}

bool FileSystem::SyncFolder(const std::string& dir) {
    if (SyncDirectory(dir)) return true;
    LogErrno("directory fsync", dir, errno);
    return false;
}

// A path that is already missing counts as deleted. A folder goes only when empty, and a link goes
// without its target.
bool FileSystem::Delete(const std::string& path) {
    std::error_code error;
    std::filesystem::remove(std::filesystem::path(path), error);
    if (error) {
        EngineLog::Warn(kTag, "delete failed for '" + path + "': " + error.message());
        return false;
    }
    return true;
}

bool FileSystem::CreateDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (IsDirectory(folder)) return true;
    const std::string parent = ParentDirectory(folder);
    // Makes "a", then "a/b", then "a/b/c". The comparison stops the recursion at "/" and ".",
    // which are their own parents.
    if (parent != folder && !CreateDirectories(parent)) return false;
    if (::mkdir(folder.c_str(), 0777) != 0) {
        // Saved because the stat inside IsDirectory may change errno.
        const int error = errno;
        if (error == EEXIST && IsDirectory(folder)) return true;  // made meanwhile
        EngineLog::Warn(kTag, "cannot create directory '" + path + "': " +
                                  (error == EEXIST ? std::string("a file is in the way") : std::strerror(error)));
        return false;
    }
    // The new folder is only on disk once its parent's entry is; a failed flush is logged
    // there, and the folder is made all the same.
    SyncFolder(parent);
    return true;
}

bool FileSystem::AtomicReplace(const std::string& path, const std::string& text) {
    if (path.empty() || path.back() == '/') {
        EngineLog::Warn(kTag, "atomic replace needs a file path, got '" + path + "'");
        return false;
    }
    // Beside the target, since a rename cannot cross file systems. mkostemp fills in the X's in
    // place; IsAtomicLeftover must match any change to this pattern.
    std::string temp = path + ".atomic-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        LogErrno("create temporary file", temp, errno);
        return false;
    }
    // mkostemp makes the file private; give it the mode a plain write would.
    ::fchmod(fd, 0644);
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    if (!FinishWrite(fd, text, temp)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        LogErrno("rename of temporary file", path, errno);
        ::unlink(temp.c_str());
        return false;
    }
    const std::string dir = ParentDirectory(path);
    // The new text is already in place, so a failed flush is logged and the result stays true.
    if (!SyncDirectory(dir)) LogErrno("directory fsync", dir, errno);
    return true;
}

bool FileSystem::IsAtomicLeftover(std::string_view fileName) {
    constexpr std::string_view marker = ".atomic-";
    constexpr size_t suffixLength = 6;  // mkostemp's XXXXXX
    const size_t at = fileName.rfind(marker);
    // "save.json.atomic-a1B2c3" passes: the marker is at 9 and 9 + 8 + 6 is the full length of 23.
    // At 0 there would be no target name before it.
    if (at == std::string_view::npos || at == 0 || fileName.size() != at + marker.size() + suffixLength) return false;
    return std::all_of(fileName.end() - suffixLength, fileName.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Returns how many were really deleted. A temporary file still being written matches too, so call
// this while no AtomicReplace is under way in `dir`.
int FileSystem::RemoveAtomicLeftovers(const std::string& dir, std::string_view namePrefix) {
    int removed = 0;
    for (const std::string& name : ListFiles(dir)) {
        if (name.compare(0, namePrefix.size(), namePrefix) != 0 || !IsAtomicLeftover(name)) continue;
        if (Delete(dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name)) ++removed;
    }
    return removed;
}

// A folder that cannot be opened gives an empty list without a log line, and an error midway ends
// the list early. Sorted because directory order is unspecified.
std::vector<std::string> FileSystem::ListFiles(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(std::filesystem::path(dir), error);
    if (error) return names;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace engine
