#pragma once

#include <string>
#include <vector>

#include "platform/framework/afx_ids.h"
#include "platform/framework/window_styles.h"
#include "platform/framework/wnd.h"

// The status bar at the bottom of a frame: a row of panes, each showing a CP932 text. Pane 0
// stretches; the indicator panes (Kana, Caps, Num, Scroll) show their text only while their
// state is on, which a terminal cannot tell, so they stay empty.
class CStatusBar : public CWnd {
  public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT id = AFX_IDW_STATUS_BAR);
    // One pane for each id, in order; ID_SEPARATOR gives the stretching text pane.
    BOOL SetIndicators(const UINT* ids, int count);
    // Sets a pane's text now; with update the bar is marked for repainting.
    BOOL SetPaneText(int index, const char* text, BOOL update = TRUE);
    const std::string& GetPaneText(int index) const;
    int GetCount() const { return static_cast<int>(panes_.size()); }
    UINT GetItemID(int index) const { return panes_[static_cast<size_t>(index)].id; }

  protected:
    void OnPaint(Screen& screen) override;

  private:
    struct Pane {
        UINT id;
        std::string text;
        int width;  // cells, for the indicator panes
    };
    std::vector<Pane> panes_;
};
