// The real marovane-conv and the files it writes: who may read them, whose they stay, which it
// will not replace, and logs that change while they are read.
#include <fcntl.h>
#include <grp.h>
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
    // Runs a shell command in the temporary folder as the user nobody; its exit status.
    int AsOtherUser(const std::string& command) const {
        return Shell("setpriv --reuid=nobody --regid=nogroup --clear-groups sh -c '" + command +
                     "' 2>/dev/null");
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

// Nothing of an earlier output is carried over: not its mode, nor its special bits.
TEST_F(ConvOutput, ReplacesAnOutputWithTheLogsReadersOnly) {
    Write("access.log", kLog);
    SetMode("access.log", 0640);
    for (const mode_t before : {06777, 01644, 0600, 0666}) {
        Write("access.log.txt", "earlier");
        SetMode("access.log.txt", before);
        EXPECT_EQ(Shell("umask 022 && " MAROVANE_CONV " access.log"), 0) << std::oct << before;
        EXPECT_EQ(Read("access.log.txt"), kConverted);
        EXPECT_EQ(ModeOf(StatOf("access.log.txt")), 0640u) << std::oct << before;
    }
}

// Another user who planted LOG.txt in a shared folder gets nothing of the log: root's output is
// the log's owner's, with the log's group, and replaces the planted file's entry. The same holds
// for a log that is a link to a file only root may read.
TEST_F(ConvOutput, GivesTheOutputTheLogsOwnerNotAPlantedOnes) {
    if (!IsRoot()) GTEST_SKIP() << "only root converts another user's files";
    SetMode(".", 01777);
    Write("secret.log", kLog);
    const struct group* adm = getgrnam("adm");  // a group nobody is not in
    ASSERT_NE(adm, nullptr);
    ASSERT_EQ(chown(PathOf("secret.log").c_str(), 0, adm->gr_gid), 0);
    SetMode("secret.log", 0640);
    ASSERT_EQ(mkdir(PathOf("rootonly").c_str(), 0700), 0);
    Write("rootonly/shadow", kLog);
    SetMode("rootonly/shadow", 0600);
    ASSERT_EQ(symlink("rootonly/shadow", PathOf("b.log").c_str()), 0);
    const struct {
        const char* log;
        gid_t group;
        mode_t mode;
    } cases[] = {{"secret.log", adm->gr_gid, 0640}, {"b.log", 0, 0600}};
    for (const auto& c : cases) {
        const std::string output = std::string(c.log) + ".txt";
        ASSERT_EQ(AsOtherUser("touch " + output + " && chmod 666 " + output), 0);
        ASSERT_EQ(Shell("umask 022 && " MAROVANE_CONV " " + std::string(c.log)), 0) << c.log;
        const struct stat info = StatOf(output);
        EXPECT_EQ(info.st_uid, 0u) << c.log;
        EXPECT_EQ(info.st_gid, c.group) << c.log;
        EXPECT_EQ(ModeOf(info), c.mode) << c.log;
        EXPECT_NE(AsOtherUser("cat " + output), 0) << c.log;
        EXPECT_EQ(Read(output), kConverted);
    }
}

// A user converting a log of theirs keeps the output theirs, with the log's readers.
TEST_F(ConvOutput, GivesAUsersOutputTheirOwnLogsReaders) {
    if (!IsRoot()) GTEST_SKIP() << "needs root to act as another user";
    SetMode(".", 01777);
    ASSERT_EQ(AsOtherUser("echo GET /a > own.log && chmod 604 own.log && umask 022 && " +
                          std::string(MAROVANE_CONV) + " own.log"),
              0);
    const struct stat info = StatOf("own.log.txt");
    EXPECT_EQ(info.st_uid, kOtherUser);
    EXPECT_EQ(ModeOf(info), 0604u);
    // An output named with -o is the caller's, group too; the log's group may not read it, so
    // neither may the others, lest they be in that group.
    ASSERT_EQ(Shell("umask 022 && " MAROVANE_CONV " -o named.txt own.log"), 0);
    EXPECT_EQ(StatOf("named.txt").st_uid, 0u);
    EXPECT_EQ(ModeOf(StatOf("named.txt")), 0600u);
}

// ACLs limit the output as they limit the log: a user the log's ACL shuts out cannot read the
// output, one it lets in can, and the folder's default ACL adds no one.
TEST_F(ConvOutput, GivesTheOutputTheLogsAcl) {
    if (!IsRoot()) GTEST_SKIP() << "needs root to act as another user";
    if (Shell("command -v setfacl >/dev/null") != 0) GTEST_SKIP() << "setfacl is missing";
    SetMode(".", 0755);
    ASSERT_EQ(mkdir(PathOf("shared").c_str(), 0755), 0);
    ASSERT_EQ(Shell("setfacl -d -m u:nobody:r shared"), 0);
    const struct {
        const char* log;
        mode_t mode;
        const char* acl;  // set after the log was written
        bool otherReads;
    } cases[] = {{"denied.log", 0644, "setfacl -m u:nobody:--- denied.log", false},
                 {"allowed.log", 0600, "setfacl -m u:nobody:r allowed.log", true},
                 {"shared/plain.log", 0640, "setfacl -b shared/plain.log", false}};
    for (const auto& c : cases) {
        Write(c.log, kLog);
        SetMode(c.log, c.mode);
        ASSERT_EQ(Shell(c.acl), 0) << c.log;
        ASSERT_EQ(Shell("umask 022 && " MAROVANE_CONV " " + std::string(c.log)), 0) << c.log;
        const std::string output = std::string(c.log) + ".txt";
        EXPECT_EQ(AsOtherUser("cat " + std::string(c.log) + " >/dev/null") == 0, c.otherReads);
        EXPECT_EQ(AsOtherUser("cat " + output + " >/dev/null") == 0, c.otherReads) << c.log;
        EXPECT_EQ(ModeOf(StatOf(output)) & 0022, 0u) << c.log;
    }
}

// What another user may plant at LOG.txt in a folder they may write: the conversion neither
// follows a link nor writes a FIFO, and --force replaces a link's own entry, never what it
// points to. Root and an ordinary user alike.
TEST_F(ConvOutput, NeverWritesThroughWhatIsPlantedAtTheOutputsName) {
    const std::string link = "is a symbolic link: not followed, and not replaced without --force";
    const struct {
        const char* plant;
        std::string message;
        bool forceReplaces;
    } cases[] = {{"ln -s target a.log.txt", link, true},
                 {"ln -s /dev/null a.log.txt", link, true},
                 {"ln -s nowhere a.log.txt", link, true},
                 {"mkfifo a.log.txt", "is a FIFO, not a regular file: not written", false},
                 {"mkdir a.log.txt", "is a folder, not a regular file: not written", false}};
    SetMode(".", 01777);
    Write("a.log", kLog);
    SetMode("a.log", 0644);
    for (const bool other : {false, true}) {
        if (other && !IsRoot()) continue;
        const auto as = [&](const std::string& command) {
            return other ? AsOtherUser(command) : Shell(command);
        };
        const std::string conv = std::string("timeout 10 ") + MAROVANE_CONV;
        for (const auto& c : cases) {
            ASSERT_EQ(Shell("rm -rf a.log.txt .err && echo kept > target && chmod 666 target"), 0);
            ASSERT_EQ(as(c.plant), 0) << c.plant;
            EXPECT_EQ(as(conv + " a.log 2>.err"), 1) << c.plant << " other " << other;
            EXPECT_EQ(Read(".err"), "marovane-conv: a.log.txt: " + c.message + "\n") << c.plant;
            EXPECT_EQ(as(conv + " -f a.log 2>.err"), c.forceReplaces ? 0 : 1) << c.plant;
            struct stat info {};
            ASSERT_EQ(lstat(PathOf("a.log.txt").c_str(), &info), 0);
            EXPECT_EQ(S_ISREG(info.st_mode), c.forceReplaces) << c.plant;
            if (c.forceReplaces) {
                EXPECT_EQ(Read("a.log.txt"), kConverted) << c.plant;
            }
            EXPECT_EQ(Read("target"), "kept\n") << c.plant;
            EXPECT_FALSE(HasTemporaryFiles()) << c.plant;
        }
    }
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
    SetMode("access.log", 0600);
    for (const char* force : {"-f", "--force"}) {
        SetMode("access.log.txt", 0444);
        EXPECT_EQ(Run(std::string(force) + " access.log").status, 0) << force;
        EXPECT_EQ(Read("access.log.txt"), kConverted) << force;
        EXPECT_EQ(ModeOf(StatOf("access.log.txt")), 0600u) << force;  // the log's, not the old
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
        bool chunkRead = false;
        while (!(chunkRead = PositionIn(child, path) >= (1 << 20)) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!chunkRead) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            FAIL() << "marovane-conv had not read its first chunk of the log after 60 s: "
                   << Read(".stderr");
        }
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
