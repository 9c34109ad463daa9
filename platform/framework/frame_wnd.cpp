/*
 * Runs a terminal program's main frame. LoadFrame takes the menu, accelerators and title from one
 * resource id, creates the view through OnCreate while a creation context is set, and lays out
 * caption, menu row, view and status bar over the whole terminal. Keys go to Alt+F4, then
 * accelerators, menu keys and the view. Commands go to the view, the frame's own map, then the
 * application. Caption presses drive the system menu and a press-drag-release state for the two
 * caption buttons.
 */
#include "platform/framework/frame_wnd.h"

#include <algorithm>
#include <cctype>

#include "platform/framework/afx_ids.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/desktop.h"
#include "platform/framework/document.h"
#include "platform/framework/menu_model.h"
#include "platform/framework/menu_tracker.h"
#include "platform/framework/message_queue.h"
#include "platform/framework/status_bar.h"
#include "platform/framework/view.h"
#include "platform/framework/virtual_keys.h"
#include "platform/framework/win_app.h"
#include "platform/system/cp932_chars.h"
#include "platform/terminal/screen.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_input.h"

namespace {

constexpr int kCaptionRows = 1;
constexpr int kMenuRows = 1;
constexpr int kStatusRows = 1;
constexpr char kCaptionButtons[] = "[_][X]";
constexpr int kCaptionButtonsWidth = 6;
constexpr int kCaptionButtonWidth = 3;
constexpr char kSystemBox[] = "[-]";
constexpr int kSystemBoxWidth = 3;
constexpr int kMenuKeyF10 = 10;
constexpr int kCloseKeyF4 = 4;

// The accelerator that a key stands for: its flags and virtual-key code, or false.
bool AcceleratorKeyOf(const KeyEvent& key, unsigned* flags, UINT* vk) {
    *flags = FVIRTKEY | (key.shift ? FSHIFT : 0) | (key.ctrl ? FCONTROL : 0) | (key.alt ? FALT : 0);
    // Flags always include FVIRTKEY plus the held modifiers, and table entries must match them
    // exactly; each case below only picks the virtual-key code.
    switch (key.key) {
        // A control key carries its code in number and always counts as Ctrl held, even when
        // key.ctrl is unset.
        case Key::kControl:
            *flags |= FCONTROL;
            *vk = static_cast<UINT>(key.number);
            return true;
        case Key::kBackspace:
            *vk = VK_BACK;
            return true;
        case Key::kDelete:
            *vk = VK_DELETE;
            return true;
        case Key::kInsert:
            *vk = VK_INSERT;
            return true;
        // Function keys count from 1, so number 5 gives VK_F1 + 4.
        case Key::kFunction:
            *vk = VK_F1 + static_cast<UINT>(key.number) - 1;
            return true;
        // Only Alt with a single byte of text counts; the byte is upper-cased to match a letter's
        // virtual-key code.
        case Key::kText:
            if (!key.alt || key.text.size() != 1) return false;
            *vk = static_cast<UINT>(std::toupper(static_cast<unsigned char>(key.text[0])));
            return true;
        default:
            return false;
    }
}

// The part of a string resource before its first "\n"; "" for none.
std::string FirstLine(const char* text) {
    if (text == nullptr) return std::string();
    const std::string all = text;
    // For example, "Title\nMore" gives "Title"; text without a newline comes back whole, since
    // find gives npos.
    return all.substr(0, all.find('\n'));
}

}  // namespace

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_MESSAGE(WM_SIZE, OnSizeMessage)
ON_MESSAGE(WM_CLOSE, OnCloseMessage)
ON_COMMAND(ID_VIEW_STATUS_BAR, OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
END_MESSAGE_MAP()

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* /*pParentWnd*/,
                          CCreateContext* pContext) {
    CREATESTRUCT cs{dwDefaultStyle};
    if (!PreCreateWindow(cs)) return FALSE;
    m_pMenu = FindMenuResource(nIDResource);
    m_pAccel = FindAccelResource(nIDResource);
    m_strTitle = FirstLine(FindStringResource(nIDResource));  // the document string's title
    // OnCreate reads this context to make the view, so it is kept only while the window is created
    // and cleared afterwards whether or not creation succeeded.
    m_pCreateContext = pContext;
    Desktop& desktop = Desktop::Get();
    const bool created = CreateWindowObject(nullptr, 0, cs.style,
                                            CellRect{0, 0, desktop.Width(), desktop.Height()}, &cs);
    m_pCreateContext = nullptr;
    if (!created) return FALSE;
    // Hidden until its document is ready (InitialUpdateFrame shows it): a file named on the
    // command line that cannot be opened is reported in a box of its own, and the program ends.
    ShowWindow(SW_HIDE);
    // Layout runs after creation, when the view made by OnCreate exists and can be given the
    // client area.
    desktop.SetMainWindow(this);
    RecalcLayout();
    OnUpdateFrameTitle();
    SetMessageText(AFX_IDS_IDLEMESSAGE);
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& /*cs*/) { return TRUE; }

