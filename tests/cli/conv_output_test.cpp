// The real marovane-conv and the files it writes: who may read them, whose they stay, which it
// will not replace, and logs that change while they are read.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tests/cli/conv_cli_fixture.h"

namespace {

const char kLog[] = "GET /s?q=%E3%81%82+x HTTP/1.1\n";
const char kConverted[] = "GET /s?q=\x82\xA0 x HTTP/1.1\r\n";

// A user and a group that are not root's, for the tests that only root can set up.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

class ConvOutput : public ConvCli {
  protected:
    struct stat StatOf(const std::string& name) const {
        struct stat info {};
        EXPECT_EQ(stat(PathOf(name).c_str(), &info), 0) << name;
        return info;
    }
    void SetMode(const std::string& name, mode_t mode) const {
        ASSERT_EQ(chmod(PathOf(name).c_str(), mode), 0) << name;
    }
};

bool IsRoot() { return geteuid() == 0; }

mode_t ModeOf(const struct stat& info) { return info.st_mode & 07777; }

TEST_F(ConvOutput, GivesANewOutputNoMoreReadersThanTheLog) {
    const struct {
        mode_t log;
        mode_t output;  // under umask 022
    } cases[] = {{0640, 0640}, {0600, 0600}, {0644, 0644}, {0604, 0604}, {0444, 0644}};
    Write("access.log", kLog);
    for (const auto& c : cases) {
        SetMode("access.log", c.log);
        std::remove(PathOf("access.log.txt").c_str());
        ASSERT_EQ(Shell("umask 022 && " MAROVANE_CONV " -q access.log"), 0);
        EXPECT_EQ(ModeOf(StatOf("access.log.txt")), c.output) << std::oct << c.log;
    }
}

// A log of root's group adm (0640 root:adm) gives an output that adm may read, and no one else.
TEST_F(ConvOutput, GivesANewOutputTheLogsGroup) {
    if (!IsRoot()) GTEST_SKIP() << "only root may give a file another group";
    Write("access.log", kLog);
    ASSERT_EQ(chown(PathOf("access.log").c_str(), 0, kOtherGroup), 0);
    SetMode("access.log", 0640);
    ASSERT_EQ(Shell("umask 022 && " MAROVANE_CONV " -q access.log"), 0);
    const struct stat output = StatOf("access.log.txt");
    EXPECT_EQ(output.st_gid, kOtherGroup);
    EXPECT_EQ(ModeOf(output), 0640u);
}

TEST_F(ConvOutput, ReplacesAnOutputKeepingItsModeWithoutSpecialBits) {
    Write("access.log", kLog);
    const struct {
        mode_t before;
        mode_t after;
    } cases[] = {{06777, 0777}, {01644, 0644}, {0600, 0600}, {0660, 0660}};
    for (const auto& c : cases) {
        Write("access.log.txt", "earlier");
        SetMode("access.log.txt", c.before);
        EXPECT_EQ(Run("access.log").status, 0) << std::oct << c.before;
        EXPECT_EQ(Read("access.log.txt"), kConverted);
        EXPECT_EQ(ModeOf(StatOf("access.log.txt")), c.after) << std::oct << c.before;
    }
}

// Root converting a user's log keeps that user's output theirs, so they can still read it.
TEST_F(ConvOutput, ReplacesAnOutputKeepingItsOwnerAndGroup) {
    if (!IsRoot()) GTEST_SKIP() << "only root may replace another user's file with one of theirs";
    Write("access.log", kLog);
    Write("access.log.txt", "earlier");
    ASSERT_EQ(chown(PathOf("access.log.txt").c_str(), kOtherUser, kOtherGroup), 0);
    SetMode("access.log.txt", 0600);
    EXPECT_EQ(Run("access.log").status, 0);
    const struct stat output = StatOf("access.log.txt");
    EXPECT_EQ(output.st_uid, kOtherUser);
    EXPECT_EQ(output.st_gid, kOtherGroup);
    EXPECT_EQ(ModeOf(output), 0600u);
    EXPECT_EQ(Read("access.log.txt"), kConverted);
}

TEST_F(ConvOutput, KeepsAReadOnlyOutputUnlessForced) {
    Write("access.log", kLog);
    Write("access.log.txt", "kept");
    SetMode("access.log.txt", 0444);
    const Outcome refused = Run("access.log");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "marovane-conv: access.log.txt: is read-only: not replaced without --force\n");
    EXPECT_EQ(Read("access.log.txt"), "kept");
    for (const char* force : {"-f", "--force"}) {
        EXPECT_EQ(Run(std::string(force) + " access.log").status, 0) << force;
        EXPECT_EQ(Read("access.log.txt"), kConverted) << force;
        EXPECT_EQ(ModeOf(StatOf("access.log.txt")), 0444u) << force;
    }
    EXPECT_FALSE(HasTemporaryFiles());
}

