/*
 * Runs a modal dialog box from a template. DoModal sizes and centres the box in character cells,
 * creates the template's controls as owned children, and fills them through OnInitDialog. It then
 * lets the Desktop loop run until EndDialog clears active_. Keys go to Esc and Enter first, then
 * to the focused child, then to Tab and arrow navigation. DialogTemplate builds a template in
 * memory and keeps its texts in a deque, so the pointers in its items stay valid.
 */
#include "platform/framework/dialog.h"

#include "platform/framework/afx_ids.h"
#include "platform/framework/controls.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/desktop.h"
#include "platform/framework/dialog_navigation.h"
#include "platform/framework/dialog_units.h"
#include "platform/framework/window_styles.h"
#include "platform/terminal/screen.h"
#include "platform/terminal/terminal_input.h"

namespace {

constexpr int kCaptionRows = 1;
constexpr int kBorderCells = 1;

CButton* DefaultButton(CWnd* dialog) {
    for (CWnd* child : dialog->Children()) {
        auto* button = dynamic_cast<CButton*>(child);
        if (button != nullptr && button->ButtonType() == BS_DEFPUSHBUTTON) return button;
    }
    return nullptr;
}

}  // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : template_(FindDialogResource(nIDTemplate)), parentWnd_(pParentWnd) {}

CDialog::CDialog(const ResDialog* dialogTemplate, CWnd* pParentWnd)
    : template_(dialogTemplate), parentWnd_(pParentWnd) {}

int CDialog::DoModal() {
    if (template_ == nullptr) return -1;
    Desktop& desktop = Desktop::Get();
    // Example: a template of 160 by 80 units gives a 40 by 10 cell body and a 42 by 12 cell box.
    // On an 80 by 24 screen the box is placed at x 19, y 6.
    const CellRect body = DialogUnitsToCells(0, 0, template_->cx, template_->cy);
    CellRect box;
    box.width = body.width + 2 * kBorderCells;
    box.height = body.height + kCaptionRows + kBorderCells;
    box.x = std::max(0, (desktop.Width() - box.width) / 2);
    box.y = std::max(0, (desktop.Height() - box.height) / 2);
    CREATESTRUCT cs{template_->style};
    DestroyOwnedChildren();  // the controls of an earlier run
    if (!CreateWindowObject(nullptr, 0, template_->style, box, &cs)) return -1;
    CreateTemplateControls(this, *template_, box.x + kBorderCells, box.y + kCaptionRows);

    CWnd* previousFocus = desktop.Focus();
    active_ = true;
    // IDCANCEL stays the result when the loop ends without EndDialog, for example when keys run
    // out with no terminal.
    result_ = IDCANCEL;
    OnInitDialog();
    // RunModal watches active_ by reference, so clearing it in EndDialog is what ends the loop.
    desktop.RunModal(this, active_);
    desktop.SetFocus(previousFocus);
    return result_;
}

void CDialog::EndDialog(int result) {
    result_ = result;
    active_ = false;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    CWnd* first = FirstTabStop(this);
    if (first == nullptr) first = DefaultButton(this);
    if (first != nullptr) first->SetFocus();
    return TRUE;
}

void CDialog::OnOK() {
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCmdMsg(UINT id, UINT code, CCmdUI* pCmdUI) {
    if (CWnd::OnCmdMsg(id, code, pCmdUI)) return TRUE;
    if (code != BN_CLICKED || pCmdUI != nullptr) return FALSE;
    if (id == IDOK) OnOK();
    if (id == IDCANCEL) OnCancel();
    return id == IDOK || id == IDCANCEL;
}

bool CDialog::OnKey(const KeyEvent& key) {
    CWnd* focus = GetFocus();
    if (key.key == Key::kEscape) {
        OnCancel();
        return true;
    }
    // Enter clicks the focused button when its type is not above BS_DEFPUSHBUTTON. On any other
    // control, Enter clicks the default button, or runs OnOK when there is none.
    if (key.key == Key::kEnter) {
        auto* pressed = dynamic_cast<CButton*>(focus);
        if (pressed == nullptr || pressed->ButtonType() > BS_DEFPUSHBUTTON)
            pressed = DefaultButton(this);
        if (pressed != nullptr)
            pressed->Click();
        else
            OnOK();
        return true;
    }
    if (focus != nullptr && focus->GetParent() == this && focus->OnKey(key)) return true;
    return HandleNavigationKey(this, key);
}

bool CDialog::OnClick(int x, int y) {
    const CellRect& box = GetCellRect();
    // Click positions arrive relative to the box and are turned back into screen cells, because
    // the children's rects are in screen cells.
    for (CWnd* child : Children())
        if (child->GetCellRect().Contains(box.x + x, box.y + y) &&
            child->OnClick(box.x + x, box.y + y))
            return true;
    return true;  // a modal box keeps every click
}

void CDialog::OnPaint(Screen& screen) {
    const CellRect& box = GetCellRect();
    screen.Fill(box.x, box.y, box.width, box.height);
    screen.DrawBox(box.x, box.y, box.width, box.height);
    if (template_->caption != nullptr && template_->caption[0] != '\0') {
        const std::string caption = std::string(" ") + template_->caption + " ";
        screen.DrawText(box.x + 2, box.y, caption, kAttrBold, box.x + box.width - 1);
    }
}

void DialogTemplate::SetFrame(const std::string& caption, int cx, int cy) {
    texts.push_back(caption);
    dialog.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION;
    dialog.caption = texts.back().c_str();
    dialog.cx = cx;
    dialog.cy = cy;
}

void DialogTemplate::Add(const char* className, const std::string& text, int id, DWORD style, int x,
                         int y, int cx, int cy) {
    texts.push_back(text);
    items.push_back({className, texts.back().c_str(), static_cast<UINT>(id), style, x, y, cx, cy});
}

const ResDialog* DialogTemplate::Get() {
    // The item vector may move its storage as it grows, so its pointer and count are set only
    // here. An Add made after Get needs another Get.
    dialog.items = items.data();
    dialog.count = static_cast<int>(items.size());
    return &dialog;
}
