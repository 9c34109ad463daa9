// Status texts here are CP932 literals: this file is compiled with -fexec-charset=CP932.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/app/run/run_fixture.h"

namespace {

using Texts = std::vector<std::string>;

TEST_F(RunFixture, ConvertsEveryRecordAndReportsProgress) {
    WriteFile("access_log",
              "GET /a?q=%E3%81%82 HTTP/1.1\nGET /b?q=%A4%A2 HTTP/1.1\nGET /c?q=%82%A0 HTTP/1.1\n");
    EXPECT_EQ(Convert(), (Texts{"処理を開始しました...", "1 レコード目を処理中です...",
                                "2 レコード目を処理中です...", "3 レコード目を処理中です...",
                                "終わりました。"}));
    EXPECT_EQ(ReadFile("access_log.txt"),
              "GET /a?q=\x82\xA0 HTTP/1.1\r\nGET /b?q=\x82\xA0 HTTP/1.1\r\nGET /c?q=\x82\xA0 "
              "HTTP/1.1\r\n");
}

// One output is written in one encoding: what the form changes during a run is for the next.
TEST_F(RunFixture, TakesTheSettingsWhenItStarts) {
    WriteFile("access_log", "q=%E3%81%82\nq=%E3%81%82\n");
    StartRun();
    for (int k = 0; k < 2; ++k) PumpMessage();  // open, first record
    settings_.records.encoding = Encoding::kEucJp;
    settings_.records.filter = RecordFilter::kPagesOnly;
    while (PumpMessage()) {
    }
    EXPECT_EQ(ReadFile("access_log.txt"), "q=\x82\xA0\r\nq=\x82\xA0\r\n");
    settings_.records.filter = RecordFilter::kDropWorms;
    EXPECT_EQ(ConvertLog("q=%E3%81%82\n"), "q=\xA4\xA2\r\n");
}

// The pause follows each record that reaches the output, before it is written and counted; the
// window waits it, and a dropped record has none.
TEST_F(RunFixture, WritesAndCountsARecordOnlyOnceItsPauseIsOver) {
    WriteFile("access_log", "GET /a.html HTTP/1.1\nGET /a.gif HTTP/1.1\nGET /b.html HTTP/1.1\n");
    settings_.records.filter = RecordFilter::kPagesOnly;
    run_.options.pauseMs = 200;
    StartRun();
    for (int k = 0; k < 2; ++k) PumpMessage();  // open, the first record
    EXPECT_EQ(host_.pauses, std::vector<unsigned>{200});
    EXPECT_TRUE(host_.posted.empty());
    EXPECT_EQ(host_.status, "処理を開始しました...");
    EXPECT_EQ(ReadFile("access_log.txt"), "");
    run_.EndPause();
    EXPECT_EQ(host_.status, "1 レコード目を処理中です...");
    EXPECT_EQ(ReadFile("access_log.txt"), "GET /a.html HTTP/1.1\r\n");
    run_.EndPause();  // a pause that already ended does nothing
    EXPECT_EQ(host_.posted.size(), 1u);
    pausesEnded_ = host_.pauses.size();
    while (PumpMessage()) {
    }
    EXPECT_EQ(host_.pauses, (std::vector<unsigned>{200, 200}));
    EXPECT_EQ(host_.status, "終わりました。");
    EXPECT_EQ(ReadFile("access_log.txt"), "GET /a.html HTTP/1.1\r\nGET /b.html HTTP/1.1\r\n");
}

TEST_F(RunFixture, FiltersRecords) {
    const std::string log =
        "GET /index.html HTTP/1.1\n"
        "GET / HTTP/1.0\n"
        "GET /dir/ HTTP/1.1\n"
        "GET /favicon.ico HTTP/1.1\n"
        "GET /a.shtml HTTP/1.1\n"
        "GET /a.htm HTTP/1.1\n"
        "GET /a.gif HTTP/1.1\n"
        "GET /a.HTML HTTP/1.1\n"
        "GET /a.html?x=1 HTTP/1.1\n"
        "SEARCH /\\x90\\x02 HTTP/1.1\n"
        "GET /NULL.printer HTTP/1.0\n";
    settings_.records.filter = RecordFilter::kPagesOnly;
    EXPECT_EQ(ConvertLog(log),
              "GET /index.html HTTP/1.1\r\nGET / HTTP/1.0\r\nGET /dir/ HTTP/1.1\r\n"
              "GET /favicon.ico HTTP/1.1\r\nGET /a.shtml HTTP/1.1\r\nGET /a.htm HTTP/1.1\r\n");
    settings_.records.filter = RecordFilter::kDropWorms;
    const std::string all = ConvertLog(log);
    EXPECT_EQ(all.find("SEARCH"), std::string::npos);
    EXPECT_EQ(all.find("NULL"), std::string::npos);
    EXPECT_NE(all.find("GET /a.html?x=1 HTTP/1.1\r\n"), std::string::npos);
    EXPECT_EQ(run_.Progress().records, 11);  // dropped records still count
}

TEST_F(RunFixture, TranslatesLineEndsLikeTextModeStreams) {
    EXPECT_EQ(ConvertLog("a\r\nb\rc\n\r\n"), "a\r\nb\rc\r\n\r\n");
    // 0x1A is data, but the last byte of a log it is the old end-of-file mark.
    EXPECT_EQ(ConvertLog("a\nb\x1A"
                         "c\nd\n\x1A"),
              "a\r\nb\x1A"
              "c\r\nd\r\n");
    EXPECT_EQ(run_.Progress().records, 3);
    EXPECT_EQ(ConvertLog("GET /b\x1AHTTP/1.0\n\x1A\x1A"), "GET /b\x1AHTTP/1.0\r\n\x1A");
}

TEST_F(RunFixture, ConvertsTheLastLineWithoutALineEnd) {
    EXPECT_EQ(ConvertLog("a=1\nq=%E3%81%82"), "a=1\r\nq=\x82\xA0");
    EXPECT_EQ(run_.Progress().records, 2);
    EXPECT_EQ(host_.status, "終わりました。");
}

// However long a line, it is one record: filtered, decoded, written and counted once.
TEST_F(RunFixture, ALineOfAnyLengthIsOneRecord) {
    const auto line = [](size_t length, const std::string& head = "",
                         const std::string& tail = "") {
        return head + std::string(length - head.size() - tail.size(), 'u') + tail;
    };
    const std::string page = line(70000, "GET /index.html HTTP/1.1 \"", "\"");
    const std::string pageInTail = line(200000, "", " GET /a.html HTTP/1.1");
    const std::string worm = line(70000, "GET /NULL.");
    const std::string wormInTail = line(140000, "", "GET /NULL.printer");
    // An escape and a "+" across the old 65534-byte cut.
    const std::string straddling = line(65530) + "%E3%81%82+" + line(10);
    const std::string straddlingOut = line(65530) + "\x82\xA0 " + line(10);
    constexpr RecordFilter kAll = RecordFilter::kDropWorms;
    constexpr RecordFilter kPages = RecordFilter::kPagesOnly;
    const struct {
        RecordFilter filter;
        std::string log;
        std::string output;
        int64_t records;
    } cases[] = {
        {kAll, line(65534) + "\n", line(65534) + "\r\n", 1},
        {kAll, line(65535) + "\n" + line(65536) + "\n", line(65535) + "\r\n" + line(65536) + "\r\n",
         2},
        {kAll, line(300000), line(300000), 1},
        {kPages, page + "\nGET /c.html HTTP/1.1\n", page + "\r\nGET /c.html HTTP/1.1\r\n", 2},
        {kPages, pageInTail + "\nGET /a.gif HTTP/1.1\n", pageInTail + "\r\n", 2},
        {kAll, worm + "\nok\n", "ok\r\n", 2},
        {kAll, wormInTail + "\nok\n", "ok\r\n", 2},
        {kAll, "q=" + straddling + "\n", "q=" + straddlingOut + "\r\n", 1},
    };
    for (const auto& c : cases) {
        settings_.records.filter = c.filter;
        EXPECT_EQ(ConvertLog(c.log), c.output) << "a log of " << c.log.size() << " bytes";
        EXPECT_EQ(run_.Progress().records, c.records);
    }
}

// The window gets control back between blocks of a long line, and at its end.
TEST_F(RunFixture, ReadsALongLineABlockAtATime) {
    WriteFile("access_log", std::string(1 << 20, 'x') + std::string(1 << 20, '\0') + "\n");
    StartRun();
    int messages = 0;
    while (PumpMessage() && run_.Progress().records == 0) ++messages;
    EXPECT_GT(messages, 16);
    EXPECT_EQ(host_.status, "1 レコード目を処理中です...");
    Convert();
    EXPECT_EQ(run_.Outcome(), RunOutcome::kSucceeded);
}

TEST_F(RunFixture, CountsRecordsPastTwoToTheThirtyOne) {
    run_.options.recordCounterStart = 2147483646;
    WriteFile("access_log", "a\nb\nc\n");
    const Texts shown = Convert();
    EXPECT_EQ(shown[shown.size() - 2], "2147483649 レコード目を処理中です...");
    EXPECT_EQ(run_.Progress().records, 2147483649);
    EXPECT_EQ(ReadFile("access_log.txt"), "a\r\nb\r\nc\r\n");
}

TEST_F(RunFixture, WritesUtf8OutputLongerThanTheRecord) {
    // The longest record, of literal Shift_JIS pairs: UTF-8 writes half as much again.
    std::string record = "q=%82%A0";
    std::string expected = "q=\xE3\x81\x82";
    while (record.size() + 2 <= 65534) {
        record += "\x82\xA2";
        expected += "\xE3\x81\x84";
    }
    settings_.records.encoding = Encoding::kUtf8;
    EXPECT_EQ(ConvertLog(record + "\n"), expected + "\r\n");
}

TEST_F(RunFixture, DropsNulBytesInsteadOfCuttingRecords) {
    EXPECT_EQ(ConvertLog(std::string("ab\0cd\n", 6) + std::string(100, '\0') + "next\n"),
              "abcd\r\nnext\r\n");
    EXPECT_EQ(run_.Progress().records, 2);
}

// A compressed log is read decompressed, whatever its name, as marovane-conv reads it.
TEST_F(RunFixture, ReadsACompressedLog) {
    const std::string log = WriteFile("plain", "GET /a?q=%E3%81%82 HTTP/1.1\r\nGET /b HTTP/1.1\n");
    ASSERT_EQ(std::system(("gzip -c '" + log + "' > '" + dir_ + "/access_log'").c_str()), 0);
    Convert();
    EXPECT_EQ(run_.Outcome(), RunOutcome::kSucceeded) << host_.status;
    EXPECT_EQ(ReadFile("access_log.txt"), "GET /a?q=\x82\xA0 HTTP/1.1\r\nGET /b HTTP/1.1\r\n");
}

TEST_F(RunFixture, ClearsWhatTheLongerRecordBeforeLeft) {
    // A short record after a long one must not see the long one's tail through the decoder.
    EXPECT_EQ(ConvertLog("q=%E3%81%82%E3%81%84%E3%81%86\nq=%E3%81\n"),
              "q=\x82\xA0\x82\xA2\x82\xA4\r\nq=\xE3\x81\r\n");
}

TEST_F(RunFixture, EmptiesAnOutputLeftFromAnEarlierRun) {
    WriteFile("access_log.txt", std::string(1000, 'o'));
    EXPECT_EQ(ConvertLog("a\n"), "a\r\n");
    EXPECT_EQ(ConvertLog(""), "");
}

TEST_F(RunFixture, FindsTheLogThroughADriveAndCaseInsensitiveNames) {
    WriteFile("access_log", "a\n");
    setenv("MAROVANE_DRIVE_C", dir_.c_str(), 1);
    settings_.folder = "c:\\";
    settings_.logName = "ACCESS_LOG";
    Convert();
    unsetenv("MAROVANE_DRIVE_C");
    EXPECT_EQ(run_.Outcome(), RunOutcome::kSucceeded) << host_.status;
    EXPECT_EQ(ReadFile("ACCESS_LOG.txt"), "a\r\n");  // a new file keeps the case given
}

TEST_F(RunFixture, CreatesTheOutputByItsOwnNameNotAnotherCase) {
    WriteFile("data", "a\n");
    WriteFile("DATA.TXT", "keep");
    SetLog("data");
    Convert();
    EXPECT_EQ(ReadFile("data.txt"), "a\r\n");
    EXPECT_EQ(ReadFile("DATA.TXT"), "keep");
}

TEST_F(RunFixture, IgnoresAConvertCommandWhileRunning) {
    WriteFile("access_log", "a\nb\nc\n");
    StartRun();
    for (int k = 0; k < 3; ++k) PumpMessage();
    StartRun();
    const Texts rest = Convert();
    EXPECT_EQ(rest.back(), "終わりました。");
    EXPECT_EQ(run_.Progress().records, 3);
    EXPECT_EQ(ReadFile("access_log.txt"), "a\r\nb\r\nc\r\n");
}

class RunFailure : public RunFixture {
  protected:
    // Runs and expects a failure that shows `text` (with "%s" for the named file).
    void ExpectFailure(const std::string& text) {
        const Texts shown = Convert();
        EXPECT_EQ(run_.Outcome(), RunOutcome::kFailed);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), text);
        EXPECT_EQ(std::find(shown.begin(), shown.end(), std::string("終わりました。")),
                  shown.end());
        EXPECT_FALSE(PumpMessage());  // nothing left hanging
    }
    std::string LogName(const std::string& name) const { return dir_ + "\\" + name; }
};