int CFrameWnd::OnCreate(LPCREATESTRUCT /*lpCreateStruct*/) {
    // With no context or no view class, the frame is created without a view; -1 fails the
    // creation.
    if (m_pCreateContext == nullptr || m_pCreateContext->m_pNewViewClass == nullptr) return 0;
    std::unique_ptr<CView> view = CreateObjectAs<CView>(m_pCreateContext->m_pNewViewClass);
    if (view == nullptr) return -1;
    view->SetDocument(m_pCreateContext->m_pCurrentDoc);
    if (!view->CreateView(this, AFX_IDW_PANE_FIRST)) return -1;
    // The raw pointer stays valid after the move, as the view then belongs to the frame as a
    // child.
    SetActiveView(view.get());
    OwnChild(std::move(view));  // the frame's view goes with it
    return 0;
}

CDocument* CFrameWnd::GetActiveDocument() const {
    return m_pActiveView != nullptr ? m_pActiveView->GetDocument() : nullptr;
}

CStatusBar* CFrameWnd::GetStatusBar() const {
    // Null when no child has AFX_IDW_STATUS_BAR or that child is not a CStatusBar.
    return dynamic_cast<CStatusBar*>(GetDlgItem(AFX_IDW_STATUS_BAR));
}

void CFrameWnd::RecalcLayout() {
    Desktop& desktop = Desktop::Get();
    CStatusBar* bar = GetStatusBar();
    // A hidden bar takes no row, so the view grows by one.
    const int statusRows = bar != nullptr && bar->IsWindowVisible() ? kStatusRows : 0;
    const int chrome = kCaptionRows + kMenuRows + statusRows;
    // Maximised, as a terminal program's window is: the frame fills the terminal.
    const CellRect frame{0, 0, desktop.Width(), desktop.Height()};
    MoveWindow(frame);
    // On an 80×25 terminal with the bar shown, chrome is 3, so the view starts at row 2 with 22
    // rows and the bar sits on row 24; with the bar hidden the view gets 23 rows. The height is
    // clamped at 0 for a terminal shorter than the chrome.
    const int clientHeight = std::max(0, frame.height - chrome);
    if (m_pActiveView != nullptr)
        m_pActiveView->MoveWindow(CellRect{0, kCaptionRows + kMenuRows, frame.width, clientHeight});
    if (bar != nullptr)
        bar->MoveWindow(CellRect{0, frame.height - kStatusRows, frame.width, kStatusRows});
    InvalidateRect(nullptr);
}

void CFrameWnd::OnUpdateFrameTitle() {
    m_strCaption = m_strTitle;
    CDocument* document = GetActiveDocument();
    // For example, title "Editor" and document "a.txt" give "Editor - a.txt"; without
    // FWS_ADDTOTITLE or a document, the caption is the title alone.
    if ((GetStyle() & FWS_ADDTOTITLE) && document != nullptr)
        m_strCaption += " - " + document->GetTitle();
    InvalidateRect(nullptr);
}

void CFrameWnd::SetMessageText(const char* text) {
    if (CStatusBar* bar = GetStatusBar()) bar->SetPaneText(0, text, TRUE);
}

void CFrameWnd::SetMessageText(UINT nID) {
    const char* text = FindStringResource(nID);
    SetMessageText(text != nullptr ? text : "");
}

bool CFrameWnd::IsCommandEnabled(UINT id, bool* checked) {
    // A fresh CCmdUI goes through the same routing as the command itself, and what the update
    // handlers leave in it is the answer.
    CCmdUI state(id);
    OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state);
    if (checked != nullptr) *checked = state.IsChecked();
    return state.IsEnabled();
}

void CFrameWnd::OnMenuSelect(UINT id) {
    // The prompt is the command string's first line; no string, no prompt.
    SetMessageText(FirstLine(id != 0 ? FindStringResource(id) : nullptr).c_str());
}

void CFrameWnd::OnMenuClosed() { SetMessageText(AFX_IDS_IDLEMESSAGE); }

