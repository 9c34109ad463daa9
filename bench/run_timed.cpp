// Runs a command once and writes what it cost to REPORT as one line:
// "WALL_NS PEAK_RSS_KIB USER_US SYSTEM_US".
//
//   run_timed REPORT COMMAND [ARG]...
//
// The wall time runs from just before the command is started to just after it is reaped; the
// rest comes from wait4's resource usage. bench/compare_conv.sh times every run with it: a shell
// that reads the clock with date and measures through GNU time adds milliseconds of process
// starts to each run, as much as the loop needs for 10 MB. The command's standard streams are
// this program's. Exits with the command's status (128 + the signal when a signal ended it).
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

extern char** environ;

namespace {

constexpr std::int64_t kNsPerSecond = 1000000000;
constexpr std::int64_t kUsPerSecond = 1000000;
constexpr int kSignalStatusBase = 128;
constexpr int kFailureStatus = 1;
constexpr int kUsageStatus = 2;

struct Usage {
    std::int64_t wallNs;
    struct rusage resources;
};

std::int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * kNsPerSecond + now.tv_nsec;
}

std::int64_t Microseconds(const timeval& time) { return time.tv_sec * kUsPerSecond + time.tv_usec; }

// Starts the command, waits for it and fills *usage; returns its wait status, or -1 with errno
// set when it could not be started or waited for.
int RunCommand(char** command, Usage* usage) {
    const std::int64_t start = MonotonicNs();
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, command[0], nullptr, nullptr, command, environ);
    if (error != 0) {
        errno = error;
        return -1;
    }
    int status = 0;
    pid_t reaped;
    do reaped = wait4(pid, &status, 0, &usage->resources);
    while (reaped < 0 && errno == EINTR);
    usage->wallNs = MonotonicNs() - start;
    return reaped < 0 ? -1 : status;
}

bool WriteReport(const char* path, const Usage& usage) {
    std::FILE* report = std::fopen(path, "w");
    if (report == nullptr) return false;
    std::fprintf(report, "%lld %ld %lld %lld\n", static_cast<long long>(usage.wallNs),
                 usage.resources.ru_maxrss,
                 static_cast<long long>(Microseconds(usage.resources.ru_utime)),
                 static_cast<long long>(Microseconds(usage.resources.ru_stime)));
    return std::fclose(report) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: run_timed REPORT COMMAND [ARG]...\n"
                     "Runs COMMAND and writes \"WALL_NS PEAK_RSS_KIB USER_US SYSTEM_US\" to "
                     "REPORT.\n");
        return kUsageStatus;
    }
    const char* reportPath = argv[1];
    char** command = argv + 2;
    Usage usage{};
    const int status = RunCommand(command, &usage);
    if (status < 0) {
        std::fprintf(stderr, "run_timed: cannot run %s: %s\n", command[0], std::strerror(errno));
        return kFailureStatus;
    }
    if (!WriteReport(reportPath, usage)) {
        std::fprintf(stderr, "run_timed: cannot write %s: %s\n", reportPath, std::strerror(errno));
        return kFailureStatus;
    }
    if (WIFSIGNALED(status)) return kSignalStatusBase + WTERMSIG(status);
    return WEXITSTATUS(status);
}
