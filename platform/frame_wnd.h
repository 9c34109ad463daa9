#pragma once

#include "platform/wnd.h"

// A main frame: the window that owns the status bar, receives the menu's commands and
// the program's posted messages.
class CFrameWnd : public CWnd {
  public:
    // Creates the frame as a target of messages, without drawing it anywhere: the batch
    // converter runs the frame this way. Calls PreCreateWindow, then OnCreate.
    bool CreateWithoutWindow();

  protected:
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
};
