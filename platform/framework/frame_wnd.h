#pragma once

#include <string>

#include "platform/framework/resources.h"
#include "platform/framework/window_styles.h"
#include "platform/framework/wnd.h"

class CView;
class CDocument;
class CStatusBar;
class CCmdUI;

// System menu commands.
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_CLOSE = 0xF060;

// What the document template gives a frame to create its view with.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
};

// A main frame: caption, menu bar, the view in the client area and the status bar. It takes
// the menu's commands and the accelerators, routes commands to the view, the document, itself
// and the application, and receives the program's posted messages.
class CFrameWnd : public CWnd {
  public:
    // Creates the frame with the menu, accelerators and title of a resource id, and its view
    // when the context names one.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* view) { m_pActiveView = view; }
    CDocument* GetActiveDocument() const;
    CStatusBar* GetStatusBar() const;

    // Fills the terminal with the frame, places the status bar on its last row and gives the
    // view the rest.
    void RecalcLayout();
    // Sets the caption from the title and the document's name.
    void OnUpdateFrameTitle();
    const std::string& GetCaption() const { return m_strCaption; }
    // Shows a text, or a string resource, in the status bar's first pane.
    void SetMessageText(const char* text);
    void SetMessageText(UINT nID);
    // Whether a command is enabled now, and checked, as its handlers say.
    bool IsCommandEnabled(UINT id, bool* checked = nullptr);
    // The menu of the frame, and what the menu loop tells the frame.
    const ResMenu* GetMenuResource() const { return m_pMenu; }
    void OnMenuSelect(UINT id);
    void OnMenuClosed();
    int OpenPopup() const { return m_nOpenPopup; }
    void SetOpenPopup(int index) { m_nOpenPopup = index; }

    BOOL OnCmdMsg(UINT id, UINT code, CCmdUI* pCmdUI) override;
    void Paint(Screen& screen) override;
    bool OnKey(const KeyEvent& key) override;
    bool OnClick(int x, int y) override;
    bool OnMouseUp(int x, int y) override;
    bool OnMouseDrag(int x, int y) override;
    bool OnWheel(int x, int y, int steps, bool sideways) override;

    // The system menu's commands: minimise (suspend to the shell) and close.
    void OnSysCommand(UINT id);

    DECLARE_MESSAGE_MAP()

  protected:
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    LRESULT OnSizeMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnCloseMessage(WPARAM wParam, LPARAM lParam);
    void OnBarCheck();
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);

    CView* m_pActiveView = nullptr;
    const ResMenu* m_pMenu = nullptr;
    const ResAccelTable* m_pAccel = nullptr;
    std::string m_strTitle;    // CP932
    std::string m_strCaption;  // CP932

  private:
    // The caption's buttons, [_] and [X]: each acts when the button is released over it after
    // a press on it, so that a press dragged off does nothing.
    enum class CaptionButton { kNone, kMinimize, kClose };
    CaptionButton CaptionButtonAt(int x, int y) const;

    bool TranslateAccelerator(const KeyEvent& key);
    bool OpenMenuForKey(const KeyEvent& key);
    void PaintCaption(Screen& screen, const CellRect& r);
    void PaintMenuBar(Screen& screen, const CellRect& r);

    CCreateContext* m_pCreateContext = nullptr;
    int m_nOpenPopup = -1;
    CaptionButton m_pressedButton = CaptionButton::kNone;
    bool m_bPressedShown = false;  // the pointer is on the pressed button: it shows pushed in
};