// Two logs of one run whose outputs are one file: the later one would replace the earlier's.
TEST_F(ConvOutput, RefusesALaterLogWithTheSameOutput) {
    Write("a.log.2", kLog);
    ASSERT_EQ(Shell("printf 'GET /other HTTP/1.1\\n' | gzip -c > a.log.2.gz"), 0);
    ASSERT_EQ(symlink("a.log.2.txt", PathOf("b.txt").c_str()), 0);
    Write("b", kLog);
    const Outcome got = Run("a.log.2 a.log.2.gz b");
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.err,
              "marovane-conv: a.log.2.gz: not converted: its output a.log.2.txt is the output of "
              "a.log.2 too\n"
              "marovane-conv: b: not converted: its output b.txt is the output of a.log.2 too\n");
    EXPECT_EQ(Read("a.log.2.txt"), kConverted);
}

// Reads the position of the process's descriptor of `path`; -1 while it has none.
long long PositionIn(pid_t process, const std::string& path) {
    const std::string fds = "/proc/" + std::to_string(process) + "/fd";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
        std::error_code unreadable;
        if (std::filesystem::read_symlink(entry.path(), unreadable) != path) continue;
        std::ifstream info("/proc/" + std::to_string(process) + "/fdinfo/" +
                           entry.path().filename().string());
        std::string field;
        long long position = -1;
        info >> field >> position;  // "pos: N" comes first
        return position;
    }
    return -1;
}

// A log cut while it is read (logrotate's copytruncate), to nothing or to a size past what was
// read, has lost its end: the run fails and the earlier output stays, for a compressed log too.
// A log that grows is converted to the end seen.
TEST_F(ConvOutput, FailsALogThatShrankAndConvertsOneThatGrew) {
    // Lines of a quarter of a MiB, each followed by a pause, and few of them held by the
    // reader: it is far from the log's middle when the log is cut there.
    std::string log;
    for (int k = 0; k < 48; ++k)
        log += "GET /" + std::to_string(k) + std::string(256 * 1024, 'a') + " HTTP/1.1\n";
    Write("plain", log);
    // What gzip makes of letters that repeat nothing: about as long as the log.
    ASSERT_EQ(Shell("head -c 12000000 /dev/urandom | base64 -w 262144 | sed 's/^/GET \\//' > "
                    "noise && gzip -1 -c noise > noise.gz"),
              0);
    constexpr long long kGrow = -1;
    const struct {
        const char* log;
        long long cutTo;  // kGrow: a line is added instead
        int status;
    } cases[] = {
        {"plain", 0, 1}, {"plain", 6 << 20, 1}, {"noise.gz", 6 << 20, 1}, {"plain", kGrow, 0}};
    for (const auto& c : cases) {
        const std::string name = c.log;
        ASSERT_EQ(Shell("cp " + name + " log"), 0);
        const std::string path = PathOf("log");
        Write("log.txt", "earlier");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int err = open(PathOf(".stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (err < 0 || dup2(err, STDERR_FILENO) < 0 || chdir(dir_.c_str()) != 0) _exit(126);
            execl(MAROVANE_CONV, MAROVANE_CONV, "--pause", "30", "-j", "1", "log",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        // Once the first chunk is read, and while it is converted, the log changes.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (PositionIn(child, path) < (1 << 20) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (c.cutTo == kGrow)
            std::ofstream(path, std::ios::app) << "GET /grown HTTP/1.1\n";
        else
            EXPECT_EQ(truncate(path.c_str(), c.cutTo), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status) << name << c.cutTo;
        const std::string output = Read("log.txt");
        if (c.cutTo == kGrow) {
            EXPECT_EQ(Read(".stderr"), "");
            EXPECT_EQ(output.substr(output.size() - 21), "GET /grown HTTP/1.1\r\n");
        } else {
            EXPECT_EQ(Read(".stderr"), "marovane-conv: log: file shrank while it was read\n")
                << name << c.cutTo;
            EXPECT_TRUE(output == "earlier")
                << name << c.cutTo << ": " << output.size() << " bytes";
        }
        EXPECT_FALSE(HasTemporaryFiles());
    }
}

}  // namespace
