// The terminal taken over and given back, checked from outside: the test binary runs its own
// helper test in a tmux pane, and tmux reports what the pane's terminal looks like.

#include "platform/terminal/terminal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/terminal/screen.h"
#include "platform/terminal/terminal_input.h"

namespace {

constexpr char kSession[] = "marovane";
constexpr char kReady[] = "HELPER READY pid ";
constexpr char kBefore[] = "BEFORE-RUN";
constexpr char kAfter[] = "AFTER-RUN";
constexpr char kModes[] = "MODES ";
// Alternate screen, mouse presses, releases and drags, SGR mouse form, cursor shown.
constexpr char kTakenFlags[] = "1 1 1 0";
constexpr char kGivenBackFlags[] = "0 0 0 1";
constexpr auto kPatience = std::chrono::seconds(20);
constexpr auto kPollInterval = std::chrono::milliseconds(20);

std::string RunCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
    return output;
}

std::string ThisProgram() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : "";
}

// A tmux server of our own (no configuration), gone with the object. Each gets a socket of
// its own: a server just told to quit may still hold the last one.
class Tmux {
  public:
    Tmux()
        : socket_("marovane-test-" + std::to_string(getpid()) + "-" + std::to_string(++count_)) {}
    ~Tmux() { Command("kill-server"); }

    static bool Available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

    std::string Command(const std::string& arguments) {
        return RunCommand("tmux -f /dev/null -L " + socket_ + " " + arguments + " 2>/dev/null");
    }
    void Start(const std::string& script) {
        Command(std::string("new-session -d -s ") + kSession + " -x 80 -y 24 sh -c '" + script +
                "'");
    }
    void SendKeys(const std::string& keys) {
        Command(std::string("send-keys -t ") + kSession + " " + keys);
    }
    std::string Capture() { return Command(std::string("capture-pane -p -J -t ") + kSession); }
    std::string Flags() {
        const std::string flags =
            Command(std::string("display-message -p -t ") + kSession +
                    " \"#{alternate_on} #{mouse_button_flag} #{mouse_sgr_flag} #{cursor_flag}\"");
        return flags.substr(0, flags.find('\n'));
    }
    // Waits for text to show in the pane; false if it never does.
    bool WaitFor(const std::string& text) {
        const auto giveUp = std::chrono::steady_clock::now() + kPatience;
        while (Capture().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            std::this_thread::sleep_for(kPollInterval);
        }
        return true;
    }

  private:
    static inline int count_ = 0;
    std::string socket_;
};

// The helper's pid, from the line it shows.
pid_t HelperPid(const std::string& screen) {
    const size_t at = screen.find(kReady);
    return at == std::string::npos ? 0 : std::atoi(screen.c_str() + at + sizeof kReady - 1);
}

// The terminal modes (stty -g) the shell printed before and after the helper ran.
std::pair<std::string, std::string> ModesAround(const std::string& screen) {
    const size_t first = screen.find(kModes);
    const size_t second = screen.find(kModes, first + 1);
    if (first == std::string::npos || second == std::string::npos) return {"", "missing"};
    auto line = [&](size_t at) { return screen.substr(at, screen.find('\n', at) - at); };
    return {line(first), line(second)};
}

std::string HelperCommand() {
    return ThisProgram() +
           " --gtest_also_run_disabled_tests --gtest_filter=TerminalInTmux.DISABLED_Helper";
}

struct WayOut {
    const char* what;
    void (*leave)(Tmux* tmux, pid_t helper);
};

const WayOut kWaysOut[] = {
    {"killed by SIGTERM", [](Tmux*, pid_t helper) { kill(helper, SIGTERM); }},
    {"killed by SIGQUIT", [](Tmux*, pid_t helper) { kill(helper, SIGQUIT); }},
    {"exit() without Close", [](Tmux* tmux, pid_t) { tmux->SendKeys("q"); }},
};

