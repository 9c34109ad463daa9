#pragma once

#include <memory>

#include "platform/framework/template_layout.h"
#include "platform/framework/wnd.h"
#include "platform/terminal/screen.h"

class CDocument;
class CDataExchange;
struct ResDialog;

// A view of a document, in the frame's client area. Commands go to the view first, then to
// its document.
class CView : public CWnd {
  public:
    CDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(CDocument* document) { m_pDocument = document; }
    virtual void OnInitialUpdate() {}
    BOOL OnCmdMsg(UINT id, UINT code, CCmdUI* pCmdUI) override;
    // Creates the view as the frame's client.
    virtual bool CreateView(CWnd* frame, UINT id);

  protected:
    CDocument* m_pDocument = nullptr;
};

// A view that is a form: the controls of a dialog template, with dialog data exchange. When
// the view is smaller than the form, scroll bars show where the form goes on, the form scrolls
// to keep the focused control and its label in view, edit fields end at the page's edge, and
// the wheel (sideways tilted or with Shift), PageUp and PageDown (sideways with Alt) and the
// bars scroll until a key moves or edits the focus; where the form fits, it stands at its
// origin.
class CFormView : public CView {
  public:
    explicit CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}

    bool CreateView(CWnd* frame, UINT id) override;
    void OnInitialUpdate() override;
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    // Lays the parent frame out anew: it fills the terminal, whatever the form's size.
    void ResizeParentToFit(BOOL shrinkOnly = TRUE);
    // The form's size in cells.
    int FormWidth() const { return surface_ ? surface_->Width() : 0; }
    int FormHeight() const { return surface_ ? surface_->Height() : 0; }
    int ScrollX() const { return scrollX_; }
    int ScrollY() const { return scrollY_; }

    void Paint(Screen& screen) override;
    bool OnKey(const KeyEvent& key) override;
    bool OnClick(int x, int y) override;
    bool OnWheel(int x, int y, int steps, bool sideways) override;

  protected:
    virtual void DoDataExchange(CDataExchange* /*pDX*/) {}

    UINT m_nIDTemplate;

  private:
    struct ScrollBars {
        bool down = false;    // at the right edge, for a form taller than the view
        bool across = false;  // on the bottom row, for a form wider than the view
    };
    ScrollBars Bars() const;
    // The part of the view that shows the form: all of it but the scroll bars.
    CellRect PageRect() const;
    void ScrollBy(int columns, int rows);
    void PaintScrollBars(Screen& screen) const;
    bool OnScrollBarClick(int x, int y);
    void FitFieldsToView();
    void ScrollToFocus();
    void ClampScroll();

    TemplateLayout layout_;            // the controls' cells as the template placed them
    std::unique_ptr<Screen> surface_;  // the whole form, drawn before the visible part is shown
    int scrollX_ = 0;
    int scrollY_ = 0;
    // The focus and page size that the scroll position last followed: the form follows the
    // focus when either changes or the focused control takes a key, and otherwise stays where
    // the wheel put it.
    CWnd* followedFocus_ = nullptr;
    int followedWidth_ = 0;
    int followedHeight_ = 0;
};
