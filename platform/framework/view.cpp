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
constexpr int kFewestFieldCells = 8;    // an edit field narrowed to the view keeps this many
constexpr int kFieldMarginCells = 1;    // and a blank at the view's right edge
constexpr int kFewestCellsForABar = 2;  // a view narrower (or lower) than this shows no bar

// Scroll bars, as a desktop window draws them: an arrow at each end, a trough, and a thumb as
// long and as far along as the page is in the form.
constexpr char kUpArrow[] = "▲";
constexpr char kDownArrow[] = "▼";
constexpr char kLeftArrow[] = "◀";
constexpr char kRightArrow[] = "▶";
constexpr char kTroughGlyph[] = "░";
constexpr char kThumbGlyph[] = "█";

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

// A page's turn keeps one row (or column) of the last page in view.
int PageStep(int extent) { return std::max(1, extent - 1); }

// Where the thumb of a bar with `trough` cells between its arrows stands, and how long it is.
struct Thumb {
    int start;
    int length;
};

Thumb ThumbOf(int trough, int page, int form, int scroll) {
    const int length = std::clamp(trough * page / std::max(form, 1), 1, std::max(trough, 1));
    const int range = std::max(form - page, 1);
    return Thumb{((trough - length) * scroll + range / 2) / range, length};
}

// Draws one bar of `length` cells from (x, y), down or across.
void DrawScrollBar(Screen& screen, int x, int y, bool down, int length, int page, int form,
                   int scroll) {
    const Thumb thumb = ThumbOf(length - 2, page, form, scroll);
    for (int at = 0; at < length; ++at) {
        const char* glyph = at - 1 >= thumb.start && at - 1 < thumb.start + thumb.length
                                ? kThumbGlyph
                                : kTroughGlyph;
        if (at == 0) glyph = down ? kUpArrow : kLeftArrow;
        if (at == length - 1 && length > 1) glyph = down ? kDownArrow : kRightArrow;
        screen.DrawGlyph(down ? x : x + at, down ? y + at : y, glyph);
    }
}

// The parts of a scroll bar, from its start to its end.
enum class BarPart { kBackArrow, kTroughBefore, kThumb, kTroughAfter, kOnArrow };

// The part `at` cells along a bar of `length`.
BarPart BarPartAt(int at, int length, int page, int form, int scroll) {
    if (at == 0) return BarPart::kBackArrow;
    if (at == length - 1) return BarPart::kOnArrow;
    const Thumb thumb = ThumbOf(length - 2, page, form, scroll);
    if (at - 1 < thumb.start) return BarPart::kTroughBefore;
    return at - 1 >= thumb.start + thumb.length ? BarPart::kTroughAfter : BarPart::kThumb;
}

