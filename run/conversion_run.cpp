/*
 * Carries one conversion through a chain of posted messages. Start loads the code table and
 * allocates both record buffers, then posts UM_OPEN_FILES. OpenFiles opens the log and the output,
 * then posts UM_NEXT_RECORD. Each NextRecord reads one block, and once a whole record is in, it
 * converts and writes that record and posts itself again; at the end of the log it posts
 * UM_FINISH, and Finish closes the output. Any failure goes through Fail, which releases
 * everything, shows a status text and posts nothing, so the chain stops there.
 */
#include "run/conversion_run.h"

#include <cstdio>
#include <new>

#include "decode/code_table.h"
#include "decode/decode_flags.h"
#include "decode/line_decoder.h"
#include "decode/run_settings.h"
#include "platform/system/code_page.h"
#include "platform/system/path_mapping.h"
#include "platform/system/sleep.h"
#include "run/code_table_loader.h"
#include "run/count_format.h"
#include "run/decoded_size.h"
#include "run/record_filter.h"
#include "run/record_reader.h"
#include "run/run_constants.h"
#include "run/run_names.h"
#include "run/status_texts.h"

namespace {

std::unique_ptr<unsigned char[]> AllocateZeroed(size_t size) {
    return std::unique_ptr<unsigned char[]>(new (std::nothrow) unsigned char[size]());
}

// A record buffer of the run's starting size, or none when memory is short.
std::unique_ptr<RecordBuffer> AllocateRecordBuffer(size_t size, size_t margin) {
    std::unique_ptr<RecordBuffer> buffer(new (std::nothrow) RecordBuffer(size, margin));
    if (buffer && !buffer->IsAllocated()) buffer.reset();
    return buffer;
}

// A name of this system shown in a status text: CP932, as every text of the window.
std::string DisplayName(const std::string& localName) {
    std::string cp932;
    return LocaleToCp932(localName, &cp932) ? cp932 : localName;
}

}  // namespace

bool ConversionRun::Fail(const char* format, const std::string& name) {
    char text[kStatusTextSize + kNameBufferSize];
    // The buffer holds a status text and a name; snprintf cuts off anything longer.
    std::snprintf(text, sizeof text, format, name.c_str());
    return FailWithText(text);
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
    input_.reset();
    codeTableImage_.reset();
    inputRecord_.reset();
    outputRecord_.reset();
    g_bKanjiSeen = 0;  // a run that ends inside a record leaves nothing for the next
    ClearCodeTableIndex();
}

void ConversionRun::Start() {
    if (outcome_ == RunOutcome::kRunning) return;  // one run at a time
    RunNames names;
    // The names are built here only to refuse a run whose names do not fit; OpenFiles builds them
    // again when its message arrives.
    if (!BuildRunNames(g_RunSettings.szFolder, g_RunSettings.szLogName, &names)) {
        Show(kTextNamesTooLong);
        return;
    }
    Show(kTextRunStarted);
    outcome_ = RunOutcome::kRunning;
    // The counter is raised before each conversion, so with a start of 0 the first record is
    // numbered 1.
    recordCounter_ = options.recordCounterStart;
    recordBufferSize_ = kRecordBufferSize;

    codeTableImage_ = AllocateZeroed(kCodeTableImageSize);
    if (!codeTableImage_) {
        Fail(kTextNoMemory, "");
        return;
    }
    // LoadTable has already called Fail on every failure.
    if (!LoadTable()) return;
    const size_t size = static_cast<size_t>(recordBufferSize_);
    inputRecord_ = AllocateRecordBuffer(size, kLookAheadMargin);
    // The output buffer is sized from the starting record size; ConvertRecord grows it for longer
    // records.
    outputRecord_ = AllocateRecordBuffer(DecodedCapacityFor(size), 0);
    if (!inputRecord_ || !outputRecord_) {
        Fail(kTextNoMemory, "");
        return;
    }
    // The step is posted rather than called, so that the window answers between steps.
    host_.PostRunMessage(UM_OPEN_FILES);
}

bool ConversionRun::LoadTable() {
    TableLoadDetails details;
    const TableLoad load = LoadCodeTable(options.codeTablePath, codeTableImage_.get(), &details);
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
        case TableLoad::kDamaged: {
            char text[kStatusTextSize + kNameBufferSize];
            // The damaged-table text takes a name and a record number, so it is formatted here
            // rather than through Fail.
            std::snprintf(text, sizeof text, kTextTableDamaged, name.c_str(), details.badRecord);
            return FailWithText(text);
        }
    }
    return false;
}

void ConversionRun::OpenFiles() {
    RunNames names;
    if (!BuildRunNames(g_RunSettings.szFolder, g_RunSettings.szLogName, &names)) {
        Fail(kTextNamesTooLong, "");
        return;
    }
    // The output is created only once the log has opened; each failing Open has already called
    // Fail.
    if (OpenLog(names.szLog) && OpenOutput(names.szOutput)) host_.PostRunMessage(UM_NEXT_RECORD);
}

