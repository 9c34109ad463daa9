#include "platform/terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace terminal {
namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;
constexpr int kDefaultWidth = 80;
constexpr int kDefaultHeight = 24;

const char* const kTypesWithoutColours[] = {"", "dumb", "vt52", "vt100", "vt102", "vt220", "vt320"};

// Alternate screen, hidden cursor (the first frame places it), mouse presses, releases and
// drags with a button held reported in the SGR form, and Alt+letter sent as ESC and the letter
// where the terminal would otherwise send an 8-bit character (xterm's "meta sends escape": its
// setting is saved first, and restored rather than switched off, since some users keep it on).
// Leaving undoes each, attributes included, in reverse.
constexpr char kTakeOver[] = "\x1b[?1049h\x1b[?25l\x1b[?1002h\x1b[?1006h\x1b[?1036s\x1b[?1036h";
constexpr char kGiveBack[] = "\x1b[?1036r\x1b[?1006l\x1b[?1002l\x1b[0m\x1b[?25h\x1b[?1049l";

// The terminal answers this status query after everything it sent before reading it: the
// answer marks the end of the mouse reports still on their way when reporting was switched
// off. A terminal that does not answer is waited for this long.
constexpr char kStatusQuery[] = "\x1b[5n";
constexpr char kStatusAnswer[] = "\x1b[0n";
constexpr int kAnswerPatienceMs = 500;

// Signals that end the program; each gives the terminal back first.
constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGSEGV,
                                 SIGBUS,  SIGFPE, SIGILL,  SIGABRT};
constexpr size_t kFatalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];

// Shared with the signal handlers, hence lock-free atomics and plain data only.
std::atomic<bool> gOpen{false};
std::atomic<bool> gResized{false};
static_assert(std::atomic<bool>::is_always_lock_free, "used from signal handlers");
termios gOriginal;
struct sigaction gPreviousActions[kFatalCount];
// A resize writes a byte here, so that a Read waiting in poll() wakes even if the signal
// arrived just before poll() began.
int gWakeRead = -1;
int gWakeWrite = -1;

// Async-signal-safe: write and poll only.
void WriteAll(const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = write(kOut, bytes, size);
        if (written > 0) {
            bytes += written;
            size -= static_cast<size_t>(written);
        } else if (written < 0 && errno == EAGAIN) {
            pollfd out = {kOut, POLLOUT, 0};  // someone made the terminal non-blocking
            poll(&out, 1, -1);
        } else if (written == 0 || errno != EINTR) {
            return;  // the terminal is gone: nothing more to show anyone
        }
    }
}

// Async-signal-safe.
int MillisecondsSince(const timespec& start) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int>((now.tv_sec - start.tv_sec) * 1000 +
                            (now.tv_nsec - start.tv_nsec) / 1000000);
}

// Reads and drops what the terminal sends up to its answer to the status query: a mouse
// button's release that follows the press that ended the program, keys typed meanwhile.
// Left unread, the shell would take them for typing. Async-signal-safe: poll and read only.
void DropInputUntilAnswer() {
    WriteAll(kStatusQuery, sizeof kStatusQuery - 1);
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    size_t matched = 0;
    for (int left = kAnswerPatienceMs; left > 0;
         left = kAnswerPatienceMs - MillisecondsSince(start)) {
        pollfd in = {kIn, POLLIN, 0};
        const int ready = poll(&in, 1, left);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return;
        char bytes[64];
        const ssize_t got = read(kIn, bytes, sizeof bytes);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) return;  // the terminal is gone
        for (ssize_t i = 0; i < got; ++i) {
            const bool next = bytes[i] == kStatusAnswer[matched];
            matched = next ? matched + 1 : bytes[i] == kStatusAnswer[0] ? 1 : 0;
            if (matched == sizeof kStatusAnswer - 1) return;
        }
    }
}

// Async-signal-safe, and harmless when a signal repeats it halfway: the handlers and Close
// both end here. What the terminal sent and the program did not read goes with the raw mode,
// so that the shell receives only what is typed after.
void GiveBack() {
    if (!gOpen.load()) return;
    WriteAll(kGiveBack, sizeof kGiveBack - 1);
    DropInputUntilAnswer();
    tcsetattr(kIn, TCSAFLUSH, &gOriginal);
    gOpen.store(false);
}

void OnFatalSignal(int signal) {
    GiveBack();
    // Die as the signal would have had us die (a core dump for Ctrl+\ or a crash): put back
    // the action there was before and send the signal again; it arrives once we return.
    for (size_t i = 0; i < kFatalCount; ++i) {
        if (kFatalSignals[i] == signal) sigaction(signal, &gPreviousActions[i], nullptr);
    }
    raise(signal);
}

