// The conversion run: the command starts it, and posted messages carry it on, one record per
// message, so that the window stays responsive between records.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "app/main_frame.h"
#include "decode/code_table.h"
#include "decode/decode_flags.h"
#include "decode/line_decoder.h"
#include "decode/run_settings.h"
#include "platform/code_page.h"
#include "platform/path_mapping.h"
#include "platform/sleep.h"
#include "run/code_table_loader.h"
#include "run/count_format.h"
#include "run/record_filter.h"
#include "run/record_reader.h"
#include "run/run_names.h"
#include "run/status_texts.h"

namespace {

// The trailing () value-initialises, so every byte starts zero; null when memory runs out, which
// each caller reports.
std::unique_ptr<unsigned char[]> AllocateZeroed(size_t size) {
    return std::unique_ptr<unsigned char[]>(new (std::nothrow) unsigned char[size]());
}

// A name of this system shown in a status text: CP932, as every text of the window.
std::string DisplayName(const std::string& localName) {
    std::string cp932;
    // Falls back to the name unconverted when it cannot be converted.
    return LocaleToCp932(localName, &cp932) ? cp932 : localName;
}

}  // namespace

void CMainFrame::ShowStatus(const char* text) {
    m_wndStatusBar.SetPaneText(0, text, TRUE);
    m_wndStatusBar.InvalidateRect(nullptr, TRUE);
}

// Releases the run first, then fills the format's %s with the name. Always returns false, so
// callers can return it; the failed outcome lets a new run start.
bool CMainFrame::FailRun(const char* format, const std::string& name) {
    ReleaseRun();
    char text[kStatusTextSize + kNameBufferSize];
    std::snprintf(text, sizeof text, format, name.c_str());
    ShowStatus(text);
    m_runOutcome = RunOutcome::kFailed;
    return false;
}

void CMainFrame::ReleaseRun() {
    // The output is closed before it is dropped.
    if (m_pOutput) m_pOutput->Close();
    m_pOutput.reset();
    m_pInput.reset();
    m_pCodeTableImage.reset();
    m_pInputRecord.reset();
    m_pOutputRecord.reset();
    ClearCodeTableIndex();
}

void CMainFrame::OnConvertAndSave() {
    // A new run starts only when no run is running.
    if (m_runOutcome == RunOutcome::kRunning) return;  // one run at a time
    RunNames names;
    // The names are built here only to check that they fit; the open step builds them again.
    if (!BuildRunNames(g_RunSettings.szFolder, g_RunSettings.szLogName, &names)) {
        ShowStatus(kTextNamesTooLong);
        return;
    }
    ShowStatus(kTextRunStarted);
    m_runOutcome = RunOutcome::kRunning;
    m_nRecordCounter = 0;
    m_nRecordBufferSize = kRecordBufferSize;
    m_nInputUsed = 0;

    m_pCodeTableImage = AllocateZeroed(kCodeTableImageSize);
    if (!m_pCodeTableImage) {
        FailRun(kTextNoMemory, "");
        return;
    }
    if (!LoadTable()) return;
    // The input buffer has kLookAheadMargin bytes beyond the record, as the decoder looks past its
    // end.
    m_pInputRecord = AllocateZeroed(static_cast<size_t>(m_nRecordBufferSize) + kLookAheadMargin);
    m_pOutputRecord = AllocateZeroed(MaxDecodedLength(static_cast<size_t>(m_nRecordBufferSize)));
    if (!m_pInputRecord || !m_pOutputRecord) {
        FailRun(kTextNoMemory, "");
        return;
    }
    // The files are opened from a posted message, so the status text just set is shown first.
    PostMessage(UM_OPEN_FILES);
}

bool CMainFrame::LoadTable() {
    std::string path;
    switch (LoadCodeTable(m_runOptions.codeTablePath, m_pCodeTableImage.get(), &path)) {
        case TableLoad::kLoaded:
            return true;
        case TableLoad::kMissing:
            return FailRun(kTextTableMissing, DisplayName(path));
        case TableLoad::kUnreadable:
            return FailRun(kTextTableUnreadable, DisplayName(path));
        case TableLoad::kShort:
            return FailRun(kTextTableShort, DisplayName(path));
    }
    return false;
}

LRESULT CMainFrame::OnOpenFiles(WPARAM, LPARAM) {
    RunNames names;
    if (!BuildRunNames(g_RunSettings.szFolder, g_RunSettings.szLogName, &names)) {
        FailRun(kTextNamesTooLong, "");
        return 0;
    }
    // The first record is asked for only when both files opened; each failure has already gone
    // through FailRun.
    if (OpenLog(names.szLog) && OpenOutput(names.szOutput)) PostMessage(UM_NEXT_RECORD);
    return 0;
}

bool CMainFrame::OpenLog(const char* logName) {
    m_pInput.reset(new (std::nothrow) TextInput);
    if (!m_pInput) return FailRun(kTextNoMemory, "");
    if (m_runOptions.readStandardInput) {
        m_strLogName = kTextStandardInput;
        m_pInput->OpenStandardInput();
        return true;
    }
    m_strLogName = logName;
    std::string path;
    if (!MapPath(logName, &path)) return FailRun(kTextNameNotConvertible, logName);
    if (!m_pInput->Open(path.c_str())) return FailRun(kTextLogOpenFailed, logName);
    return true;
}

