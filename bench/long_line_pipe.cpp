// The CPU a converter spends on one long line from a file and the same line dripped through a
// pipe in small writes, each followed by a pause, so that the converter finds the pipe empty
// again and again within the line. Prints both and their ratio: near 1 when a line costs the
// same however it comes in.
//
//   long_line_pipe SIZE_MB COMMAND [ARG]...
//
// COMMAND reads the line on its standard input; its standard output goes to /dev/null.
// LONG_LINE_PIECE (bytes a write, default 65536) and LONG_LINE_PAUSE_US (the pause after each
// write, default 200) shape the dripping; TMPDIR holds the line's file.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

extern char** environ;

namespace {

constexpr long kDefaultPiece = 65536;
constexpr long kDefaultPauseUs = 200;
constexpr double kBytesPerMb = 1e6;
constexpr int kUsageStatus = 2;
constexpr int kFailureStatus = 1;
// Words of a search, escaped, over and over: the line is converted, not only copied.
constexpr char kPattern[] = "q=%E6%A4%9C%E7%B4%A2+log&";

long Setting(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && std::atol(value) > 0 ? std::atol(value) : fallback;
}

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// The line: a request whose query runs on for `bytes` bytes, and its line end.
std::string LongLine(size_t bytes) {
    std::string line = "GET /search?";
    while (line.size() < bytes) line += kPattern;
    line.resize(bytes);
    line += " HTTP/1.1\n";
    return line;
}

bool WriteAll(int fd, const char* bytes, size_t n) {
    while (n > 0) {
        const ssize_t wrote = write(fd, bytes, n);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        bytes += wrote;
        n -= static_cast<size_t>(wrote);
    }
    return true;
}

// Starts the command with `input` as its standard input and /dev/null as its standard output.
pid_t Start(char** command, int input) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, command[0], &actions, nullptr, command, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        std::fprintf(stderr, "long_line_pipe: cannot run %s: %s\n", command[0],
                     std::strerror(error));
        return -1;
    }
    return pid;
}

// Waits for the command; its CPU seconds (user and system), or -1 when it failed.
double Finish(pid_t pid) {
    int status = 0;
    struct rusage usage {};
    pid_t reaped;
    do reaped = wait4(pid, &status, 0, &usage);
    while (reaped < 0 && errno == EINTR);
    if (reaped < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "long_line_pipe: the command failed\n");
        return -1;
    }
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

double FromFile(char** command, const std::string& line) {
    const char* folder = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp";
    std::string path = std::string(folder) + "/long_line_pipe.XXXXXX";
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0 || !WriteAll(fd, line.data(), line.size()) || lseek(fd, 0, SEEK_SET) != 0) {
        std::fprintf(stderr, "long_line_pipe: cannot write %s\n", path.c_str());
        return -1;
    }
    unlink(path.c_str());
    const pid_t pid = Start(command, fd);
    close(fd);
    return pid < 0 ? -1 : Finish(pid);
}

double FromPipe(char** command, const std::string& line, size_t piece, long pauseUs) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return -1;
    const pid_t pid = Start(command, ends[0]);
    close(ends[0]);
    if (pid < 0) return -1;
    const timespec pause{0, pauseUs * 1000};
    for (size_t at = 0; at < line.size(); at += piece) {
        if (!WriteAll(ends[1], line.data() + at, std::min(piece, line.size() - at))) break;
        nanosleep(&pause, nullptr);
    }
    close(ends[1]);
    return Finish(pid);
}

}  // namespace

int main(int argc, char** argv) {
    const double mb = argc >= 3 ? std::atof(argv[1]) : 0;
    if (mb <= 0) {
        std::fprintf(stderr, "usage: long_line_pipe SIZE_MB COMMAND [ARG]...\n");
        return kUsageStatus;
    }
    signal(SIGPIPE, SIG_IGN);
    char** command = argv + 2;
    const auto piece = static_cast<size_t>(Setting("LONG_LINE_PIECE", kDefaultPiece));
    const long pauseUs = Setting("LONG_LINE_PAUSE_US", kDefaultPauseUs);
    const std::string line = LongLine(static_cast<size_t>(mb * kBytesPerMb));
    const double file = FromFile(command, line);
    const double dripped = FromPipe(command, line, piece, pauseUs);
    if (file < 0 || dripped < 0) return kFailureStatus;
    std::printf(
        "one line of %g MB: CPU %.2f s from a file, %.2f s through a pipe in %zu-byte writes "
        "%ld us apart; pipe/file %.2f\n",
        mb, file, dripped, piece, pauseUs, dripped / (file > 0 ? file : 1e-3));
    return 0;
}