TEST(TerminalInTmux, GivesTheTerminalBackOnEveryWayOut) {
    if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
    const std::string modes = std::string("echo \"") + kModes + "$(stty -g)\"";
    const std::string script = "ulimit -c 0; " + modes + "; echo " + kBefore + "; " +
                               HelperCommand() + "; " + modes + "; echo " + kAfter +
                               "; exec sleep 600";
    for (const WayOut& way : kWaysOut) {
        SCOPED_TRACE(way.what);
        Tmux tmux;
        tmux.Start(script);
        ASSERT_TRUE(tmux.WaitFor(kReady)) << tmux.Capture();
        EXPECT_EQ(tmux.Flags(), kTakenFlags);
        tmux.SendKeys("C-c");  // a key now, not SIGINT
        ASSERT_TRUE(tmux.WaitFor("got Ctrl+C")) << tmux.Capture();
        tmux.SendKeys("'C-\\'");  // and not SIGQUIT
        ASSERT_TRUE(tmux.WaitFor("got Ctrl+\\")) << tmux.Capture();

        way.leave(&tmux, HelperPid(tmux.Capture()));
        ASSERT_TRUE(tmux.WaitFor(kAfter)) << tmux.Capture();
        const std::string screen = tmux.Capture();
        EXPECT_NE(screen.find(kBefore), std::string::npos) << screen;
        EXPECT_EQ(screen.find(kReady), std::string::npos) << screen;
        const auto [before, after] = ModesAround(screen);
        EXPECT_EQ(before, after);
        EXPECT_EQ(tmux.Flags(), kGivenBackFlags);
    }
}

// Ctrl+Z in a shell with job control: the helper stops its whole job (here the script that
// started it), so the shell gets its screen back while the helper is stopped, and `fg` brings
// the helper's screen back whole and the script goes on after it.
TEST(TerminalInTmux, SuspendsAndResumes) {
    if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
    Tmux tmux;
    tmux.Start(std::string("echo ") + kBefore + "; PS1=\"prompt> \" exec sh -i");
    ASSERT_TRUE(tmux.WaitFor("prompt> ")) << tmux.Capture();
    tmux.SendKeys("\"sh -c '" + HelperCommand() + "; echo " + kAfter + "'\" Enter");
    ASSERT_TRUE(tmux.WaitFor(kReady)) << tmux.Capture();

    tmux.SendKeys("C-z");
    ASSERT_TRUE(tmux.WaitFor("Stopped")) << tmux.Capture();
    EXPECT_EQ(tmux.Flags(), kGivenBackFlags);
    EXPECT_NE(tmux.Capture().find(kBefore), std::string::npos);

    tmux.SendKeys("fg Enter");
    ASSERT_TRUE(tmux.WaitFor(kReady)) << tmux.Capture();
    EXPECT_EQ(tmux.Flags(), kTakenFlags);
    tmux.SendKeys("C-c");
    EXPECT_TRUE(tmux.WaitFor("got Ctrl+C")) << tmux.Capture();
    tmux.SendKeys("q");
    EXPECT_TRUE(tmux.WaitFor(kAfter)) << tmux.Capture();
}

// The program the tests above run in tmux: it takes the terminal, shows its pid and the Ctrl
// keys it gets, suspends on Ctrl+Z, and leaves by exit() on 'q' without closing the terminal.
TEST(TerminalInTmux, DISABLED_Helper) {
    ASSERT_TRUE(terminal::Open());
    int width = 0;
    int height = 0;
    terminal::GetSize(&width, &height);
    Screen screen(width, height);
    Screen shown(0, 0);  // another size: the first frame is drawn whole
    screen.DrawText(0, 0, kReady + std::to_string(getpid()));
    TerminalInput input;
    for (;;) {
        terminal::Write(RenderScreen(&shown, screen));
        shown = screen;
        char bytes[64];
        const long got = terminal::Read(bytes, sizeof bytes, 100);
        if (got < 0) return;
        if (terminal::TakeResize()) shown.Resize(0, 0);
        if (got > 0) input.Feed(bytes, static_cast<size_t>(got));
        if (got == 0 && input.HasPending()) input.Flush();
        KeyEvent event;
        while (input.Next(&event)) {
            if (event.key == Key::kText && event.text == "q") std::exit(0);
            if (event.key != Key::kControl) continue;
            if (event.number == 'Z') terminal::Suspend();
            screen.DrawText(0, 1, std::string("got Ctrl+") + static_cast<char>(event.number));
        }
    }
}

}  // namespace