void OnResize(int) {
    const int savedErrno = errno;
    gResized.store(true);
    const char wake = 1;
    if (write(gWakeWrite, &wake, 1) < 0) {
        // The pipe is full: Read wakes anyway.
    }
    errno = savedErrno;
}

bool MakeNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 &&
           fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

bool OpenWakePipe() {
    int ends[2];
    if (pipe(ends) != 0) return false;
    if (!MakeNonBlocking(ends[0]) || !MakeNonBlocking(ends[1])) {
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    gWakeRead = ends[0];
    gWakeWrite = ends[1];
    return true;
}

void DrainWakePipe() {
    char bytes[64];
    while (read(gWakeRead, bytes, sizeof bytes) > 0) {
    }
}

void InstallHandler(int signal, void (*handler)(int)) {
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigfillset(&action.sa_mask);  // no other signal interrupts the giving back
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

// Handlers, the exit hook and the wake pipe, set up the first time the terminal is taken.
bool PrepareOnce() {
    static bool prepared = false;
    if (prepared) return true;
    if (!OpenWakePipe()) return false;
    for (size_t i = 0; i < kFatalCount; ++i) {
        sigaction(kFatalSignals[i], nullptr, &gPreviousActions[i]);
        // A signal the program was started ignoring (nohup) stays ignored.
        if (gPreviousActions[i].sa_handler != SIG_IGN) {
            InstallHandler(kFatalSignals[i], OnFatalSignal);
        }
    }
    InstallHandler(SIGWINCH, OnResize);
    atexit(Close);
    prepared = true;
    return true;
}

// Keys as bytes, unechoed, as soon as typed. ISIG off: the characters that would make Ctrl+C,
// Ctrl+Z, Ctrl+\ and Ctrl+Y signals for the whole foreground job (a make that started us
// included) arrive as keys. IXON off, so that Ctrl+S and Ctrl+Q reach the program too; IEXTEN
// off frees Ctrl+V and Ctrl+O.
termios RawMode(termios mode) {
    mode.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN | ISIG);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    return mode;
}

}  // namespace

bool IsInteractive() { return isatty(kIn) && isatty(kOut); }

bool Open() {
    if (gOpen.load()) return true;
    if (!IsInteractive() || tcgetattr(kIn, &gOriginal) != 0 || !PrepareOnce()) return false;
    const termios raw = RawMode(gOriginal);
    if (tcsetattr(kIn, TCSAFLUSH, &raw) != 0) return false;
    gOpen.store(true);
    WriteAll(kTakeOver, sizeof kTakeOver - 1);
    return true;
}

void Close() { GiveBack(); }

void GetSize(int* width, int* height) {
    winsize size{};
    const bool known = ioctl(kOut, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
    *width = known ? size.ws_col : kDefaultWidth;
    *height = known ? size.ws_row : kDefaultHeight;
}

bool HasColours() {
    const char* noColour = std::getenv("NO_COLOR");
    if (noColour != nullptr && noColour[0] != '\0') return false;
    const char* type = std::getenv("TERM");
    if (type == nullptr) return false;
    for (const char* plain : kTypesWithoutColours)
        if (std::strcmp(type, plain) == 0) return false;
    return true;
}

void Write(const std::string& bytes) { WriteAll(bytes.data(), bytes.size()); }

long Read(char* buffer, size_t size, int timeoutMs) {
    pollfd waits[2] = {{kIn, POLLIN, 0}, {gWakeRead, POLLIN, 0}};  // poll skips a -1 fd
    const int ready = poll(waits, 2, timeoutMs);
    if (ready < 0) return errno == EINTR ? 0 : -1;
    if (ready == 0) return 0;
    if (waits[1].revents & POLLIN) {
        DrainWakePipe();
        return 0;
    }
    const ssize_t got = read(kIn, buffer, size);
    if (got > 0) return static_cast<long>(got);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
    return -1;  // end of input, or the terminal is gone
}

bool TakeResize() { return gResized.exchange(false); }

void Suspend() {
    const bool wasOpen = gOpen.load();
    Close();
    // To the whole group, as the shell's Ctrl+Z: we stop here, with the others, until the shell
    // continues the job (fg).
    kill(0, SIGTSTP);
    if (wasOpen) Open();
    gResized.store(true);  // the screen was the shell's meanwhile: redraw it all
}

void QuitAtOnce(int status) {
    Close();
    _exit(status);  // no destructors: windows and the run may be in the middle of anything
}

}  // namespace terminal
