#include "app/run/conversion_run.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "app/run/count_format.h"
#include "app/run/run_messages.h"
#include "app/run/run_names.h"
#include "app/run/status_texts.h"
#include "platform/system/beside_log_output.h"
#include "platform/system/code_page.h"
#include "platform/system/path_mapping.h"
#include "run/code_table_loader.h"

namespace {

constexpr size_t kRecordBufferSize = 0x10000;  // what the record buffers start with

// A name of this system shown in a status text: CP932, as every text of the window.
std::string DisplayName(const std::string& localName) {
    std::string cp932;
    return LocaleToCp932(localName, &cp932) ? cp932 : localName;
}

// What the system tried and why it failed, shown after a status text: the path the name was
// mapped to and the system's reason, both in CP932.
std::string SystemReason(const std::string& path, const char* reason) {
    return " (" + DisplayName(path) + ": " + DisplayName(reason) + ")";
}

}  // namespace

bool ConversionRun::Fail(const char* format, const std::string& name) {
    char text[kStatusTextSize + kNameBufferSize];
    std::snprintf(text, sizeof text, format, name.c_str());
    return FailWithText(text);
}

bool ConversionRun::FailWithReason(const char* format, const std::string& name,
                                   const std::string& path, const char* reason) {
    char text[kStatusTextSize + kNameBufferSize];
    std::snprintf(text, sizeof text, format, name.c_str());
    return FailWithText((text + SystemReason(path, reason)).c_str());
}

bool ConversionRun::FailWithText(const char* text) {
    Release();
    Show(text);
    outcome_ = RunOutcome::kFailed;
    return false;
}

void ConversionRun::Release() {
    if (output_) output_->Close();
    output_.reset();
    reader_.reset();
    source_.reset();
    logFd_.Reset();
    converter_.reset();
    table_.reset();
    record_ = ByteBuffer();
    decoded_ = ByteBuffer();
    pausing_ = false;
}

void ConversionRun::Start(const RunSettings& settings) {
    if (outcome_ == RunOutcome::kRunning) return;  // one run at a time
    RunNames names;
    if (!BuildRunNames(settings.folder.c_str(), settings.logName.c_str(), &names)) {
        Show(kTextNamesTooLong);
        return;
    }
    Show(kTextRunStarted);
    outcome_ = RunOutcome::kRunning;
    settings_ = settings;
    recordCounter_ = options.recordCounterStart;

    table_ = NewCodeTable();
    if (!table_) {
        Fail(kTextNoMemory, "");
        return;
    }
    if (!LoadTable()) return;
    converter_.reset(new (std::nothrow) RecordConverter(settings_.records, *table_));
    if (!converter_ || !record_.Reserve(kRecordBufferSize) ||
        !decoded_.Reserve(kRecordBufferSize)) {
        Fail(kTextNoMemory, "");
        return;
    }
    host_.PostRunMessage(UM_OPEN_FILES);
}

bool ConversionRun::LoadTable() {
    TableLoadDetails details;
    const TableLoad load = LoadCodeTable(options.codeTablePath, table_.get(), &details);
    const std::string name = DisplayName(details.usedPath);
    switch (load) {
        case TableLoad::kLoaded:
            return true;
        case TableLoad::kMissing:
            return Fail(kTextTableMissing, name);
        case TableLoad::kUnreadable:
            return Fail(kTextTableUnreadable, name);
        case TableLoad::kShort:
            return Fail(kTextTableShort, name);
        case TableLoad::kNoMemory:
            return Fail(kTextNoMemory, "");
        case TableLoad::kDamaged: {
            char text[kStatusTextSize + kNameBufferSize];
            std::snprintf(text, sizeof text, kTextTableDamaged, name.c_str(), details.badRecord);
            return FailWithText(text);
        }
    }
    return false;
}

void ConversionRun::OpenFiles() {
    RunNames names;
    if (!BuildRunNames(settings_.folder.c_str(), settings_.logName.c_str(), &names)) {
        Fail(kTextNamesTooLong, "");
        return;
    }
    if (OpenLog(names.szLog) && OpenOutput(names.szOutput)) host_.PostRunMessage(UM_NEXT_RECORD);
}

