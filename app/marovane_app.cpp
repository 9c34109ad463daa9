/*
 * The application object registers a single-document template that ties the document, main frame
 * and form together. It then processes the command line that main built, which may name a file
 * after "--". Once the frame exists, it passes the --pause value on and shows the window; the
 * About command opens the about box.
 */
#include "app/marovane_app.h"

#include "app/about_dlg.h"
#include "app/main_frame.h"
#include "app/marovane_doc.h"
#include "app/marovane_view.h"
#include "platform/framework/command_line_info.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/wnd.h"
#include "res/resource.h"
#include "res/resource_tables.h"

namespace {

constexpr char kRegistryKey[] = "Local AppWizard-Generated Applications";
// The recent-file list keeps one entry.
constexpr UINT kRecentFiles = 1;

}  // namespace

// The global instance that main fills with --pause before AfxWinMain runs.
CMarovaneApp theApp;

CMarovaneApp::CMarovaneApp() : CWinApp(kProgramResources) {}

BEGIN_MESSAGE_MAP(CMarovaneApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
END_MESSAGE_MAP()

BOOL CMarovaneApp::InitInstance() {
    Enable3dControlsStatic();
    SetRegistryKey(kRegistryKey);
    LoadStdProfileSettings(kRecentFiles);

    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CMarovaneDoc),
                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CMarovaneView)));

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // Creates the frame and a new or opened document; when this fails, as when FILE cannot be
    // opened, start-up stops here.
    if (!ProcessShellCommand(cmdInfo)) return FALSE;
    // Runs only after the frame exists, because the pause lives in its ConversionRun.
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd)) frame->SetRunPause(m_nPauseMs);

    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

void CMarovaneApp::OnAppAbout() {
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
