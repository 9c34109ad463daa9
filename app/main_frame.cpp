/*
 * The main window creates its status bar, fixes its frame style and hands the conversion run's
 * command, posted messages and pause timer to the ConversionRun it owns. The run calls back
 * through RunHost to post its next message, show a status text or start a pause. A run goes
 * Convert, then UM_OPEN_FILES, then UM_NEXT_RECORD once per block or record, with a timer pause
 * between records, then UM_FINISH. Each paint reads the run's progress afresh, so the byte share
 * beside pane 0 is current.
 */
#include "app/main_frame.h"

#include <iterator>

#include "app/marovane_doc.h"
#include "app/run/run_messages.h"
#include "app/share_read.h"
#include "platform/framework/window_styles.h"
#include "res/resource.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

namespace {

// Pane 0 carries every status text; the indicators show the keyboard's lock states.
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                            ID_INDICATOR_SCRL};

// Caption, system menu and minimise box: no maximise box, no sizing border.
constexpr DWORD kFrameStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | FWS_ADDTOTITLE;

// The timer of the run's pause after a record.
constexpr UINT_PTR kPauseTimer = 1;

}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(ID_FILE_CONVERT, OnConvertAndSave)
ON_MESSAGE(UM_OPEN_FILES, OnOpenFiles)
ON_MESSAGE(UM_NEXT_RECORD, OnNextRecord)
ON_MESSAGE(UM_FINISH, OnFinish)
ON_MESSAGE(WM_TIMER, OnTimer)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // Returning -1 makes the window's creation fail.
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;
    return 0;
}

void CMainFrame::Paint(Screen& screen) {
    const RunProgress progress = GetRunProgress();
    // Progress is recomputed at every paint, so the share shown follows the bytes read so far.
    m_wndStatusBar.SetProgressText(ShareReadText(progress.bytesRead, progress.totalBytes));
    CFrameWnd::Paint(screen);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    // Replaces the whole style the base set, which is what drops the maximise box and sizing
    // border.
    cs.style = kFrameStyle;
    return TRUE;
}

void CMainFrame::OnConvertAndSave() {
    // Without a document of this class the command does nothing; Start itself ignores it while a
    // run goes on.
    if (auto* document = dynamic_cast<CMarovaneDoc*>(GetActiveDocument()))
        m_run.Start(document->GetRunSettings());
}

LRESULT CMainFrame::OnOpenFiles(WPARAM, LPARAM) {
    m_run.OpenFiles();
    return 0;
}

LRESULT CMainFrame::OnNextRecord(WPARAM, LPARAM) {
    m_run.NextRecord();
    return 0;
}

LRESULT CMainFrame::OnFinish(WPARAM, LPARAM) {
    m_run.Finish();
    return 0;
}

LRESULT CMainFrame::OnTimer(WPARAM nIDEvent, LPARAM) {
    // Other timers are not the run's pause and are left alone.
    if (nIDEvent != kPauseTimer) return 0;
    KillTimer(kPauseTimer);  // one pause, one call
    // EndPause ignores a call when no record is waiting, as after a failure has released the run.
    m_run.EndPause();
    return 0;
}

// Posted to this window itself, so the message map dispatches it later, after pending input.
void CMainFrame::PostRunMessage(UINT message) { PostMessage(message); }

void CMainFrame::ShowRunStatus(const char* text) {
    m_wndStatusBar.SetPaneText(0, text, TRUE);
    // Invalidating the bar gets the new text painted soon, not only at the next full redraw.
    m_wndStatusBar.InvalidateRect(nullptr, TRUE);
}

// The same timer ID that OnTimer kills, so each pause ends in one EndPause.
void CMainFrame::StartPause(unsigned milliseconds) { SetTimer(kPauseTimer, milliseconds); }