TEST_F(RunFailure, MissingShortOrDamagedCodeTableCreatesNoOutput) {
    WriteFile("access_log", "a\n");
    run_.options.codeTablePath = dir_ + "/none.txt";
    ExpectFailure("コードテーブル " + dir_ + "/none.txt が見つかりません。");
    run_.options.codeTablePath = WriteFile("short.txt", "3042242282A0");
    ExpectFailure("コードテーブル " + dir_ + "/short.txt が短すぎます。");
    run_.options.codeTablePath = dir_;  // a folder cannot be read as a table
    ExpectFailure("コードテーブル " + dir_ + " を読み込めませんでした。");
    run_.options.codeTablePath = WriteFile("zero.txt", std::string(90000, '\0'));
    ExpectFailure("コードテーブル " + dir_ + "/zero.txt の 1 番目のレコードが正しくありません。");
    EXPECT_FALSE(Exists("access_log.txt"));
}

// After the window's own text, the path the name was mapped to and the system's reason.
TEST_F(RunFailure, LogThatCannotBeOpenedNamesThePathTriedAndWhy) {
    SetLog("no_such_log");
    ExpectFailure("ログファイル " + LogName("no_such_log") + " を開けませんでした。 (" + dir_ +
                  "/no_such_log: " + std::strerror(ENOENT) + ")");
    EXPECT_FALSE(Exists("no_such_log.txt"));

    ASSERT_EQ(mkdir((dir_ + "/folder").c_str(), 0755), 0);
    SetLog("folder");  // opens, but cannot be read
    ExpectFailure("ログファイル " + LogName("folder") + " を開けませんでした。 (" + dir_ +
                  "/folder: " + std::strerror(EISDIR) + ")");

    setenv("MAROVANE_DRIVE_C", dir_.c_str(), 1);
    settings_.folder = "c:\\InetPub\\wwwroot";
    settings_.logName = "access_log";
    ExpectFailure("ログファイル c:\\InetPub\\wwwroot\\access_log を開けませんでした。 (" + dir_ +
                  "/InetPub/wwwroot/access_log: " + std::strerror(ENOENT) + ")");
    unsetenv("MAROVANE_DRIVE_C");
}