bool ConversionRun::OpenLog(const char* logName) {
    input_.reset(new (std::nothrow) TextInput);
    if (!input_) return Fail(kTextNoMemory, "");
    logName_ = logName;
    std::string path;
    if (!MapPath(logName, &path)) return Fail(kTextNameNotConvertible, logName);
    if (!input_->Open(path.c_str())) return Fail(kTextLogOpenFailed, logName);
    return true;
}

bool ConversionRun::OpenOutput(const char* outputName) {
    output_.reset(new (std::nothrow) TextOutput);
    if (!output_) return Fail(kTextNoMemory, "");
    const std::string& override = options.outputPath;
    std::string path = override;
    // An override path is shown through DisplayName, while a built name is shown as it stands.
    outputName_ = override.empty() ? outputName : DisplayName(override);
    if (override.empty() && !MapNewFilePath(outputName, &path))
        return Fail(kTextNameNotConvertible, outputName);
    if (!output_->Create(path.c_str())) return Fail(kTextOutputOpenFailed, outputName_);
    return true;
}

// A record is a whole line, however long: a line that goes on past the block read is carried
// on by the next message, so the window keeps answering while a very long line comes in.
void ConversionRun::NextRecord() {
    // g_bLineDone is cleared only as a new record starts, not for the blocks that continue it;
    // ConvertRecord waits until it is set again.
    if (inputRecord_->Length() == 0) g_bLineDone = 0;
    switch (ReadRecordBlock(*input_, inputRecord_.get())) {
        // The record so far stays in inputRecord_, and the next message appends to it.
        case RecordStep::kPartial:
            host_.PostRunMessage(UM_NEXT_RECORD);
            return;
        case RecordStep::kEndOfLog:
            host_.PostRunMessage(UM_FINISH);
            return;
        case RecordStep::kReadFailed:
            Fail(kTextLogReadFailed, logName_);
            return;
        case RecordStep::kNoMemory:
            Fail(kTextNoMemory, "");
            return;
        case RecordStep::kComplete:
            break;
    }
    // The count is raised before conversion, so the status text shows this record's number.
    ++recordCounter_;
    ConvertRecord();
    // ConvertRecord may have failed, and then everything is already released.
    if (outcome_ != RunOutcome::kRunning) return;

    char status[kStatusTextSize];
    FormatCount(status, sizeof status, kTextRecordDone, recordCounter_);
    Show(status);
    host_.PostRunMessage(UM_NEXT_RECORD);
}

// Filters, decodes and writes the record read, then makes both buffers ready for the next.
void ConversionRun::ConvertRecord() {
    RecordBuffer& record = *inputRecord_;
    RecordBuffer& decoded = *outputRecord_;
    const char* text = reinterpret_cast<const char*>(record.Data());
    bool written = true;
    // A record that the filter rejects is still counted and cleared, with `written` left true.
    if (PassesRecordFilter(text, record.Length(), g_RunSettings.cFilter)) {
        // The room is reserved for this record's length, since a record may be longer than the
        // starting size.
        if (!decoded.Reserve(DecodedCapacityFor(record.Length()))) {
            Fail(kTextNoMemory, "");
            return;
        }
        const int length = DecodeLine(record.Data(), decoded.Data(), g_RunSettings.cOutCode);
        decoded.SetLength(static_cast<size_t>(length));
        // There is always at least one pause; after it, g_bLineDone is polled at the same interval
        // before the record is written.
        Sleep(options.pauseMs);
        while (!g_bLineDone) Sleep(options.pauseMs);
        written = WriteRecord(decoded.Length());
    }
    // Cleared after every record, whether or not the filter passed it.
    g_bKanjiSeen = 0;
    record.Clear();
    decoded.Clear();
    // The buffers are cleared before the failure is reported, and Fail then releases them.
    if (!written) Fail(kTextOutputWriteFailed, outputName_);
}

// Writes the decoded record (as "%s" would: the decoder writes no NUL, so its length is the
// string's) and flushes it when the run asks for that.
bool ConversionRun::WriteRecord(size_t length) {
    const char* out = reinterpret_cast<const char*>(outputRecord_->Data());
    if (!output_->Write(out, length)) return false;
    // A flush is made only when the options ask for one, and a failed flush fails the write.
    return !options.flushEveryRecord || output_->Flush();
}

void ConversionRun::Finish() {
    // With no output, or when Close fails, the run fails; only here, not in Release, is the result
    // of Close checked.
    const bool written = output_ && output_->Close();
    output_.reset();
    if (!written) {
        Fail(kTextOutputWriteFailed, outputName_);
        return;
    }
    // output_ is already reset, so Release frees only the input, the table and the buffers.
    Release();
    Show(kTextFinished);
    outcome_ = RunOutcome::kSucceeded;
}

RunProgress ConversionRun::Progress() const {
    // With no log open, the bytes read are 0 and the total is -1, meaning unknown.
    if (!input_) return {recordCounter_, 0, -1};
    return {recordCounter_, input_->BytesRead(), input_->Size()};
}
