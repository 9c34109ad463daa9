// marovane-conv: converts access logs as a Unix filter does. File names are the system's own
// bytes, an output appears whole or not at all, every failure says which file and why, and
// success is silent off a terminal.
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "cli/file_kind.h"
#include "cli/options.h"
#include "cli/output_file.h"
#include "cli/progress_line.h"
#include "cli/quoted_name.h"
#include "cli/terminal_columns.h"
#include "decode/code_table.h"
#include "keywords/keyword_report.h"
#include "keywords/keyword_run.h"
#include "platform/system/file_io.h"
#include "platform/system/sleep.h"
#include "platform/system/usage_error.h"
#include "res/license.h"
#include "res/version.h"
#include "run/batch_engine.h"
#include "run/code_table_loader.h"
#include "run/installed_data.h"

namespace {

constexpr char kProgram[] = "marovane-conv";
constexpr char kVersion[] = "marovane-conv " MAROVANE_VERSION_TEXT "\n";
constexpr int kExitFailed = 1;
constexpr char kStandardStream[] = "-";
constexpr char kStandardInput[] = "standard input";
constexpr char kStandardOutput[] = "standard output";
constexpr char kClosed[] = "is closed";
constexpr char kOutputSuffix[] = ".txt";
constexpr char kDevNull[] = "/dev/null";

// Says what failed on which file; the name is shown quoted where it would not print as it is.
void Complain(const std::string& name, const std::string& reason) {
    std::fprintf(stderr, "%s: %s: %s\n", kProgram, QuotedName(name).c_str(), reason.c_str());
}

std::string Describe(const SourceError& error) {
    return error.message != nullptr ? error.message : std::strerror(error.errnum);
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// LOG.txt beside LOG; a compressed log's suffix gives way to it (access.log.2.gz:
// access.log.2.txt).
std::string DefaultOutputFor(const std::string& log, LogFormat format) {
    const std::string suffix = CompressedSuffix(format);
    const bool dropSuffix = !suffix.empty() && EndsWith(log, suffix);
    return log.substr(0, log.size() - (dropSuffix ? suffix.size() : 0)) + kOutputSuffix;
}

bool IsSameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Prints --help or --version; 1 when standard output could not take it.
int PrintInformation(const char* text, const char* more = "") {
    if (std::fputs(text, stdout) < 0 || std::fputs(more, stdout) < 0 || std::fflush(stdout) != 0) {
        Complain(kStandardOutput, std::strerror(errno));
        return kExitFailed;
    }
    return 0;
}

// Standard streams that the program was started without.
struct ClosedStreams {
    bool input = false;
    bool output = false;
};

// Opens a closed standard stream on /dev/null, the wrong way round, so that no log, output or
// code table opened later takes its number (and no message lands in an output), while using it
// still fails: a closed stream is named as such before it is used.
ClosedStreams HoldClosedStreams() {
    ClosedStreams closed;
    const struct {
        int fd;
        int flags;
        bool* wasClosed;
    } streams[] = {{STDIN_FILENO, O_WRONLY, &closed.input},
                   {STDOUT_FILENO, O_RDONLY, &closed.output},
                   {STDERR_FILENO, O_WRONLY, nullptr}};
    for (const auto& stream : streams) {
        if (fcntl(stream.fd, F_GETFD) >= 0 || errno != EBADF) continue;
        if (stream.wasClosed != nullptr) *stream.wasClosed = true;
        const int fd = open(kDevNull, stream.flags);
        if (fd >= 0 && fd != stream.fd) close(fd);
    }
    return closed;
}

// Where a missing code table was looked for besides the current directory.
std::string InstalledTables() {
    std::string places;
    for (const std::string& path : BundledCodeTables())
        places += (places.empty() ? "" : " or ") + QuotedName(path);
    return places;
}

// Loads the code table once for every log. Null after saying why, with the table's path.
CodeTableOwner LoadTable(const std::string& path) {
    CodeTableOwner table = NewCodeTable();
    TableLoadDetails details;
    if (!table) {
        Complain(path.empty() ? "CodeTable.txt" : path, std::strerror(ENOMEM));
        return nullptr;
    }
    const std::string cannotRead = "cannot read the code table: ";
    switch (LoadCodeTable(path, table.get(), &details)) {
        case TableLoad::kLoaded:
            return table;
        case TableLoad::kNoMemory:
            Complain(details.usedPath, std::strerror(ENOMEM));
            return nullptr;
        case TableLoad::kMissing:
            if (path.empty() && !BundledCodeTables().empty()) {
                Complain(details.usedPath, "no code table here nor at " + InstalledTables() + ": " +
                                               std::strerror(details.errnum));
                return nullptr;
            }
            Complain(details.usedPath, cannotRead + std::strerror(details.errnum));
            return nullptr;
        case TableLoad::kUnreadable:
            Complain(details.usedPath, cannotRead + std::strerror(details.errnum));
            return nullptr;
        case TableLoad::kShort:
            Complain(details.usedPath, "the code table is too short");
            return nullptr;
        case TableLoad::kDamaged:
            Complain(details.usedPath,
                     "the code table is damaged at record " + std::to_string(details.badRecord));
            return nullptr;
    }
    return nullptr;
}

// A log open for reading, closed with it unless it is standard input. A log given by name
// whose output is not named with -o must be a regular file: a FIFO planted among the logs of a
// cron job would hang it, and /dev/stdin has no folder to write beside. Its open does not wait
// for a FIFO's writer.
class LogFile {
  public:
    LogFile(const std::string& argument, bool outputNamed)
        : fromStandardInput_(argument == kStandardStream),
          name_(fromStandardInput_ ? kStandardInput : argument) {
        const int wait = outputNamed ? 0 : O_NONBLOCK;
        fd_ = fromStandardInput_ ? STDIN_FILENO
                                 : OpenRetrying(argument.c_str(), O_RDONLY | O_NOCTTY | wait);
        if (fd_ < 0 || fstat(fd_, &info_) != 0)
            error_ = errno;
        else if (S_ISDIR(info_.st_mode))
            error_ = EISDIR;
        else if (!fromStandardInput_ && !outputNamed && !S_ISREG(info_.st_mode))
            notAFile_ = true;
    }
    ~LogFile() {
        if (fd_ >= 0 && !fromStandardInput_) close(fd_);
    }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    int Error() const { return error_; }
    // A FIFO, a device or a terminal given by name without -o.
    bool IsRefusedSpecialFile() const { return notAFile_; }
    int Fd() const { return fd_; }
    const struct stat& Info() const { return info_; }
    const std::string& Name() const { return name_; }
    bool FromStandardInput() const { return fromStandardInput_; }
    // The size to show progress against, -1 when there is none (a pipe).
    int64_t Size() const { return S_ISREG(info_.st_mode) ? info_.st_size : -1; }

  private:
    bool fromStandardInput_;
    std::string name_;
    int fd_ = -1;
    int error_ = 0;
    bool notAFile_ = false;
    struct stat info_ {};
};

// Where a log's output goes: a file by its name, or standard output.
struct Destination {
    std::string path;  // "-" for standard output
    std::string name;  // for messages
    bool toStandardOutput;
};

class Converter {
  public:
    Converter(const ConvOptions& options, const CodeTable& table, unsigned jobs,
              ClosedStreams closed)
        : options_(options), table_(table), jobs_(jobs), closed_(closed) {}

    // Converts one log named on the command line. False after saying why it failed.
    bool Convert(const std::string& argument) {
        LogFile log(argument, !options_.output.empty());
        if (log.FromStandardInput() && closed_.input) return Fail(kStandardInput, kClosed);
        if (log.Error() != 0) return Fail(log.Name(), std::strerror(log.Error()));
        if (log.IsRefusedSpecialFile())
            return Fail(log.Name(), std::string("is ") + FileKindOf(log.Info().st_mode) +
                                        ", not a regular file: name its output with -o, or "
                                        "give it on standard input");
        SourceError sourceError;
        std::unique_ptr<LogSource> source =
            OpenLogSource(log.Fd(), &sourceError, FormatByName(log.Name().c_str()));
        if (!source) return Fail(log.Name(), Describe(sourceError));

        const Destination to = DestinationOf(log, argument, source->Format());
        if (to.toStandardOutput && closed_.output) return Fail(kStandardOutput, kClosed);
        if (WouldOverwrite(log, to)) return Fail(to.name, "is the log itself: nothing was written");
        if (const std::string* earlier = EarlierLogWriting(to))
            return Fail(log.Name(), "not converted: its output " + QuotedName(to.name) +
                                        " is the output of " + QuotedName(*earlier) + " too");

        OutputFile file;
        if (!to.toStandardOutput && !CreateOutput(&file, to, log)) return false;
        const int outFd = to.toStandardOutput ? STDOUT_FILENO : file.Fd();

        // Progress would be drawn over a pager reading standard output on the same terminal.
        ProgressLine progress(!options_.quiet && !to.toStandardOutput && isatty(STDERR_FILENO),
                              log.Size());
        int64_t waited = 0;  // records whose --pause was waited
        const BatchOutcome outcome =
            RunBatch(*source, outFd, options_.records, table_, BatchShape{jobs_},
                     [&](int64_t records, int64_t bytes) {
                         Pause(records - waited);
                         waited = records;
                         progress.Update(records, bytes);
                     });
        progress.Finish("");
        // A compressed log cut short or damaged still gives every whole record before the fault.
        const bool salvaged =
            outcome.failure == BatchOutcome::Failure::kRead && outcome.readError.Salvaged();
        switch (outcome.failure) {
            case BatchOutcome::Failure::kNone:
                break;
            case BatchOutcome::Failure::kRead:
                if (salvaged) break;
                return Fail(log.Name(), Describe(outcome.readError));
            case BatchOutcome::Failure::kWrite:
                return Fail(to.name, std::strerror(outcome.writeErrno));
            case BatchOutcome::Failure::kNoMemory:
                return Fail(log.Name(), std::strerror(ENOMEM));
        }
        if (!to.toStandardOutput && !file.Commit()) return Fail(to.name, std::strerror(errno));
        RememberWritten(to, log.Name());
        if (salvaged)
            return Fail(log.Name(), Describe(outcome.readError) + ": " +
                                        std::to_string(outcome.records) + " records before the " +
                                        (outcome.readError.truncated ? "cut" : "fault") +
                                        " were written");
        if (source->Warning() != nullptr && !options_.quiet)
            Complain(log.Name(), std::string("warning: ") + source->Warning());
        progress.Finish(std::string(kProgram) + ": " + QuotedName(log.Name()) + ": " +
                        std::to_string(outcome.records) + " records into " + QuotedName(to.name));
        return true;
    }

  private:
    static bool Fail(const std::string& name, const std::string& reason) {
        Complain(name, reason);
        return false;
    }

    // --pause for records just written: the converting threads stop as soon as they have
    // filled the chunks that wait for the writer.
    void Pause(int64_t records) const {
        for (int64_t k = 0; k < records && options_.pauseMs > 0; ++k) Sleep(options_.pauseMs);
    }

    Destination DestinationOf(const LogFile& log, const std::string& argument,
                              LogFormat format) const {
        std::string path = options_.output;
        if (path.empty())
            path = log.FromStandardInput() ? kStandardStream : DefaultOutputFor(argument, format);
        const bool toStandardOutput = path == kStandardStream;
        return {path, toStandardOutput ? kStandardOutput : path, toStandardOutput};
    }

    // True when the output is the log itself, by name, by a link or as standard output.
    static bool WouldOverwrite(const LogFile& log, const Destination& to) {
        struct stat info;
        const int found =
            to.toStandardOutput ? fstat(STDOUT_FILENO, &info) : stat(to.path.c_str(), &info);
        return found == 0 && S_ISREG(info.st_mode) && IsSameFile(info, log.Info());
    }

    // The log, converted earlier in this run, whose output this one would replace; null when
    // there is none.
    const std::string* EarlierLogWriting(const Destination& to) const {
        struct stat info;
        if (to.toStandardOutput || stat(to.path.c_str(), &info) != 0) return nullptr;
        const auto found = written_.find({info.st_dev, info.st_ino});
        return found != written_.end() ? &found->second : nullptr;
    }

    void RememberWritten(const Destination& to, const std::string& log) {
        struct stat info;
        if (!to.toStandardOutput && stat(to.path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            written_[{info.st_dev, info.st_ino}] = log;
    }

    // Creates the output's temporary file. False after saying why it could not be made.
    bool CreateOutput(OutputFile* file, const Destination& to, const LogFile& log) const {
        const OutputPlace place =
            options_.output.empty() ? OutputPlace::kBesideLog : OutputPlace::kNamed;
        switch (file->Create(to.path, place, log.Fd(), log.Info(), options_.force)) {
            case OutputFile::Created::kCreated:
                return true;
            case OutputFile::Created::kReadOnly:
                return Fail(to.name, "is read-only: not replaced without --force");
            case OutputFile::Created::kLink:
                return Fail(to.name,
                            "is a symbolic link: not followed, and not replaced "
                            "without --force");
            case OutputFile::Created::kNotAFile:
                return Fail(to.name, std::string("is ") + file->Existing() +
                                         ", not a regular file: not written");
            case OutputFile::Created::kNoTemporary:
                return Fail(to.name, "cannot create a file in the folder " +
                                         QuotedName(file->Folder()) + ": " + std::strerror(errno));
            case OutputFile::Created::kAclNotHeld:
                return Fail(log.Name(), "has an access ACL that a file in the folder " +
                                            QuotedName(file->Folder()) +
                                            " cannot hold: not converted");
            case OutputFile::Created::kFailed:
                break;
        }
        return Fail(to.name, std::strerror(errno));
    }

    const ConvOptions& options_;
    const CodeTable& table_;
    unsigned jobs_;
    ClosedStreams closed_;
    // The regular files written in this run, by device and inode, with the log of each.
    std::map<std::pair<dev_t, ino_t>, std::string> written_;
};

unsigned OnlineCpus() {
    const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    return cpus > 1 ? static_cast<unsigned>(cpus) : 1;
}

// A log file is read on a thread of its own and the output written on another, beside the
// converting ones. Both cost less than converting, so one converting thread for each CPU but
// one keeps every CPU busy without making them take turns; the reader and the writer share it.
unsigned DefaultJobs() { return std::max(OnlineCpus() - 1, 1U); }

// The rows a keyword report shows on a terminal unless --top says otherwise.
constexpr size_t kTerminalTop = 50;

// Adds the search words of one log named on the command line to the tally. False after saying
// why it could not be read (whole, for a compressed log cut short).
bool CountKeywordsOf(const std::string& argument, const ConvOptions& options, unsigned jobs,
                     ClosedStreams closed, KeywordTally* tally, int64_t* records) {
    LogFile log(argument, true);  // nothing is written beside it
    if (log.FromStandardInput() && closed.input) {
        Complain(kStandardInput, kClosed);
        return false;
    }
    if (log.Error() != 0) {
        Complain(log.Name(), std::strerror(log.Error()));
        return false;
    }
    SourceError sourceError;
    std::unique_ptr<LogSource> source =
        OpenLogSource(log.Fd(), &sourceError, FormatByName(log.Name().c_str()));
    if (!source) {
        Complain(log.Name(), Describe(sourceError));
        return false;
    }
    ProgressLine progress(!options.quiet && isatty(STDERR_FILENO), log.Size());
    const BatchOutcome outcome = CountKeywordsInLog(
        *source, options.records.filter, BatchShape{jobs},
        [&progress](int64_t read, int64_t bytes) { progress.Update(read, bytes); }, tally);
    progress.Finish("");
    *records += outcome.records;
    switch (outcome.failure) {
        case BatchOutcome::Failure::kNone:
            if (source->Warning() != nullptr && !options.quiet)
                Complain(log.Name(), std::string("warning: ") + source->Warning());
            return true;
        case BatchOutcome::Failure::kRead:
            Complain(log.Name(), Describe(outcome.readError) + (outcome.readError.Salvaged()
                                                                    ? ": the records before the "
                                                                      "fault were counted"
                                                                    : ""));
            return false;
        case BatchOutcome::Failure::kWrite:
            break;
        case BatchOutcome::Failure::kNoMemory:
            Complain(log.Name(), std::strerror(ENOMEM));
            return false;
    }
    return false;
}

// Blocks the allocator would otherwise map for each large request and unmap when freed, and
// what it would hand back at the top of the heap, below these it keeps.
constexpr int kLargestMappedBlock = 32 << 20;  // the allocator's own upper bound
constexpr int kKeptFreeBytes = 128 << 20;

// The report's tables grow by doubling, each step a new block and the old one freed: kept, not
// given back to the system, the freed memory serves the next steps instead of fresh pages that
// each fault in (on a 100 MB log, 2,700 page faults instead of 4,200). Every thread takes from
// the one heap: the threads that read the phrases at the end reuse what the counting freed
// rather than fault in heaps of their own, and they allocate too seldom to wait for it.
void KeepFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, kLargestMappedBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
    mallopt(M_ARENA_MAX, 1);
}

// --keywords: reads every log for the search words in its queries and prints one report of
// them on standard output, a table on a terminal and "count<TAB>phrase" lines elsewhere.
int ReportKeywords(const ConvOptions& options, const CodeTable& table, unsigned jobs,
                   ClosedStreams closed) {
    if (closed.output) {
        Complain(kStandardOutput, kClosed);
        return kExitFailed;
    }
    // Values are read as a conversion with the same options reads them.
    KeywordSettings settings = options.keywordSettings;
    settings.eucKana = options.records.eucKana;
    settings.hexEscapes = options.records.hexEscapes;
    settings.uEscapes = options.records.uEscapes;
    settings.doubleDecode = options.records.doubleDecode;
    settings.jsonEscapes = options.records.jsonEscapes;
    settings.rawBytes = options.records.rawBytes;
    KeepFreedMemory();
    // The distinct values are read as phrases and ranked on every CPU once the logs are read,
    // whatever -j asked of the reading: by threads started now, which sleep until then.
    HelperThreads helpers(std::max(jobs, OnlineCpus()) - 1);
    KeywordTally tally(table, settings);
    int64_t records = 0;
    bool allRead = true;
    for (const std::string& log : options.logs)
        allRead &= CountKeywordsOf(log, options, jobs, closed, &tally, &records);

    const bool onTerminal = isatty(STDOUT_FILENO) != 0;
    const size_t top = options.topGiven ? options.top : onTerminal ? kTerminalTop : 0;
    KeywordReport report;
    try {
        report = MakeKeywordReport(tally.Phrases(&helpers), records, settings.unit, top, &helpers);
    } catch (const std::bad_alloc&) {
        Complain(kProgram, std::strerror(ENOMEM));
        return kExitFailed;
    }
    const std::string text =
        onTerminal ? RenderKeywordTable(report, TerminalColumns(STDOUT_FILENO),
                                        DisplayWidth(table, AmbiguousWideFromEnvironment()))
                   : RenderKeywordLines(report);
    const Encoding encoding = options.encodingChosen ? options.records.encoding : Encoding::kUtf8;
    // UTF-8 is written as it is: a copy of a report of millions of phrases would cost as much.
    const std::string encoded =
        encoding == Encoding::kUtf8 ? std::string() : EncodeReport(text, encoding, table);
    const std::string& written = encoding == Encoding::kUtf8 ? text : encoded;
    if (const int error = WriteAll(STDOUT_FILENO, written.data(), written.size())) {
        Complain(kStandardOutput, std::strerror(error));
        return kExitFailed;
    }
    return allRead ? 0 : kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    const ClosedStreams closed = HoldClosedStreams();
    ConvOptions options;
    std::string error;
    switch (ParseConvOptions(argc, argv, &options, &error)) {
        case ParseResult::kHelp:
            return PrintInformation(kConvUsage);
        case ParseResult::kVersion:
            return PrintInformation(kVersion, kLicenseNotice);
        case ParseResult::kUsageError:
            return UsageError(kProgram, error);
        case ParseResult::kRun:
            break;
    }
    if (options.logs.empty()) {
        if (isatty(STDIN_FILENO)) return UsageError(kProgram, "no LOG given");
        options.logs.emplace_back(kStandardStream);
    }
    const CodeTableOwner table = LoadTable(options.codeTable);
    if (!table) return kExitFailed;

    // The report's default is a conversion's: with every CPU counting, the reading thread
    // would take turns with them, and measured no faster.
    const unsigned jobs = options.jobs > 0 ? options.jobs : DefaultJobs();
    if (options.keywords) return ReportKeywords(options, *table, jobs, closed);

    RemoveTemporaryFilesOnSignals();
    Converter converter(options, *table, jobs, closed);
    bool allConverted = true;
    for (const std::string& log : options.logs) allConverted &= converter.Convert(log);
    return allConverted ? 0 : kExitFailed;
}
