#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/edit_text.h"
#include "platform/framework/resources.h"
#include "platform/framework/window_styles.h"
#include "platform/framework/wnd.h"

// The controls of dialog templates, drawn in cells. Texts are CP932.

// The cells of "(*) " or "[x] " before the text of a radio button or check box.
constexpr int kButtonMarkCells = 4;

// Creates the control that a template item describes, as a child of parent at `rect`. The
// caller keeps it (usually the parent, with OwnChild).
std::unique_ptr<CWnd> CreateControl(CWnd* parent, const ResDialogItem& item, const CellRect& rect);

// Whether a change that the program makes to an edit field is told to its parent (EN_CHANGE):
// held while a form is being filled from its data.
enum class ChangeNotice { kSend, kHold };

// A single-line edit field: the text scrolls sideways to keep the caret in view.
class CEdit : public CWnd {
  public:
    bool Create(CWnd* parent, UINT id, DWORD style, const CellRect& rect);
    // Replaces the text, and notifies the parent (EN_CHANGE) unless told to hold it.
    void SetText(const std::string& cp932, ChangeNotice notice = ChangeNotice::kSend);
    const std::string& GetText() const { return edit_.Text(); }
    // Changes the field's width in cells, keeping the caret in view.
    void SetWidth(int width);
    // Limits the text to this many bytes (EM_LIMITTEXT).
    void LimitText(int bytes) { edit_.SetLimit(static_cast<size_t>(bytes)); }
    // Selects the whole text, the caret at its end (what Tab into the field does).
    void SelectAll();
    // The selected bytes of the text, [start, end).
    void GetSel(int* start, int* end) const;

    bool OnKey(const KeyEvent& key) override;
    bool OnClick(int x, int y) override;
    bool WantsFocus() const override { return IsWindowEnabled() != FALSE; }

  protected:
    void OnPaint(Screen& screen) override;

  private:
    void Changed(ChangeNotice notice = ChangeNotice::kSend);
    void KeepCaretInView();
    void PaintSelection(Screen& screen) const;

    EditText edit_;
    int scroll_ = 0;  // cells of the text hidden on the left
};

// Push buttons, check boxes, radio buttons and group boxes (by style).
class CButton : public CWnd {
  public:
    bool Create(CWnd* parent, const char* text, UINT id, DWORD style, const CellRect& rect);
    int GetCheck() const { return checked_ ? 1 : 0; }
    void SetCheck(int check);
    DWORD ButtonType() const { return GetStyle() & BS_TYPEMASK; }
    // Acts as a click: checks, toggles or presses, and notifies the parent (BN_CLICKED).
    void Click();

    bool OnKey(const KeyEvent& key) override;
    bool OnClick(int x, int y) override;
    bool WantsFocus() const override { return ButtonType() != BS_GROUPBOX && IsWindowEnabled(); }

  protected:
    void OnPaint(Screen& screen) override;

  private:
    bool checked_ = false;
};

// Static texts (wrapped within their cells) and icons.
class CStatic : public CWnd {
  public:
    bool Create(CWnd* parent, const char* text, UINT id, DWORD style, const CellRect& rect);

  protected:
    void OnPaint(Screen& screen) override;
};

// The radio buttons of the group that a control belongs to: from the control with WS_GROUP
// that starts it up to the next one, in tab order.
std::vector<CWnd*> RadioGroupOf(CWnd* control);

// The text of a control with its "&" mnemonic marks removed ("&&" is one "&"), and the
// index of the marked character's byte, or -1.
std::string StripMnemonic(const std::string& text, int* markAt = nullptr);