// The log is read through its format (a gzip, xz, bzip2 or zstd log is read decompressed), as
// marovane-conv reads it.
bool ConversionRun::OpenLog(const char* logName) {
    logName_ = logName;
    std::string path;
    if (!MapPath(logName, &path)) return Fail(kTextNameNotConvertible, logName);
    logFd_.Reset(OpenRetrying(path.c_str(), O_RDONLY));
    if (!logFd_.IsOpen() || fstat(logFd_.Get(), &logInfo_) != 0)
        return FailWithReason(kTextLogOpenFailed, logName, path, std::strerror(errno));
    SourceError error;
    source_ = OpenLogSource(logFd_.Get(), &error, FormatByName(path.c_str()));
    if (!source_) {
        if (error.errnum == ENOMEM) return Fail(kTextNoMemory, "");
        const char* reason = error.errnum != 0          ? std::strerror(error.errnum)
                             : error.message != nullptr ? error.message
                                                        : "";
        return FailWithReason(kTextLogOpenFailed, logName, path, reason);
    }
    reader_.reset(new (std::nothrow) RecordReader(*source_));
    return reader_ || Fail(kTextNoMemory, "");
}

bool ConversionRun::OpenOutput(const char* outputName) {
    output_.reset(new (std::nothrow) FileOutput);
    if (!output_) return Fail(kTextNoMemory, "");
    const std::string& override = options.outputPath;
    std::string path = override;
    outputName_ = override.empty() ? outputName : DisplayName(override);
    if (override.empty() && !MapNewFilePath(outputName, &path))
        return Fail(kTextNameNotConvertible, outputName);
    if (!override.empty())
        return output_->Create(path.c_str()) || Fail(kTextOutputOpenFailed, outputName_);
    // Beside the log, in a folder others may write: never through a link, never a FIFO.
    const BesideLogOutput opened = OpenOutputBesideLog(path.c_str(), logFd_.Get(), logInfo_);
    switch (opened.opened) {
        case BesideLogOpened::kOpened:
            output_->Adopt(opened.fd);
            return true;
        case BesideLogOpened::kLink:
            return Fail(kTextOutputIsLink, outputName_);
        case BesideLogOpened::kNotAFile:
            return Fail(kTextOutputNotAFile, outputName_);
        case BesideLogOpened::kAclNotHeld:
            return Fail(kTextOutputAclNotHeld, outputName_);
        case BesideLogOpened::kFailed:
            break;
    }
    return Fail(kTextOutputOpenFailed, outputName_);
}

// A record is a whole line, however long: a line that goes on past the block read is carried
// on by the next message, so the window keeps answering while a very long line comes in.
void ConversionRun::NextRecord() {
    switch (reader_->Next(&record_)) {
        case RecordStep::kPartial:
            host_.PostRunMessage(UM_NEXT_RECORD);
            return;
        case RecordStep::kEndOfLog:
            host_.PostRunMessage(UM_FINISH);
            return;
        case RecordStep::kReadFailed:
            Fail(source_->Error().shrank ? kTextLogShrank : kTextLogReadFailed, logName_);
            return;
        case RecordStep::kNoMemory:
            Fail(kTextNoMemory, "");
            return;
        case RecordStep::kComplete:
            break;
    }
    if (!ConvertRecord()) return;
    // A record that reaches the output is written after the pause.
    if (options.pauseMs > 0 && decoded_.Length() > 0) {
        pausing_ = true;
        host_.StartPause(options.pauseMs);
        return;
    }
    EndRecord();
}

void ConversionRun::EndPause() {
    if (!pausing_) return;
    pausing_ = false;
    EndRecord();
}

// Converts the record read, counting it, and makes the input buffer ready for the next.
bool ConversionRun::ConvertRecord() {
    decoded_.Clear();
    const bool converted =
        converter_->Convert(record_.Data(), record_.Length(), &decoded_, &recordCounter_);
    record_.Clear();
    return converted || Fail(kTextNoMemory, "");
}

// Writes what the record gave, shows the count and asks for the next record.
void ConversionRun::EndRecord() {
    if (!WriteRecord()) {
        Fail(kTextOutputWriteFailed, outputName_);
        return;
    }
    char status[kStatusTextSize];
    FormatCount(status, sizeof status, kTextRecordDone, recordCounter_);
    Show(status);
    host_.PostRunMessage(UM_NEXT_RECORD);
}

// Writes the converted record, if it reached the output, and flushes it when the run asks for
// that.
bool ConversionRun::WriteRecord() {
    if (decoded_.Length() == 0) return true;
    const char* out = reinterpret_cast<const char*>(decoded_.Data());
    if (!output_->Write(out, decoded_.Length())) return false;
    return !options.flushEveryRecord || output_->Flush();
}

void ConversionRun::Finish() {
    const bool written = output_ && output_->Close();
    output_.reset();
    if (!written) {
        Fail(kTextOutputWriteFailed, outputName_);
        return;
    }
    Release();
    Show(kTextFinished);
    outcome_ = RunOutcome::kSucceeded;
}

RunProgress ConversionRun::Progress() const {
    if (!reader_) return {recordCounter_, 0, -1};
    return {recordCounter_, reader_->BytesTaken(),
            S_ISREG(logInfo_.st_mode) ? logInfo_.st_size : -1};
}
