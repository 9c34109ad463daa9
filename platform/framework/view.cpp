#include "platform/framework/view.h"

#include <algorithm>

#include "platform/framework/controls.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/dialog_navigation.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/resources.h"
#include "platform/framework/template_layout.h"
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

namespace {

constexpr int kRowsPerWheelStep = 3;
constexpr int kColumnsPerWheelStep = 8;
constexpr int kFewestFieldCells = 8;  // an edit field narrowed to the view keeps this many
constexpr int kFieldMarginCells = 1;  // and a blank at the view's right edge

bool SharesRows(const CellRect& a, const CellRect& b) {
    return a.y < b.y + b.height && b.y < a.y + a.height;
}

CellRect Union(const CellRect& a, const CellRect& b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return CellRect{left, top, right - left, bottom - top};
}

bool Encloses(const CellRect& outer, const CellRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The label that names a control: a left-aligned static text right before it in tab order,
// on its rows.
const CWnd* LabelOf(const CWnd* control) {
    const std::vector<CWnd*>& siblings = control->GetParent()->Children();
    const auto at = std::find(siblings.begin(), siblings.end(), control);
    if (at == siblings.begin() || at == siblings.end()) return nullptr;
    const CWnd* before = *(at - 1);
    const bool label = dynamic_cast<const CStatic*>(before) != nullptr &&
                       (before->GetStyle() & SS_TYPEMASK) == SS_LEFT;
    return label && SharesRows(before->GetCellRect(), control->GetCellRect()) ? before : nullptr;
}

// The group box around a control, which names the group it belongs to.
const CWnd* GroupOf(const CWnd* control) {
    for (const CWnd* sibling : control->GetParent()->Children()) {
        const auto* box = dynamic_cast<const CButton*>(sibling);
        if (box != nullptr && box->ButtonType() == BS_GROUPBOX &&
            Encloses(box->GetCellRect(), control->GetCellRect()))
            return box;
    }
    return nullptr;
}

// Scrolls one direction as little as possible to show [start, start + size); what is larger
// than the view shows as much of itself as it can, from its start.
void ScrollToShow(int start, int size, int viewSize, int* scroll) {
    if (size > viewSize) {
        *scroll = start;
        return;
    }
    if (start < *scroll) *scroll = start;
    if (start + size > *scroll + viewSize) *scroll = start + size - viewSize;
}

}  // namespace

bool CFormView::CreateView(CWnd* frame, UINT id) {
    const ResDialog* dialog = FindDialogResource(m_nIDTemplate);
    if (dialog == nullptr || !CView::CreateView(frame, id)) return false;
    layout_ = LayOutTemplate(*dialog);
    surface_ = std::make_unique<Screen>(layout_.width, layout_.height);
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

// An edit field that would reach past the view's right edge is narrowed to end there: it
// scrolls its text anyway, and so the whole field shows beside its label.
void CFormView::FitFieldsToView() {
    const int viewWidth = GetCellRect().width;
    const std::vector<CWnd*>& children = Children();
    for (size_t k = 0; k < children.size() && k < layout_.cells.size(); ++k) {
        auto* edit = dynamic_cast<CEdit*>(children[k]);
        if (edit == nullptr || !(edit->GetStyle() & ES_AUTOHSCROLL)) continue;
        const CellRect& laid = layout_.cells[k];
        const int room = viewWidth - kFieldMarginCells - laid.x;
        edit->SetWidth(std::min(laid.width, std::max(room, kFewestFieldCells)));
    }
}

// Shows the focused control with its label and its group box where the view has room for
// them, else with its label, else alone (the start of it, when even that is larger).
void CFormView::ScrollToFocus() {
    const CWnd* focus = GetFocus();
    if (focus == nullptr || focus->GetParent() != this) return;
    const CellRect& view = GetCellRect();
    const CellRect alone = focus->GetCellRect();
    const CWnd* label = LabelOf(focus);
    const CellRect named = label != nullptr ? Union(alone, label->GetCellRect()) : alone;
    const CWnd* group = GroupOf(focus);
    const CellRect grouped = group != nullptr ? Union(named, group->GetCellRect()) : named;
    CellRect target = alone;
    for (const CellRect& candidate : {grouped, named}) {
        if (candidate.width <= view.width && candidate.height <= view.height) {
            target = candidate;
            break;
        }
    }
    ScrollToShow(target.x, target.width, view.width, &scrollX_);
    ScrollToShow(target.y, target.height, view.height, &scrollY_);
}

// A form that fits the view in a direction stands at its origin there.
void CFormView::ClampScroll() {
    const CellRect& view = GetCellRect();
    scrollX_ = std::clamp(scrollX_, 0, std::max(0, FormWidth() - view.width));
    scrollY_ = std::clamp(scrollY_, 0, std::max(0, FormHeight() - view.height));
}

void CFormView::Paint(Screen& screen) {
    if (!IsWindowVisible() || !surface_) return;
    const CellRect& view = GetCellRect();
    const bool resized = view.width != followedWidth_ || view.height != followedHeight_;
    if (resized) FitFieldsToView();
    surface_->Clear();
    surface_->SetCursor(0, 0, false);
    for (CWnd* child : Children()) child->Paint(*surface_);
    if (GetFocus() != followedFocus_ || resized) {
        ScrollToFocus();
        followedFocus_ = GetFocus();
        followedWidth_ = view.width;
        followedHeight_ = view.height;
    }
    ClampScroll();
    screen.Blit(*surface_, scrollX_, scrollY_, view.width, view.height, view.x, view.y);
    if (surface_->CursorVisible() && GetFocus() != nullptr && GetFocus()->GetParent() == this) {
        const int x = surface_->CursorX() - scrollX_ + view.x;
        const int y = surface_->CursorY() - scrollY_ + view.y;
        if (view.Contains(x, y)) screen.SetCursor(x, y, true);
    }
}

bool CFormView::OnKey(const KeyEvent& key) {
    CWnd* focus = GetFocus();
    if (focus != nullptr && focus->GetParent() == this && focus->OnKey(key)) {
        followedFocus_ = nullptr;  // the control took the key: it comes back into view
        return true;
    }
    if (HandleNavigationKey(this, key)) {
        InvalidateRect(nullptr);
        return true;
    }
    return false;
}

bool CFormView::OnWheel(int /*x*/, int /*y*/, int steps, bool sideways) {
    if (sideways)
        scrollX_ += steps * kColumnsPerWheelStep;
    else
        scrollY_ += steps * kRowsPerWheelStep;
    ClampScroll();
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
