#pragma once

#include <vector>

#include "platform/framework/resources.h"
#include "platform/framework/wnd.h"

class CFrameWnd;

// The menu loop: while a menu is open it takes every key and click, draws the open popup
// below the bar, tells the frame which item is highlighted (for its prompt), and on a choice
// closes and sends the item's command to the frame. As on a desktop, the mouse chooses an item
// when its button is released over it: a press on a title, a drag to an item and a release
// there choose it as a click on the item does.
class CMenuTracker : public CWnd {
  public:
    // Opens the frame's menu at a popup of the bar (or the system menu) and runs until the
    // menu closes. The chosen command is posted to the frame.
    static void Track(CFrameWnd* frame, const ResMenu& menu, int popupNumber, bool systemMenu);

    bool OnKey(const KeyEvent& key) override;
    bool OnClick(int x, int y) override;
    bool OnMouseUp(int x, int y) override;
    bool OnMouseDrag(int x, int y) override;

  protected:
    void OnPaint(Screen& screen) override;

  private:
    CMenuTracker(CFrameWnd* frame, const ResMenu& menu, int popupNumber, bool systemMenu);
    void OpenPopup(int number);
    void Highlight(int row);
    void MoveHighlight(int step);
    void Choose(int row);
    void Close();
    bool IsEnabled(int row);
    CellRect PopupRect() const;
    // The item of the open popup at a cell, -1 for none (a separator is none).
    int ItemRowAt(int x, int y) const;
    // The popup whose title on the bar is at a cell, -1 for none.
    int BarTitleAt(int x, int y) const;
    // The column of a popup's title on the bar.
    int BarColumn(int number) const;

    CFrameWnd* frame_;
    const ResMenu& menu_;
    bool system_;
    std::vector<int> popups_;
    std::vector<int> items_;  // of the open popup
    int popup_ = 0;           // number of the open popup on the bar
    int row_ = -1;            // highlighted item, -1 for none
    bool active_ = true;
};

// The cells of the menu bar's popup titles, from the frame's left edge: two spaces between.
int MenuBarTitleColumn(const ResMenu& menu, int number);
