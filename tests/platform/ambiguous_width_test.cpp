// How the terminal's width of ambiguous characters is found: the environment's word, or the
// terminal's answer to where its cursor went after a box line, read among typed keys.
#include "platform/terminal/ambiguous_width.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

struct ReportCase {
    std::string bytes;
    bool found;
    int column;
    std::string left;
};

const ReportCase kReports[] = {
    {"\x1b[2;3R", true, 3, ""},
    {"a\x1b[2;2Rb", true, 2, "ab"},                          // keys typed around it stay
    {"\x1b[1;5R\x1b[1;2R", false, 0, "\x1b[1;5R\x1b[1;2R"},  // Ctrl+F3, Shift+F3
    {"\x1b[2;", false, 0, "\x1b[2;"},                        // the rest still on its way
    {"\x1b[2;3", false, 0, "\x1b[2;3"},
    {"\x1b[2;R\x1b[2;x\x1b[2;12R", true, 12, "\x1b[2;R\x1b[2;x"},
};

TEST(TakeProbeReport, FindsTheProbesRowAmongKeys) {
    for (const ReportCase& c : kReports) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        std::string bytes = c.bytes;
        int column = 0;
        EXPECT_EQ(terminal::TakeProbeReport(&bytes, &column), c.found);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(bytes, c.left);
    }
}

// The program's end of a terminal made of two pipes; a thread plays the terminal.
class FakeTerminal {
  public:
    FakeTerminal() {
        EXPECT_EQ(pipe(toProgram_), 0);
        EXPECT_EQ(pipe(fromProgram_), 0);
    }
    ~FakeTerminal() {
        if (player_.joinable()) player_.join();
        for (const int fd : {toProgram_[0], toProgram_[1], fromProgram_[0], fromProgram_[1]})
            close(fd);
    }
    int In() const { return toProgram_[0]; }
    int Out() const { return fromProgram_[1]; }

    // Sends `before` at once and, once asked where the cursor is, `answer`.
    void Play(const std::string& before, const std::string& answer) {
        player_ = std::thread([this, before, answer] {
            Send(before);
            while (written_.find("\x1b[6n") == std::string::npos) {
                char bytes[64];
                const ssize_t got = read(fromProgram_[0], bytes, sizeof bytes);
                if (got <= 0) return;
                written_.append(bytes, static_cast<size_t>(got));
            }
            Send(answer);
        });
    }
    // What the program wrote, once the player is done (the erasing included).
    std::string Written() {
        if (player_.joinable()) player_.join();
        char bytes[256];
        close(fromProgram_[1]);
        fromProgram_[1] = -1;
        for (ssize_t got; (got = read(fromProgram_[0], bytes, sizeof bytes)) > 0;)
            written_.append(bytes, static_cast<size_t>(got));
        return written_;
    }
    void Send(const std::string& bytes) {
        if (!bytes.empty() && write(toProgram_[1], bytes.data(), bytes.size()) < 0)
            ADD_FAILURE() << "cannot write to the program";
    }
    void EndInput() {
        close(toProgram_[1]);
        toProgram_[1] = -1;
    }

  private:
    int toProgram_[2] = {-1, -1};
    int fromProgram_[2] = {-1, -1};
    std::thread player_;
    std::string written_;
};

constexpr int kPatienceMs = 100;

struct AnswerCase {
    const char* what;
    std::string before;
    std::string answer;
    AmbiguousWidth width;
    std::string typed;
};

const AnswerCase kAnswers[] = {
    {"a box line one cell wide", "", "\x1b[2;2R", AmbiguousWidth::kNarrow, ""},
    {"two cells wide", "", "\x1b[2;3R", AmbiguousWidth::kWide, ""},
    {"keys typed before and with the answer", "x\x1b[1;5R", "\x1b[2;3Ry", AmbiguousWidth::kWide,
     "x\x1b[1;5Ry"},
};

TEST(ProbeAmbiguousWidth, ReadsTheTerminalsAnswerAndKeepsTheKeys) {
    for (const AnswerCase& c : kAnswers) {
        SCOPED_TRACE(c.what);
        FakeTerminal terminal;
        terminal.Play(c.before, c.answer);
        std::string typed;
        EXPECT_EQ(terminal::ProbeAmbiguousWidth(terminal.In(), terminal.Out(), 10000, &typed),
                  c.width);
        EXPECT_EQ(typed, c.typed);
        const std::string written = terminal.Written();
        // The line is written on row 2 and erased after the answer.
        EXPECT_EQ(written.find("\x1b[2;1H─\x1b[6n"), 0u) << written;
        EXPECT_NE(written.find("\x1b[2;1H\x1b[2K", written.find("6n")), std::string::npos);
    }
}

// A terminal that does not answer (or whose input ends) is taken as narrow, after a short wait.
TEST(ProbeAmbiguousWidth, TakesASilentTerminalAsNarrow) {
    FakeTerminal silent;
    silent.Send("k");
    std::string typed;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(terminal::ProbeAmbiguousWidth(silent.In(), silent.Out(), kPatienceMs, &typed),
              AmbiguousWidth::kNarrow);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kPatienceMs));
    EXPECT_EQ(typed, "k");
    EXPECT_NE(silent.Written().find("\x1b[2K"), std::string::npos);

    FakeTerminal gone;
    gone.EndInput();
    EXPECT_EQ(terminal::ProbeAmbiguousWidth(gone.In(), gone.Out(), 60000, &typed),
              AmbiguousWidth::kNarrow);
}

TEST(AmbiguousWidthFromEnvironment, OneIsWideZeroIsNarrowElseTheTerminalSays) {
    const char* const kName = "MAROVANE_AMBIGUOUS_WIDE";
    struct {
        const char* value;
        std::optional<AmbiguousWidth> width;
    } const cases[] = {{"1", AmbiguousWidth::kWide},
                       {"0", AmbiguousWidth::kNarrow},
                       {"", std::nullopt},
                       {"yes", std::nullopt}};
    for (const auto& c : cases) {
        setenv(kName, c.value, 1);
        EXPECT_EQ(terminal::AmbiguousWidthFromEnvironment(), c.width) << c.value;
    }
    unsetenv(kName);
    EXPECT_EQ(terminal::AmbiguousWidthFromEnvironment(), std::nullopt);
}

}  // namespace
