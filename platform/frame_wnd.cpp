/*
 * Creates the frame as a bare message target; PreCreateWindow can refuse it first.
 */
#include "platform/frame_wnd.h"

bool CFrameWnd::CreateWithoutWindow() {
    CREATESTRUCT cs{0};
    if (!PreCreateWindow(cs)) return false;
    return CreateWindowObject(&cs);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& /*cs*/) { return TRUE; }