TEST_F(RunFailure, OutputFolderThatDoesNotExist) {
    WriteFile("access_log", "a\n");
    run_.options.outputPath = dir_ + "/missing/out.txt";
    ExpectFailure("出力ファイル " + dir_ + "/missing/out.txt を作成できませんでした。");
}

// The output beside the log, in a folder others may write, is never reached through a link
// nor written to a FIFO: the run ends naming what stands there, and that is left as it was.
TEST_F(RunFailure, NeverWritesThroughWhatIsPlantedAtTheOutputsName) {
    WriteFile("access_log", "a\n");
    WriteFile("target", "kept");
    const struct {
        const char* plant;
        const char* text;
    } cases[] = {{"ln -s target access_log.txt", " はシンボリックリンクなので書き込みません。"},
                 {"ln -s /dev/null access_log.txt", " はシンボリックリンクなので書き込みません。"},
                 {"mkfifo access_log.txt", " は通常のファイルではないので書き込みません。"}};
    for (const auto& c : cases) {
        ASSERT_EQ(std::system(("cd '" + dir_ + "' && rm -f access_log.txt && " + c.plant).c_str()),
                  0);
        ExpectFailure("出力ファイル " + LogName("access_log.txt") + c.text);
        EXPECT_EQ(ReadFile("target"), "kept");
    }
}

