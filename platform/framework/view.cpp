#include "platform/framework/view.h"

#include <algorithm>

#include "platform/framework/data_exchange.h"
#include "platform/framework/dialog_navigation.h"
#include "platform/framework/dialog_units.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/resources.h"
#include "platform/framework/window_styles.h"
#include "platform/terminal/terminal_input.h"

BOOL CView::OnCmdMsg(UINT id, UINT code, CCmdUI* pCmdUI) {
    if (CWnd::OnCmdMsg(id, code, pCmdUI)) return TRUE;
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(id, code, pCmdUI);
}

bool CView::CreateView(CWnd* frame, UINT id) {
    CREATESTRUCT cs{WS_CHILD};
    return CreateWindowObject(frame, id, cs.style, CellRect{}, &cs);
}

// Forms.

bool CFormView::CreateView(CWnd* frame, UINT id) {
    const ResDialog* dialog = FindDialogResource(m_nIDTemplate);
    if (dialog == nullptr || !CView::CreateView(frame, id)) return false;
    const CellRect size = DialogUnitsToCells(0, 0, dialog->cx, dialog->cy);
    surface_ = std::make_unique<Screen>(size.width, size.height);
    CreateTemplateControls(this, *dialog, 0, 0);
    return true;
}

void CFormView::OnInitialUpdate() {
    UpdateData(FALSE);
    if (CWnd* first = FirstTabStop(this)) first->SetFocus();
    scrollX_ = scrollY_ = 0;
}

BOOL CFormView::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CFormView::ResizeParentToFit(BOOL /*shrinkOnly*/) {
    if (CFrameWnd* frame = GetParentFrame()) frame->FitClientTo(FormWidth(), FormHeight());
}

void CFormView::ScrollToFocus() {
    CWnd* focus = GetFocus();
    if (focus == nullptr || focus->GetParent() != this) return;
    const CellRect& view = GetCellRect();
    const CellRect& r = focus->GetCellRect();
    if (r.x < scrollX_) scrollX_ = r.x;
    if (r.x + r.width > scrollX_ + view.width) scrollX_ = std::min(r.x, r.x + r.width - view.width);
    if (r.y < scrollY_) scrollY_ = r.y;
    if (r.y + r.height > scrollY_ + view.height)
        scrollY_ = std::min(r.y, r.y + r.height - view.height);
}

void CFormView::Paint(Screen& screen) {
    if (!IsWindowVisible() || !surface_) return;
    surface_->Clear();
    surface_->SetCursor(0, 0, false);
    for (CWnd* child : Children()) child->Paint(*surface_);
    const CellRect& view = GetCellRect();
    if (GetFocus() != followedFocus_ || view.width != followedWidth_ ||
        view.height != followedHeight_) {
        ScrollToFocus();
        followedFocus_ = GetFocus();
        followedWidth_ = view.width;
        followedHeight_ = view.height;
    }
    screen.Blit(*surface_, scrollX_, scrollY_, view.width, view.height, view.x, view.y);
    if (surface_->CursorVisible() && GetFocus() != nullptr && GetFocus()->GetParent() == this) {
        const int x = surface_->CursorX() - scrollX_ + view.x;
        const int y = surface_->CursorY() - scrollY_ + view.y;
        if (view.Contains(x, y)) screen.SetCursor(x, y, true);
    }
}

bool CFormView::OnKey(const KeyEvent& key) {
    CWnd* focus = GetFocus();
    if (focus != nullptr && focus->GetParent() == this && focus->OnKey(key)) return true;
    if (HandleNavigationKey(this, key)) {
        InvalidateRect(nullptr);
        return true;
    }
    return false;
}

bool CFormView::OnWheel(int /*x*/, int /*y*/, int steps) {
    constexpr int kRowsPerStep = 3;
    const int most = std::max(0, FormHeight() - GetCellRect().height);
    scrollY_ = std::clamp(scrollY_ + steps * kRowsPerStep, 0, most);
    InvalidateRect(nullptr);
    return true;
}

bool CFormView::OnClick(int x, int y) {
    const CellRect& view = GetCellRect();
    const int formX = x - view.x + scrollX_;
    const int formY = y - view.y + scrollY_;
    for (CWnd* child : Children())
        if (child->IsWindowVisible() && child->GetCellRect().Contains(formX, formY) &&
            child->OnClick(formX, formY))
            return true;
    return false;
}