// How far a click on a part scrolls: an arrow a step, the trough a page, the thumb not at all.
int ScrollForClick(BarPart part, int step, int page) {
    switch (part) {
        case BarPart::kBackArrow:
            return -step;
        case BarPart::kTroughBefore:
            return -page;
        case BarPart::kThumb:
            return 0;
        case BarPart::kTroughAfter:
            return page;
        case BarPart::kOnArrow:
            return step;
    }
    return 0;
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

// The frame fills the terminal, as a maximised window does, and never shrinks to the form:
// the form scrolls where it is larger, and stands in the top left corner where it is smaller.
void CFormView::ResizeParentToFit(BOOL /*shrinkOnly*/) {
    if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
}

CFormView::ScrollBars CFormView::Bars() const {
    const CellRect& view = GetCellRect();
    ScrollBars bars;
    // A bar takes a row or a column from the page, which may make the form overflow the other
    // way: the second pass settles that.
    for (int pass = 0; pass < 2; ++pass) {
        bars.across =
            view.height >= kFewestCellsForABar && FormWidth() > view.width - (bars.down ? 1 : 0);
        bars.down =
            view.width >= kFewestCellsForABar && FormHeight() > view.height - (bars.across ? 1 : 0);
    }
    return bars;
}

CellRect CFormView::PageRect() const {
    const ScrollBars bars = Bars();
    CellRect page = GetCellRect();
    page.width -= bars.down ? 1 : 0;
    page.height -= bars.across ? 1 : 0;
    return page;
}

// An edit field that would reach past the page's right edge is narrowed to end there: it
// scrolls its text anyway, and so the whole field shows beside its label.
void CFormView::FitFieldsToView() {
    const int pageWidth = PageRect().width;
    const std::vector<CWnd*>& children = Children();
    for (size_t k = 0; k < children.size() && k < layout_.cells.size(); ++k) {
        auto* edit = dynamic_cast<CEdit*>(children[k]);
        if (edit == nullptr || !(edit->GetStyle() & ES_AUTOHSCROLL)) continue;
        const CellRect& laid = layout_.cells[k];
        const int room = pageWidth - kFieldMarginCells - laid.x;
        edit->SetWidth(std::min(laid.width, std::max(room, kFewestFieldCells)));
    }
}

// Shows the focused control with its label and its group box where the page has room for
// them, else with its label, else alone (the start of it, when even that is larger).
void CFormView::ScrollToFocus() {
    const CWnd* focus = GetFocus();
    if (focus == nullptr || focus->GetParent() != this) return;
    const CellRect page = PageRect();
    const CellRect alone = focus->GetCellRect();
    const CWnd* label = LabelOf(focus);
    const CellRect named = label != nullptr ? Union(alone, label->GetCellRect()) : alone;
    const CWnd* group = GroupOf(focus);
    const CellRect grouped = group != nullptr ? Union(named, group->GetCellRect()) : named;
    CellRect target = alone;
    for (const CellRect& candidate : {grouped, named}) {
        if (candidate.width <= page.width && candidate.height <= page.height) {
            target = candidate;
            break;
        }
    }
    ScrollToShow(target.x, target.width, page.width, &scrollX_);
    ScrollToShow(target.y, target.height, page.height, &scrollY_);
}

// A form that fits the page in a direction stands at its origin there.
void CFormView::ClampScroll() {
    const CellRect page = PageRect();
    scrollX_ = std::clamp(scrollX_, 0, std::max(0, FormWidth() - page.width));
    scrollY_ = std::clamp(scrollY_, 0, std::max(0, FormHeight() - page.height));
}

void CFormView::ScrollBy(int columns, int rows) {
    scrollX_ += columns;
    scrollY_ += rows;
    ClampScroll();
    InvalidateRect(nullptr);
}

void CFormView::PaintScrollBars(Screen& screen) const {
    const ScrollBars bars = Bars();
    const CellRect& view = GetCellRect();
    const CellRect page = PageRect();
    if (bars.down)
        DrawScrollBar(screen, page.x + page.width, page.y, true, page.height, page.height,
                      FormHeight(), scrollY_);
    if (bars.across)
        DrawScrollBar(screen, page.x, page.y + page.height, false, page.width, page.width,
                      FormWidth(), scrollX_);
    if (bars.down && bars.across)
        screen.Fill(view.x + view.width - 1, view.y + view.height - 1, 1, 1);
}

void CFormView::Paint(Screen& screen) {
    if (!IsWindowVisible() || !surface_) return;
    const CellRect page = PageRect();
    const bool resized = page.width != followedWidth_ || page.height != followedHeight_;
    if (resized) FitFieldsToView();
    surface_->Clear();
    surface_->SetCursor(0, 0, false);
    for (CWnd* child : Children()) child->Paint(*surface_);
    if (GetFocus() != followedFocus_ || resized) {
        ScrollToFocus();
        followedFocus_ = GetFocus();
        followedWidth_ = page.width;
        followedHeight_ = page.height;
    }
    ClampScroll();
    screen.Blit(*surface_, scrollX_, scrollY_, page.width, page.height, page.x, page.y);
    PaintScrollBars(screen);
    if (surface_->CursorVisible() && GetFocus() != nullptr && GetFocus()->GetParent() == this) {
        const int x = surface_->CursorX() - scrollX_ + page.x;
        const int y = surface_->CursorY() - scrollY_ + page.y;
        if (page.Contains(x, y)) screen.SetCursor(x, y, true);
    }
}

// PageUp and PageDown turn the form's pages, sideways with Alt (as in spreadsheets), when the
// focused control does not take them.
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
    if (key.key != Key::kPageUp && key.key != Key::kPageDown) return false;
    const CellRect page = PageRect();
    const int direction = key.key == Key::kPageUp ? -1 : 1;
    if (key.alt)
        ScrollBy(direction * PageStep(page.width), 0);
    else
        ScrollBy(0, direction * PageStep(page.height));
    return true;
}

bool CFormView::OnWheel(int /*x*/, int /*y*/, int steps, bool sideways) {
    if (sideways)
        ScrollBy(steps * kColumnsPerWheelStep, 0);
    else
        ScrollBy(0, steps * kRowsPerWheelStep);
    return true;
}

// The arrows step as the wheel does; the trough turns a page.
bool CFormView::OnScrollBarClick(int x, int y) {
    const ScrollBars bars = Bars();
    const CellRect page = PageRect();
    if (bars.down && x == page.x + page.width && y >= page.y && y < page.y + page.height) {
        const BarPart part =
            BarPartAt(y - page.y, page.height, page.height, FormHeight(), scrollY_);
        ScrollBy(0, ScrollForClick(part, kRowsPerWheelStep, PageStep(page.height)));
        return true;
    }
    if (bars.across && y == page.y + page.height && x >= page.x && x < page.x + page.width) {
        const BarPart part = BarPartAt(x - page.x, page.width, page.width, FormWidth(), scrollX_);
        ScrollBy(ScrollForClick(part, kColumnsPerWheelStep, PageStep(page.width)), 0);
        return true;
    }
    return false;
}

bool CFormView::OnClick(int x, int y) {
    if (OnScrollBarClick(x, y)) return true;
    const CellRect page = PageRect();
    if (!page.Contains(x, y)) return false;
    const int formX = x - page.x + scrollX_;
    const int formY = y - page.y + scrollY_;
    for (CWnd* child : Children())
        if (child->IsWindowVisible() && child->GetCellRect().Contains(formX, formY) &&
            child->OnClick(formX, formY))
            return true;
    return false;
}
