#include "app/main_frame.h"

#include "res/resource.h"

namespace {

// Pane 0 carries every status text.
const UINT kIndicators[] = {ID_SEPARATOR};

}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(ID_FILE_CONVERT, OnConvertAndSave)
ON_MESSAGE(UM_OPEN_FILES, OnOpenFiles)
ON_MESSAGE(UM_NEXT_RECORD, OnNextRecord)
ON_MESSAGE(UM_FINISH, OnFinish)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() { ReleaseRun(); }

int CMainFrame::OnCreate(LPCREATESTRUCT /*lpCreateStruct*/) {
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(kIndicators, 1)) return -1;
    return 0;
}