// An earlier output gives the new one nothing: not its mode, nor a reader of its own.
TEST_F(RunFixture, GivesTheOutputTheLogsReadersOnly) {
    const std::string log = WriteFile("access_log", "a\n");
    const std::string output = WriteFile("access_log.txt", "earlier");
    ASSERT_EQ(chmod(log.c_str(), 0640), 0);
    ASSERT_EQ(chmod(output.c_str(), 0666), 0);
    const mode_t mask = umask(022);
    Convert();
    umask(mask);
    EXPECT_EQ(ReadFile("access_log.txt"), "a\r\n");
    struct stat info {};
    ASSERT_EQ(stat(output.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A log cut while it is read (logrotate's copytruncate) has lost its end: the run says so.
TEST_F(RunFailure, ALogThatShrinksWhileItIsRead) {
    std::string log;
    for (int k = 0; k < 4000; ++k) log += "GET /" + std::to_string(k) + " HTTP/1.1\n";
    const std::string path = WriteFile("access_log", log);
    StartRun();
    for (int k = 0; k < 4; ++k) PumpMessage();  // the files opened, the first records read
    ASSERT_EQ(truncate(path.c_str(), 100), 0);
    ExpectFailure("ログファイル " + LogName("access_log") + " が読み込み中に短くなりました。");
}

TEST_F(RunFailure, FullDiskKeepsWhatWasWrittenAndSaysSo) {
    WriteFile("access_log", "a\nb\n");
    run_.options.outputPath = "/dev/full";
    ExpectFailure("出力ファイル /dev/full に書き込めませんでした。");
    run_.options.flushEveryRecord = false;  // the failure then shows at the end
    ExpectFailure("出力ファイル /dev/full に書き込めませんでした。");
}

TEST_F(RunFailure, AFailedWriteLeavesNoKatakanaStateForTheNextRun) {
    settings_.records.eucKana = true;
    WriteFile("access_log", "q=%B0%A1\n");  // an EUC-JP kanji: the katakana rule starts
    run_.options.outputPath = "/dev/full";
    ExpectFailure("出力ファイル /dev/full に書き込めませんでした。");
    run_.options.outputPath.clear();
    EXPECT_EQ(ConvertLog("q=%8E%B1\n"), "q=\x8E\xB1\r\n");  // a Shift_JIS pair, no katakana
}

TEST_F(RunFailure, NamesTooLongStartNoRun) {
    WriteFile("access_log", "a\n");
    const std::string folder(250, 'f');
    settings_.folder = folder;
    settings_.logName = "abcde";  // 250, a separator, 5, ".txt" and a NUL: 261
    const Texts shown = Convert();
    EXPECT_EQ(shown,
              Texts{"フォルダ名とファイル名が長すぎます。合わせて 254 バイトまでにしてください。"});
    EXPECT_EQ(run_.Outcome(), RunOutcome::kNone);
    settings_.logName = "abcd";  // 260 fits: the run starts, and fails on the log
    Convert();
    EXPECT_EQ(run_.Outcome(), RunOutcome::kFailed);
}

}  // namespace
