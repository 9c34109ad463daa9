// What the program and the terminal say to each other when the program takes the terminal and
// gives it back, seen from the terminal's side of a pseudo-terminal: a child process takes it
// as the program does, and the test plays the terminal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/terminal/terminal.h"

namespace {

constexpr char kMetaSendsEscapeSavedAndSet[] = "\x1b[?1036s\x1b[?1036h";
constexpr char kMetaSendsEscapeRestored[] = "\x1b[?1036r";
// Presses, releases and drags with a button held.
constexpr char kMouseOn[] = "\x1b[?1002h";
constexpr char kMouseOff[] = "\x1b[?1002l";
constexpr char kStatusQuery[] = "\x1b[5n";
constexpr char kStatusAnswer[] = "\x1b[0n";
// A quick click: the press that ends the program and its release, sent together.
constexpr char kClick[] = "\x1b[<0;5;1M\x1b[<0;5;1m";
// A release still on its way when the program switched mouse reports off.
constexpr char kLateRelease[] = "\x1b[<0;5;1m";
constexpr int kPatienceMs = 5000;
constexpr char kNothingLeft[] = "LEFT 0\n";

// The terminal's side of a pseudo-terminal whose other side is raw, as a shell's line editor
// leaves it: unread bytes there would reach the shell as they are.
class PseudoTerminal {
  public:
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        termios mode;
        if (slave_ < 0 || tcgetattr(slave_, &mode) != 0) return;
        cfmakeraw(&mode);
        tcsetattr(slave_, TCSANOW, &mode);
    }
    ~PseudoTerminal() {
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    bool Ready() const { return slave_ >= 0; }
    int Slave() const { return slave_; }
    void CloseSlave() {
        close(slave_);
        slave_ = -1;
    }

    void Send(const std::string& bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Reads what the program writes until it has written `text`; all of it, or what came
    // before the program stopped writing for too long.
    std::string ReadUntil(const std::string& text) {
        std::string got;
        while (got.find(text) == std::string::npos) {
            pollfd out = {master_, POLLIN, 0};
            char bytes[256];
            if (poll(&out, 1, kPatienceMs) <= 0) break;
            const ssize_t n = read(master_, bytes, sizeof bytes);
            if (n <= 0) break;
            got.append(bytes, static_cast<size_t>(n));
        }
        return got;
    }

  private:
    int master_ = -1;
    int slave_ = -1;
};

// Run in the child: takes the terminal, waits for the click, gives the terminal back without
// reading it, and reports how many bytes the terminal left for whoever reads next.
[[noreturn]] void TakeWaitForClickAndGiveBack(int slave) {
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    if (!terminal::Open()) _exit(2);
    pollfd in = {STDIN_FILENO, POLLIN, 0};
    poll(&in, 1, kPatienceMs);
    terminal::Close();
    int left = -1;
    ioctl(STDIN_FILENO, FIONREAD, &left);
    const std::string report = "LEFT " + std::to_string(left) + "\n";
    if (write(STDOUT_FILENO, report.data(), report.size()) < 0) _exit(3);
    _exit(0);
}

// A click that ends the program, and a release that was still on its way when the program
// switched mouse reports off: neither is left for the shell. Meta-sends-escape is switched on
// with its setting saved, and restored on the way out.
TEST(TerminalGiveBack, LeavesNothingTheTerminalSentAndRestoresItsModes) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.Ready());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) TakeWaitForClickAndGiveBack(pty.Slave());
    pty.CloseSlave();

    const std::string takeOver = pty.ReadUntil(kMetaSendsEscapeSavedAndSet);
    EXPECT_NE(takeOver.find(kMetaSendsEscapeSavedAndSet), std::string::npos);
    EXPECT_NE(takeOver.find(kMouseOn), std::string::npos);
    pty.Send(kClick);
    const std::string giveBack = pty.ReadUntil(kStatusQuery);
    ASSERT_NE(giveBack.find(kStatusQuery), std::string::npos) << "no status query";
    EXPECT_NE(giveBack.find(kMetaSendsEscapeRestored), std::string::npos);
    EXPECT_NE(giveBack.find(kMouseOff), std::string::npos);
    EXPECT_LT(giveBack.find(kMouseOff), giveBack.find(kStatusQuery));
    pty.Send(std::string(kLateRelease) + kStatusAnswer);
    EXPECT_EQ(pty.ReadUntil(kNothingLeft), kNothingLeft);

    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
