/*
 * Tests MapPath, which turns DOS-style names such as c:\x\y into POSIX paths. A drive letter maps
 * to the folder in MAROVANE_DRIVE_<letter>, and to the root when that variable is unset. Each
 * component matches an existing entry without regard to case and takes the disk's spelling, while
 * new components keep their own. The fixture makes a temporary drive C holding
 * InetPub/wwwroot/access_log, makes it the current directory and picks a UTF-8 locale; TearDown
 * undoes all of it.
 */
#include "platform/system/path_mapping.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system/code_page.h"

namespace {

namespace fs = std::filesystem;

// One expectation: a name given to MapPath and the path it must produce.
struct MappingCase {
    const char* name;
    std::string path;
};

// A folder standing for drive C, holding InetPub/wwwroot/access_log, and the current directory
// while the test runs.
class MapPathTest : public testing::Test {
  protected:
    void SetUp() override {
        // The expected paths are UTF-8; a plain "C" locale is taken as UTF-8 too.
        savedLocale_ = setlocale(LC_ALL, nullptr);
        // Takes the locale from the environment first and falls back to "C" only when its codeset
        // is not UTF-8.
        setlocale(LC_ALL, "");
        if (strcmp(LocaleCodeset(), "UTF-8") != 0) setlocale(LC_ALL, "C");

        // mkdtemp replaces XXXXXX in place, so pattern then holds the name of the folder it made.
        std::string pattern = testing::TempDir() + "marovane-path-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        drive_ = pattern;
        fs::create_directories(drive_ + "/InetPub/wwwroot");
        // An empty access_log, so there is an existing file to match.
        std::ofstream(drive_ + "/InetPub/wwwroot/access_log");
        // The 1 overwrites any value already set.
        setenv("MAROVANE_DRIVE_C", drive_.c_str(), 1);
        savedCwd_ = fs::current_path();
        // From here on, relative names in the tests resolve inside the drive folder.
        fs::current_path(drive_);
    }
    void TearDown() override {
        // The working directory is restored before the folder is removed, so the process never
        // sits in a deleted directory.
        fs::current_path(savedCwd_);
        fs::remove_all(drive_);
        unsetenv("MAROVANE_DRIVE_C");
        // Drive D is cleared too, since one test sets it.
        unsetenv("MAROVANE_DRIVE_D");
        setlocale(LC_ALL, savedLocale_.c_str());
    }

    static void ExpectAll(std::initializer_list<MappingCase> cases) {
        for (const MappingCase& c : cases) {
            std::string path;
            // Each failure carries the name so the failing case can be told apart.
            EXPECT_TRUE(MapPath(c.name, &path)) << c.name;
            EXPECT_EQ(path, c.path) << c.name;
        }
    }

    std::string drive_;
    std::string savedLocale_;
    fs::path savedCwd_;
};

TEST_F(MapPathTest, MatchesExistingFoldersAndFilesIgnoringCase) {
    // "." and ".." pass through as they are, a trailing backslash becomes a trailing slash, and a
    // name without a drive stays relative.
    ExpectAll({
        {"c:\\INETPUB\\WWWROOT\\Access_Log", drive_ + "/InetPub/wwwroot/access_log"},
        {"C:\\inetpub\\wwwroot\\New_File.log", drive_ + "/InetPub/wwwroot/New_File.log"},
        {"c:\\inetpub\\NewDir\\WWWROOT", drive_ + "/InetPub/NewDir/WWWROOT"},
        {"c:\\inetpub\\..\\INETPUB\\.\\WwwRoot\\", drive_ + "/InetPub/../InetPub/./wwwroot/"},
        {"inetpub\\WWWROOT\\ACCESS_LOG", "InetPub/wwwroot/access_log"},  // from the current folder
    });
}

TEST_F(MapPathTest, PrefersTheFirstNameInByteOrderWhenSeveralMatch) {
    // Both Logs and LOGS match c:\logs; LOGS wins because 'O' (0x4F) sorts before 'o' (0x6F), and
    // logs_b does not match at all.
    fs::create_directory(drive_ + "/logs_b");
    fs::create_directory(drive_ + "/Logs");
    fs::create_directory(drive_ + "/LOGS");
    ExpectAll({{"c:\\logs", drive_ + "/LOGS"}});
}

TEST_F(MapPathTest, MapsEachDriveToItsFolderWithOneSlashBetween) {
    setenv("MAROVANE_DRIVE_D", (drive_ + "/InetPub//").c_str(), 1);
    ExpectAll({
        {"d:\\WWWROOT\\access_log", drive_ + "/InetPub/wwwroot/access_log"},
        {"D:", drive_ + "/InetPub"},
        {"d:\\", drive_ + "/InetPub"},
    });
    // With D unset the drive maps to the root, so d: becomes "/".
    unsetenv("MAROVANE_DRIVE_D");
    ExpectAll({
        {"d:\\marovane-no-such-folder\\a.log", "/marovane-no-such-folder/a.log"},
        {"d:", "/"},
    });
}

TEST_F(MapPathTest, KeepsATrailByte5CInsideItsCharacter) {
    fs::create_directory(drive_ + "/\xE8\xA1\xA8");  // 表
    std::ofstream(drive_ + "/\xE8\xA1\xA8/Data.log");
    // The trail byte 0x5C equals '\', so splitting at every backslash byte would cut the character
    // in two.
    ExpectAll({
        {"c:\\\x95\x5C\\DATA.LOG", drive_ + "/\xE8\xA1\xA8/Data.log"},
        {"c:\\\x95\x5C\x8E\xA6.log", drive_ + "/\xE8\xA1\xA8\xE7\xA4\xBA.log"},  // 表示.log
    });
}

// Names already in POSIX form, absolute or relative, existing or not, come back as given.
TEST_F(MapPathTest, PassesPosixPathsThatExistOrAreNewUnchanged) {
    const std::string existing = drive_ + "/InetPub/wwwroot/access_log";
    ExpectAll({
        {existing.c_str(), existing},
        {"/var/log/marovane-no-such-folder/Access.log",
         "/var/log/marovane-no-such-folder/Access.log"},
        {"logs/a.log", "logs/a.log"},
    });
}

TEST_F(MapPathTest, RejectsANameThatIsNotCp932) {
    std::string path = "kept";
    // A name ending in a lone 0x81 is refused: MapPath returns false and leaves the output string
    // as it was.
    EXPECT_FALSE(MapPath("c:\\logs\\\x81", &path));
    EXPECT_EQ(path, "kept");
}

}  // namespace