bool CMainFrame::OpenOutput(const char* outputName) {
    m_pOutput.reset(new (std::nothrow) TextOutput);
    if (!m_pOutput) return FailRun(kTextNoMemory, "");
    const std::string& override = m_runOptions.outputPath;
    // "-" writes to standard output; an empty path takes the name built from the settings, mapped
    // by MapPath; any other path is used as given and shown in CP932.
    if (override == "-") {
        m_strOutputName = kTextStandardOutput;
        m_pOutput->OpenStandardOutput();
        return true;
    }
    std::string path = override;
    m_strOutputName = override.empty() ? outputName : DisplayName(override);
    if (override.empty() && !MapPath(outputName, &path))
        return FailRun(kTextNameNotConvertible, outputName);
    if (!m_pOutput->Create(path.c_str())) return FailRun(kTextOutputOpenFailed, m_strOutputName);
    return true;
}

LRESULT CMainFrame::OnNextRecord(WPARAM, LPARAM) {
    g_bLineDone = 0;
    unsigned char* record = m_pInputRecord.get();
    // One byte short of the buffer, so a record never fills it.
    const size_t length =
        ReadRecord(*m_pInput, record, static_cast<size_t>(m_nRecordBufferSize) - 1);
    // Zeroed before the end test, so even the last empty read leaves both buffers clean.
    ZeroForNextRecord(length);
    // A length of 0 is either the log's end or a failed read; Failed() tells them apart.
    if (length == 0) {
        if (m_pInput->Failed())
            FailRun(kTextLogReadFailed, m_strLogName);
        else
            PostMessage(UM_FINISH);
        return 0;
    }
    ++m_nRecordCounter;

    const char* text = reinterpret_cast<const char*>(record);
    if (PassesRecordFilter(text, length, g_RunSettings.cFilter)) {
        const int decoded = DecodeLine(record, m_pOutputRecord.get(), g_RunSettings.cOutCode);
        // Sleeps at least once, then until g_bLineDone, cleared at this handler's start, is set.
        Sleep(m_runOptions.pauseMs);
        while (!g_bLineDone) Sleep(m_runOptions.pauseMs);
        if (!WriteRecord(static_cast<size_t>(decoded))) {
            FailRun(kTextOutputWriteFailed, m_strOutputName);
            return 0;
        }
    }
    // Cleared after every record, whether it passed the filter or not.
    g_bKanjiSeen = 0;

    char status[kStatusTextSize];
    FormatCount(status, sizeof status, kTextRecordDone, m_nRecordCounter);
    ShowStatus(status);
    PostMessage(UM_NEXT_RECORD);
    return 0;
}

// Zeroes what the decoder may look at beyond the new record (what the previous record used,
// and the look-ahead margin) and the output it may have left: the same as zero-filling both
// buffers, at a cost that follows the record's length.
void CMainFrame::ZeroForNextRecord(size_t length) {
    // With a previous record of 100 bytes and a new one of 40, dirty is 100: the input is zeroed
    // from byte 40 for 60 bytes plus the margin, and the output for 101 bytes, capped at the
    // buffer's size. A new record of 150 zeroes only the margin past it.
    const size_t dirty = std::max(m_nInputUsed, length);
    std::memset(m_pInputRecord.get() + length, 0, dirty - length + kLookAheadMargin);
    std::memset(m_pOutputRecord.get(), 0,
                std::min(dirty + 1, static_cast<size_t>(m_nRecordBufferSize)));
    m_nInputUsed = length;
}

// Writes the decoded record (as "%s" would: the decoder writes no NUL, so its length is the
// string's) and flushes it when the run asks for that.
bool CMainFrame::WriteRecord(size_t length) {
    const char* out = reinterpret_cast<const char*>(m_pOutputRecord.get());
    if (!m_pOutput->Write(out, length)) return false;
    // Flushed only when the run asks for it; otherwise a successful write is enough.
    return !m_runOptions.flushEveryRecord || m_pOutput->Flush();
}

LRESULT CMainFrame::OnFinish(WPARAM, LPARAM) {
    // A failed close counts as a failed write, as buffered bytes may be lost there; the output is
    // dropped first so that ReleaseRun does not close it a second time.
    const bool written = m_pOutput && m_pOutput->Close();
    m_pOutput.reset();
    if (!written) {
        FailRun(kTextOutputWriteFailed, m_strOutputName);
        return 0;
    }
    ReleaseRun();
    ShowStatus(kTextFinished);
    m_runOutcome = RunOutcome::kSucceeded;
    return 0;
}

RunProgress CMainFrame::GetRunProgress() const {
    // Before the log is opened or after the run is released, no bytes are counted and the size is
    // -1.
    if (!m_pInput) return {m_nRecordCounter, 0, -1};
    return {m_nRecordCounter, m_pInput->BytesRead(), m_pInput->Size()};
}
