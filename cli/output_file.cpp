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

constexpr char kTemporaryName[] = ".marovane-conv.XXXXXX";
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as for any new file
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

// The file a link points to, so that the output replaces that file and the link stays; the
// path itself when it is no link or a dangling one.
std::string ResolveLink(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::unique_ptr<char, decltype(&free)> target(realpath(path.c_str(), nullptr), &free);
    return target ? std::string(target.get()) : path;
}

// The mode the output gets: an existing output keeps its own, a new one what the umask allows.
mode_t ModeFor(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return kNewFileMode & ~mask;
}

}  // namespace

bool OutputFile::Create(const std::string& path) {
    Abandon();
    path_ = ResolveLink(path);
    struct stat info;
    if (stat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        // A device or a FIFO cannot be replaced and holds nothing to keep: write to it.
        fd_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        return fd_ >= 0;
    }
    temporary_ = FolderOf(path_) + "/" + kTemporaryName;
    fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        temporary_.clear();
        return false;
    }
    g_temporary.store(temporary_.c_str());
    if (fchmod(fd_, ModeFor(path_)) != 0) {
        const int error = errno;
        Abandon();
        errno = error;
        return false;
    }
    return true;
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