BOOL CFrameWnd::OnCmdMsg(UINT id, UINT code, CCmdUI* pCmdUI) {
    // The first of view, frame map and application that handles the id ends the search.
    if (m_pActiveView != nullptr && m_pActiveView->OnCmdMsg(id, code, pCmdUI)) return TRUE;
    if (CWnd::OnCmdMsg(id, code, pCmdUI)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(id, code, pCmdUI);
}

LRESULT CFrameWnd::OnSizeMessage(WPARAM, LPARAM) {
    RecalcLayout();
    return 0;
}

LRESULT CFrameWnd::OnCloseMessage(WPARAM, LPARAM) {
    // WM_CLOSE from the system menu, Alt+F4 or the [X] button all end here in a quit message.
    PostQuitMessage(0);
    return 0;
}

void CFrameWnd::OnBarCheck() {
    if (CStatusBar* bar = GetStatusBar()) {
        bar->ShowWindow(bar->IsWindowVisible() ? SW_HIDE : SW_SHOW);
        RecalcLayout();
    }
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    CStatusBar* bar = GetStatusBar();
    pCmdUI->Enable(bar != nullptr);
    pCmdUI->SetCheck(bar != nullptr && bar->IsWindowVisible());
}

void CFrameWnd::OnSysCommand(UINT id) {
    if (id == SC_CLOSE) SendMessage(WM_CLOSE);
    // Minimise needs WS_MINIMIZEBOX and a terminal; it suspends to the shell, then calls the
    // desktop's OnResize.
    if (id == SC_MINIMIZE && (GetStyle() & WS_MINIMIZEBOX) && Desktop::Get().HasTerminal()) {
        terminal::Suspend();
        Desktop::Get().OnResize();
    }
}

bool CFrameWnd::TranslateAccelerator(const KeyEvent& key) {
    unsigned flags = 0;
    UINT vk = 0;
    if (m_pAccel == nullptr || !AcceleratorKeyOf(key, &flags, &vk)) return false;
    for (int k = 0; k < m_pAccel->count; ++k) {
        const ResAccel& accel = m_pAccel->items[k];
        if (accel.flags != flags || accel.key != vk) continue;
        // A disabled command's accelerator is still the frame's: the key goes no further.
        if (IsCommandEnabled(accel.id)) OnCmdMsg(accel.id, 0, nullptr);
        return true;
    }
    return false;
}

bool CFrameWnd::OpenMenuForKey(const KeyEvent& key) {
    if (m_pMenu == nullptr) return false;
    // F10 without Shift opens the bar's first popup, and Alt+Space below opens the system menu.
    if (key.key == Key::kFunction && key.number == kMenuKeyF10 && !key.shift) {
        CMenuTracker::Track(this, *m_pMenu, 0, false);
        return true;
    }
    if (key.key != Key::kText || !key.alt || key.text.empty()) return false;
    if (key.text == " ") {
        CMenuTracker::Track(this, SystemMenu(), 0, true);
        return true;
    }
    const std::vector<int> popups = MenuBarPopups(*m_pMenu);
    // The letter is matched against each bar title's mnemonic; k is the position among the titles,
    // which is what Track takes, not the item index.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(key.text[0])));
    for (size_t k = 0; k < popups.size(); ++k)
        if (MenuMnemonic(m_pMenu->items[popups[k]]) == letter) {
            CMenuTracker::Track(this, *m_pMenu, static_cast<int>(k), false);
            return true;
        }
    return false;
}

bool CFrameWnd::OnKey(const KeyEvent& key) {
    // Checked before the accelerators, so no table entry can take Alt+F4.
    if (key.key == Key::kFunction && key.number == kCloseKeyF4 && key.alt) {
        OnSysCommand(SC_CLOSE);
        return true;
    }
    if (TranslateAccelerator(key) || OpenMenuForKey(key)) return true;
    return m_pActiveView != nullptr && m_pActiveView->OnKey(key);
}

CFrameWnd::CaptionButton CFrameWnd::CaptionButtonAt(int x, int y) const {
    // For example, at 80 columns the buttons start at 74; on row 0, x 74–76 is [_] and 77–79 is
    // [X].
    const int buttons = GetCellRect().width - kCaptionButtonsWidth;
    if (y != 0 || x < buttons || x >= buttons + kCaptionButtonsWidth) return CaptionButton::kNone;
    return x < buttons + kCaptionButtonWidth ? CaptionButton::kMinimize : CaptionButton::kClose;
}

bool CFrameWnd::OnClick(int x, int y) {
    if (y == 0) {
        // A press on the system box runs the system menu's modal loop first; the pressed button
        // set after it is then kNone.
        if (x < kSystemBoxWidth) CMenuTracker::Track(this, SystemMenu(), 0, true);
        m_pressedButton = CaptionButtonAt(x, y);
        // The button shows pushed in until the pointer leaves it or is released.
        m_bPressedShown = m_pressedButton != CaptionButton::kNone;
        InvalidateRect(nullptr);
        return true;
    }
    if (y == kCaptionRows && m_pMenu != nullptr) {
        const std::vector<int> popups = MenuBarPopups(*m_pMenu);
        // Titles are scanned from the last back, and the first whose column is at or left of x
        // opens; a press left of every title is still taken.
        for (int k = static_cast<int>(popups.size()) - 1; k >= 0; --k)
            if (x >= MenuBarTitleColumn(*m_pMenu, k)) {
                CMenuTracker::Track(this, *m_pMenu, k, false);
                return true;
            }
        return true;
    }
    // Below the bar, clicks reach the view only inside its rectangle.
    if (m_pActiveView != nullptr && m_pActiveView->GetCellRect().Contains(x, y))
        return m_pActiveView->OnClick(x, y);
    return false;
}

bool CFrameWnd::OnMouseDrag(int x, int y) {
    const bool shown =
        m_pressedButton != CaptionButton::kNone && CaptionButtonAt(x, y) == m_pressedButton;
    if (shown == m_bPressedShown) return false;
    m_bPressedShown = shown;
    InvalidateRect(nullptr);
    return true;
}

bool CFrameWnd::OnMouseUp(int x, int y) {
    const CaptionButton pressed = m_pressedButton;
    if (pressed == CaptionButton::kNone) return false;
    m_pressedButton = CaptionButton::kNone;
    m_bPressedShown = false;
    InvalidateRect(nullptr);
    if (CaptionButtonAt(x, y) != pressed) return true;  // dragged off: nothing happens
    // Released over the button it was pressed on: [X] closes and [_] minimises.
    OnSysCommand(pressed == CaptionButton::kClose ? SC_CLOSE : SC_MINIMIZE);
    return true;
}

bool CFrameWnd::OnWheel(int x, int y, int steps, bool sideways) {
    return m_pActiveView != nullptr && m_pActiveView->GetCellRect().Contains(x, y) &&
           m_pActiveView->OnWheel(x, y, steps, sideways);
}

void CFrameWnd::PaintCaption(Screen& screen, const CellRect& r) {
    screen.Fill(r.x, r.y, r.width, kCaptionRows, kAttrReverse);
    screen.DrawText(r.x, r.y, kSystemBox, kAttrReverse);
    screen.DrawText(r.x + kSystemBoxWidth + 1, r.y, m_strCaption, kAttrReverse | kAttrBold,
                    r.x + r.width - kCaptionButtonsWidth - 1);
    const int buttons = r.x + r.width - kCaptionButtonsWidth;
    screen.DrawText(buttons, r.y, kCaptionButtons, kAttrReverse);
    if (m_bPressedShown) {  // pushed in: out of the caption's reverse video
        const bool close = m_pressedButton == CaptionButton::kClose;
        // Drawn without reverse video over the reversed button, so it appears pressed.
        screen.DrawText(buttons + (close ? kCaptionButtonWidth : 0), r.y, close ? "[X]" : "[_]");
    }
}

void CFrameWnd::PaintMenuBar(Screen& screen, const CellRect& r) {
    if (m_pMenu == nullptr) return;
    const int y = r.y + kCaptionRows;
    const std::vector<int> popups = MenuBarPopups(*m_pMenu);
    for (size_t k = 0; k < popups.size(); ++k) {
        const ResMenuItem& item = m_pMenu->items[popups[k]];
        const int x = r.x + MenuBarTitleColumn(*m_pMenu, static_cast<int>(k));
        const std::string label = MenuLabel(item);
        const uint8_t attr = static_cast<int>(k) == m_nOpenPopup ? kAttrReverse : kAttrNone;
        screen.DrawText(x, y, label, attr, r.x + r.width);
        // The mnemonic's byte offset becomes a cell offset by measuring the label before it, so
        // earlier double-width characters move the underline.
        const int mark = MenuMnemonicOffset(item);
        if (mark >= 0)
            screen.AddAttr(x + Cp932Width(label.substr(0, static_cast<size_t>(mark))), y, 1, 1,
                           kAttrUnderline);
    }
}

void CFrameWnd::Paint(Screen& screen) {
    if (!IsWindowVisible()) return;
    const CellRect& r = GetCellRect();
    // The whole frame is cleared first, then children paint over their own rectangles.
    screen.Fill(r.x, r.y, r.width, r.height);
    PaintCaption(screen, r);
    PaintMenuBar(screen, r);
    for (CWnd* child : Children()) child->Paint(screen);
}
