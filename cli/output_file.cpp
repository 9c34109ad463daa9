#include "cli/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr char kTemporarySuffix[] = ".XXXXXX";
constexpr size_t kLongestName = 255;      // the longest name a Linux file system holds
constexpr mode_t kNewFileMode = 0666;     // narrowed by the umask, as for any new file
constexpr mode_t kPermissionBits = 0777;  // no set-user-ID, set-group-ID or sticky bit
constexpr mode_t kWriteBits = 0222;
const int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The temporary file being written, for the signal handler. A plain pointer to a string that
// lives until it is cleared, so the handler needs nothing but unlink.
std::atomic<const char*> g_temporary{nullptr};

void RemoveAndEnd(int signal) {
    if (const char* path = g_temporary.load()) unlink(path);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigaction(signal, &action, nullptr);
    raise(signal);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The temporary file of an output: hidden, and named after the output, so that one left behind
// by a kill says what it was for; cut to the longest name a folder holds.
std::string TemporaryNameFor(const std::string& path) {
    std::string name = path.substr(path.rfind('/') + 1);
    const size_t room = kLongestName - 1 - std::strlen(kTemporarySuffix);
    if (name.size() > room) name.resize(room);
    return FolderOf(path) + "/." + name + kTemporarySuffix;
}

// The file a link points to, so that the output replaces that file and the link stays; the
// path itself when it is no link or a dangling one.
std::string ResolveLink(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::unique_ptr<char, decltype(&free)> target(realpath(path.c_str(), nullptr), &free);
    return target ? std::string(target.get()) : path;
}

// An output its owner made read-only, or one this process may not write (root may write any).
bool IsReadOnly(const struct stat& info, const std::string& path) {
    if ((info.st_mode & kWriteBits) == 0) return true;
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return kNewFileMode & ~mask;
}

// The mode bits the output may keep: its group and the others may read it only where they may
// read the log. Members of another group than the log's may be in the log's group too, and the
// log's group bits may shut them out even where the others may read it.
mode_t ReadersAllowed(const struct stat& log, gid_t outputGroup) {
    if (!S_ISREG(log.st_mode)) return kPermissionBits;  // a pipe or a terminal: nothing to keep
    const bool groupReads = (log.st_mode & S_IRGRP) != 0;
    const bool othersRead = (log.st_mode & S_IROTH) != 0;
    const bool sameGroup = log.st_gid == outputGroup;
    mode_t allowed = kPermissionBits & ~(S_IRGRP | S_IROTH);
    if (sameGroup ? groupReads : othersRead && groupReads) allowed |= S_IRGRP;
    if (othersRead && (groupReads || sameGroup)) allowed |= S_IROTH;
    return allowed;
}

}  // namespace

OutputFile::Created OutputFile::Create(const std::string& path, const struct stat& log,
                                       bool force) {
    Abandon();
    path_ = ResolveLink(path);
    folder_ = FolderOf(path_);
    struct stat existing;
    const bool exists = stat(path_.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        // A device or a FIFO cannot be replaced and holds nothing to keep: write to it.
        fd_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        return fd_ >= 0 ? Created::kCreated : Created::kFailed;
    }
    if (exists && !force && IsReadOnly(existing, path_)) return Created::kReadOnly;
    temporary_ = TemporaryNameFor(path_);
    fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        temporary_.clear();
        return Created::kNoTemporary;
    }
    g_temporary.store(temporary_.c_str());
    if (!SettleOwnerAndMode(exists ? &existing : nullptr, log)) {
        const int error = errno;
        Abandon();
        errno = error;
        return Created::kFailed;
    }
    return Created::kCreated;
}

// Gives the temporary file the owner, group and mode the output is to have.
bool OutputFile::SettleOwnerAndMode(const struct stat* existing, const struct stat& log) {
    constexpr uid_t kSameOwner = static_cast<uid_t>(-1);
    constexpr gid_t kSameGroup = static_cast<gid_t>(-1);
    const uid_t owner = existing != nullptr ? existing->st_uid : kSameOwner;
    const gid_t group = existing != nullptr    ? existing->st_gid
                        : S_ISREG(log.st_mode) ? log.st_gid
                                               : kSameGroup;
    struct stat now;
    if (fstat(fd_, &now) != 0) return false;
    if ((owner != kSameOwner && owner != now.st_uid) ||
        (group != kSameGroup && group != now.st_gid)) {
        // Only root may give a file away; others may still give it a group of their own. What
        // cannot be kept stays the process's, and the readers are narrowed to match below.
        if (fchown(fd_, owner, group) != 0 && fchown(fd_, kSameOwner, group) != 0) errno = 0;
        if (fstat(fd_, &now) != 0) return false;
    }
    const mode_t mode = existing != nullptr ? existing->st_mode & kPermissionBits : NewFileMode();
    return fchmod(fd_, mode & ReadersAllowed(log, now.st_gid)) == 0;
}

bool OutputFile::Commit() {
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0 || (!temporary_.empty() && rename(temporary_.c_str(), path_.c_str()) != 0)) {
        const int error = errno;
        Abandon();
        errno = error;
        return false;
    }
    g_temporary.store(nullptr);
    temporary_.clear();
    return true;
}

void OutputFile::Abandon() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (temporary_.empty()) return;
    g_temporary.store(nullptr);
    unlink(temporary_.c_str());
    temporary_.clear();
}

void RemoveTemporaryFilesOnSignals() {
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    sigemptyset(&action.sa_mask);
    for (int signal : kCleanupSignals) {
        struct sigaction old {};
        sigaction(signal, nullptr, &old);
        if (old.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);  // nohup stays
    }
}
