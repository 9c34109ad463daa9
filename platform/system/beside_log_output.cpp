/*
 * Opens a log's output file in a folder that others may write, working through the folder's
 * descriptor and never following a link. The process's own regular file is reused and emptied; any
 * other regular file is unlinked and the output is created anew with O_EXCL. After that,
 * GiveLogsReaders gives it the log's owner and readers.
 */
#include "platform/system/beside_log_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/system/output_readers.h"
#include "platform/system/unique_fd.h"

namespace {

constexpr mode_t kPrivateMode = 0600;  // no one else reads it until its readers are given
constexpr int kWriteFlags = O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;

BesideLogOutput Failed() { return {BesideLogOpened::kFailed, -1, 0}; }

// Empties the process's own output, opened without following a link or waiting for a FIFO's
// reader; something swapped in since it was looked at is refused.
int OpenOwnOutput(int folder, const char* name, const struct stat& seen) {
    // O_NONBLOCK keeps the open from waiting for a reader if a FIFO has been put at the name.
    UniqueFd fd(openat(folder, name, kWriteFlags | O_NONBLOCK));
    struct stat now;
    if (fd.Get() < 0 || fstat(fd.Get(), &now) != 0) return -1;
    // A different inode or device than the earlier fstatat saw means the name was replaced in
    // between.
    if (!S_ISREG(now.st_mode) || now.st_ino != seen.st_ino || now.st_dev != seen.st_dev) {
        errno = EEXIST;
        return -1;
    }
    const int flags = fcntl(fd.Get(), F_GETFL);
    // Blocking writes are restored before the file is emptied.
    if (flags < 0 || fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        ftruncate(fd.Get(), 0) != 0)
        return -1;
    return fd.Release();
}

}  // namespace

BesideLogOutput OpenOutputBesideLog(const char* path, int logFd, const struct stat& log) {
    const std::string whole = path;
    const size_t slash = whole.rfind('/');
    const std::string folderName = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : whole.substr(0, slash);
    const std::string name = whole.substr(slash == std::string::npos ? 0 : slash + 1);
    const UniqueFd folder(open(folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0) return Failed();

    struct stat existing;
    const bool exists = fstatat(folder.Get(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    // A missing name is fine and leads to creation; any other lookup error fails.
    if (!exists && errno != ENOENT) return Failed();
    if (exists && S_ISLNK(existing.st_mode)) return {BesideLogOpened::kLink, -1, existing.st_mode};
    if (exists && !S_ISREG(existing.st_mode))
        return {BesideLogOpened::kNotAFile, -1, existing.st_mode};

    const bool own = exists && existing.st_uid == geteuid();
    // With O_EXCL, anything that reappears at the name after the unlink makes the open fail rather
    // than be written.
    if (exists && !own && unlinkat(folder.Get(), name.c_str(), 0) != 0) return Failed();
    UniqueFd out(
        own ? OpenOwnOutput(folder.Get(), name.c_str(), existing)
            : openat(folder.Get(), name.c_str(), kWriteFlags | O_CREAT | O_EXCL, kPrivateMode));
    // On each failing return, out's destructor closes the descriptor; only kOpened releases it to
    // the caller.
    if (out.Get() < 0) return Failed();
    switch (GiveLogsReaders(out.Get(), logFd, log, OutputOwner::kLogs)) {
        case ReadersGiven::kGiven:
            return {BesideLogOpened::kOpened, out.Release(), 0};
        case ReadersGiven::kAclNotHeld:
            return {BesideLogOpened::kAclNotHeld, -1, 0};
        case ReadersGiven::kFailed:
            break;
    }
    return Failed();
}
