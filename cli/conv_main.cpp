// marovane-conv: converts access logs as a Unix filter does. File names are the system's own
// bytes, an output appears whole or not at all, every failure says which file and why, and
// success is silent off a terminal.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "cli/options.h"
#include "cli/output_file.h"
#include "cli/progress_line.h"
#include "decode/code_table.h"
#include "res/version.h"
#include "run/batch_engine.h"
#include "run/code_table_loader.h"

namespace {

constexpr char kProgram[] = "marovane-conv";
constexpr char kVersion[] = "marovane-conv " MAROVANE_VERSION_TEXT "\n";
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr char kStandardStream[] = "-";
constexpr char kStandardInput[] = "standard input";
constexpr char kStandardOutput[] = "standard output";
constexpr char kOutputSuffix[] = ".txt";
constexpr char kGzipSuffix[] = ".gz";

void Complain(const std::string& name, const std::string& reason) {
    std::fprintf(stderr, "%s: %s: %s\n", kProgram, name.c_str(), reason.c_str());
}

std::string Describe(const SourceError& error) {
    return error.message != nullptr ? error.message : std::strerror(error.errnum);
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// LOG.txt beside LOG; a gzip'd log's ".gz" gives way to it (access.log.2.gz: access.log.2.txt).
std::string DefaultOutputFor(const std::string& log, bool gzip) {
    const bool dropSuffix = gzip && EndsWith(log, kGzipSuffix);
    return log.substr(0, log.size() - (dropSuffix ? std::strlen(kGzipSuffix) : 0)) + kOutputSuffix;
}

bool IsSameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Loads the code table once for every log. Null after saying why.
std::unique_ptr<CodeTable> LoadTable(const std::string& path) {
    std::unique_ptr<CodeTable> table(new (std::nothrow) CodeTable);
    if (!table) {
        Complain("code table", std::strerror(ENOMEM));
        return nullptr;
    }
    TableLoadDetails details;
    switch (LoadCodeTable(path, table.get(), &details)) {
        case TableLoad::kLoaded:
            return table;
        case TableLoad::kNoMemory:
            Complain(details.usedPath, std::strerror(ENOMEM));
            return nullptr;
        case TableLoad::kMissing:
        case TableLoad::kUnreadable:
            Complain(details.usedPath, std::strerror(details.errnum));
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

// A log open for reading, closed with it unless it is standard input.
class LogFile {
  public:
    explicit LogFile(const std::string& argument)
        : fromStandardInput_(argument == kStandardStream),
          name_(fromStandardInput_ ? kStandardInput : argument) {
        fd_ = fromStandardInput_ ? STDIN_FILENO : open(argument.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0 || fstat(fd_, &info_) != 0)
            error_ = errno;
        else if (S_ISDIR(info_.st_mode))
            error_ = EISDIR;
    }
    ~LogFile() {
        if (fd_ >= 0 && !fromStandardInput_) close(fd_);
    }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    int Error() const { return error_; }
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
    struct stat info_ {};
};

class Converter {
  public:
    Converter(const ConvOptions& options, const CodeTable& table, unsigned jobs)
        : options_(options), table_(table), jobs_(jobs) {
        settings_.outCode = options.outCode;
        settings_.filter = options.htmlOnly ? kFilterHtmlOnly : 0;
        settings_.eucKana = options.eucKana;
        settings_.hexEscapes = options.hexEscapes;
        settings_.uEscapes = options.uEscapes;
        settings_.pauseMs = options.pauseMs;
    }

    // Converts one log named on the command line. False after saying why it failed.
    bool Convert(const std::string& argument) {
        LogFile log(argument);
        if (log.Error() != 0) return Fail(log.Name(), std::strerror(log.Error()));
        SourceError sourceError;
        std::unique_ptr<LogSource> source = OpenLogSource(log.Fd(), &sourceError);
        if (!source) return Fail(log.Name(), Describe(sourceError));

        std::string output = options_.output;
        if (output.empty())
            output = log.FromStandardInput() ? kStandardStream
                                             : DefaultOutputFor(argument, source->IsGzip());
        const bool toStandardOutput = output == kStandardStream;
        const std::string outputName = toStandardOutput ? kStandardOutput : output;
        if (WouldOverwrite(log, output, toStandardOutput))
            return Fail(outputName, "is the log itself: nothing was written");

        OutputFile file;
        if (!toStandardOutput && !file.Create(output))
            return Fail(outputName, std::strerror(errno));
        const int outFd = toStandardOutput ? STDOUT_FILENO : file.Fd();

        ProgressLine progress(!options_.quiet && isatty(STDERR_FILENO), log.Size());
        const BatchOutcome outcome = RunBatch(
            *source, outFd, settings_, table_, jobs_,
            [&progress](int64_t records, int64_t bytes) { progress.Update(records, bytes); });
        progress.Finish("");
        switch (outcome.failure) {
            case BatchOutcome::Failure::kNone:
                break;
            case BatchOutcome::Failure::kRead:
                return Fail(log.Name(), Describe(outcome.readError));
            case BatchOutcome::Failure::kWrite:
                return Fail(outputName, std::strerror(outcome.writeErrno));
            case BatchOutcome::Failure::kNoMemory:
                return Fail(log.Name(), std::strerror(ENOMEM));
        }
        if (!toStandardOutput && !file.Commit()) return Fail(outputName, std::strerror(errno));
        progress.Finish(std::string(kProgram) + ": " + log.Name() + ": " +
                        std::to_string(outcome.records) + " records into " + outputName);
        return true;
    }

  private:
    static bool Fail(const std::string& name, const std::string& reason) {
        Complain(name, reason);
        return false;
    }

    // True when the output is the log itself, by name, by a link or as standard output.
    static bool WouldOverwrite(const LogFile& log, const std::string& output,
                               bool toStandardOutput) {
        struct stat info;
        const int found =
            toStandardOutput ? fstat(STDOUT_FILENO, &info) : stat(output.c_str(), &info);
        return found == 0 && S_ISREG(info.st_mode) && IsSameFile(info, log.Info());
    }

    const ConvOptions& options_;
    const CodeTable& table_;
    unsigned jobs_;
    RecordSettings settings_;
};

// The output is written on a thread of its own, beside the converting ones: one converting
// thread for each other CPU keeps every CPU busy without making them take turns.
unsigned DefaultJobs() {
    const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    return cpus > 1 ? static_cast<unsigned>(cpus - 1) : 1;
}

int UsageError(const std::string& error) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", kProgram, error.c_str(), kProgram);
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    ConvOptions options;
    std::string error;
    switch (ParseConvOptions(argc, argv, &options, &error)) {
        case ParseResult::kHelp:
            std::fputs(kConvUsage, stdout);
            return 0;
        case ParseResult::kVersion:
            std::fputs(kVersion, stdout);
            return 0;
        case ParseResult::kUsageError:
            return UsageError(error);
        case ParseResult::kRun:
            break;
    }
    if (options.logs.empty()) {
        if (isatty(STDIN_FILENO)) return UsageError("no LOG given");
        options.logs.emplace_back(kStandardStream);
    }
    const std::unique_ptr<CodeTable> table = LoadTable(options.codeTable);
    if (!table) return kExitFailed;

    RemoveTemporaryFilesOnSignals();
    Converter converter(options, *table, options.jobs > 0 ? options.jobs : DefaultJobs());
    bool allConverted = true;
    for (const std::string& log : options.logs) allConverted &= converter.Convert(log);
    return allConverted ? 0 : kExitFailed;
}
