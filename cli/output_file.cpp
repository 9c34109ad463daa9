#include "cli/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cli/file_kind.h"

namespace {

constexpr char kTemporaryLetters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kTemporaryRandom = 6;   // as mkstemp's XXXXXX
constexpr int kTemporaryTries = 100;     // names taken before giving up, as mkstemp does
constexpr size_t kLongestName = 255;     // the longest name a Linux file system holds
constexpr mode_t kTemporaryMode = 0600;  // no one else reads it until its readers are given
constexpr mode_t kWriteBits = 0222;
// The signals that end a program when it does not catch them, but for those a crash raises:
// those stay the sanitizers'.
const int kCleanupSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,   SIGUSR1,
                               SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};

// The temporary file being written, for the signal handler: its folder, open, and its name
// there. Plain data that lives until it is cleared, so the handler needs nothing but unlinkat.
struct PendingTemporary {
    int folderFd;
    const char* name;
};
PendingTemporary g_pending{-1, nullptr};
std::atomic<const PendingTemporary*> g_temporary{nullptr};

// Holds off the cleanup signals while the temporary file and what the handler knows of it may
// differ: made but not yet known, or known but already removed.
class CleanupSignalsHeld {
  public:
    CleanupSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : kCleanupSignals) sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &before_);
    }
    ~CleanupSignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    CleanupSignalsHeld(const CleanupSignalsHeld&) = delete;
    CleanupSignalsHeld& operator=(const CleanupSignalsHeld&) = delete;

  private:
    sigset_t before_;
};

void RemoveAndEnd(int signal) {
    if (const PendingTemporary* pending = g_temporary.load())
        unlinkat(pending->folderFd, pending->name, 0);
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

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The file a link points to, so that an output named with -o replaces that file and the link
// stays; the path itself when it is no link or a dangling one.
std::string ResolveLink(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::unique_ptr<char, decltype(&free)> target(realpath(path.c_str(), nullptr), &free);
    return target ? std::string(target.get()) : path;
}

// The temporary file of an output: hidden, and named after the output, so that one left behind
// by a kill says what it was for; cut to the longest name a folder holds.
std::string TemporaryNameFor(const std::string& name) {
    std::string hidden = "." + name.substr(0, kLongestName - 2 - kTemporaryRandom) + ".";
    unsigned char random[kTemporaryRandom];
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
        for (size_t k = 0; k < sizeof random; ++k) random[k] = static_cast<unsigned char>(rand());
    for (const unsigned char byte : random)
        hidden += kTemporaryLetters[byte % (sizeof kTemporaryLetters - 1)];
    return hidden;
}

// An output its owner made read-only, or one this process may not write (root may write any).
bool IsReadOnly(int folderFd, const std::string& name, const struct stat& info) {
    if ((info.st_mode & kWriteBits) == 0) return true;
    return faccessat(folderFd, name.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

}  // namespace

OutputFile::Created OutputFile::Create(const std::string& path, OutputPlace place, int logFd,
                                       const struct stat& log, bool force) {
    Abandon();
    const bool named = place == OutputPlace::kNamed;
    const std::string target = named ? ResolveLink(path) : path;
    folder_ = FolderOf(target);
    name_ = NameOf(target);
    folderFd_ = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0) return Created::kNoTemporary;

    // Beside the log the name's own entry is looked at; a name given with -o is followed.
    struct stat existing;
    const int follow = named ? 0 : AT_SYMLINK_NOFOLLOW;
    if (fstatat(folderFd_, name_.c_str(), &existing, follow) == 0) {
        if (S_ISLNK(existing.st_mode) && !force) return Refuse(Created::kLink, existing.st_mode);
        if (named && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode)) {
            // A FIFO or a terminal holds nothing to keep and cannot be replaced: write to it.
            fd_ = openat(folderFd_, name_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            return fd_ >= 0 ? Created::kCreated : Created::kFailed;
        }
        if (!S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode))
            return Refuse(Created::kNotAFile, existing.st_mode);
        if (S_ISREG(existing.st_mode) && !force && IsReadOnly(folderFd_, name_, existing))
            return Created::kReadOnly;
    }
    return CreateTemporary(logFd, log, named ? OutputOwner::kProcess : OutputOwner::kLogs);
}

OutputFile::Created OutputFile::Refuse(Created why, mode_t existing) {
    existing_ = FileKindOf(existing);
    CloseFolder();
    return why;
}

OutputFile::Created OutputFile::CreateTemporary(int logFd, const struct stat& log,
                                                OutputOwner owner) {
    if (!OpenTemporary()) return Created::kNoTemporary;
    const ReadersGiven readers = GiveLogsReaders(fd_, logFd, log, owner);
    if (readers == ReadersGiven::kGiven) return Created::kCreated;
    const int error = errno;
    Abandon();
    errno = error;
    return readers == ReadersGiven::kAclNotHeld ? Created::kAclNotHeld : Created::kFailed;
}

// Makes the temporary file under a name no one has taken, and tells the signal handler of it.
bool OutputFile::OpenTemporary() {
    const CleanupSignalsHeld held;
    for (int tries = 0; fd_ < 0 && tries < kTemporaryTries; ++tries) {
        temporary_ = TemporaryNameFor(name_);
        fd_ =
            openat(folderFd_, temporary_.c_str(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, kTemporaryMode);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        temporary_.clear();
        return false;
    }
    g_pending = {folderFd_, temporary_.c_str()};
    g_temporary.store(&g_pending);
    return true;
}

bool OutputFile::Commit() {
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0 || (!temporary_.empty() && renameat(folderFd_, temporary_.c_str(), folderFd_,
                                                           name_.c_str()) != 0)) {
        const int error = errno;
        Abandon();
        errno = error;
        return false;
    }
    g_temporary.store(nullptr);
    temporary_.clear();
    CloseFolder();
    return true;
}

void OutputFile::Abandon() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) {
        const CleanupSignalsHeld held;
        g_temporary.store(nullptr);
        unlinkat(folderFd_, temporary_.c_str(), 0);
        temporary_.clear();
    }
    CloseFolder();
}

void OutputFile::CloseFolder() {
    if (folderFd_ >= 0) close(folderFd_);
    folderFd_ = -1;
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
