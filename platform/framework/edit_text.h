#pragma once

#include <cstddef>
#include <string>

// The text of an edit field, its caret and its selection, in CP932 bytes: the caret moves and
// deletes by whole characters (a double-byte character is never split), and the text never
// grows past its limit in bytes. The selection runs from an anchor to the caret; typing,
// Delete and BackSpace replace or remove it, as in a dialog's edit field.
class EditText {
  public:
    const std::string& Text() const { return text_; }
    // Replaces the text (cut at the limit on a character boundary); the caret goes to the end,
    // nothing selected.
    void SetText(const std::string& text);
    size_t Caret() const { return caret_; }
    size_t Limit() const { return limit_; }
    void SetLimit(size_t bytes);

    // Inserts CP932 text at the caret in place of the selection, as many whole characters as
    // fit. True when the text changed.
    bool Insert(const std::string& cp932);
    bool Backspace();
    bool Delete();
    // The caret moves; with `select` the selection grows or shrinks with it, without it the
    // selection goes (Left and Right then stop at its edge).
    void Left(bool select = false);
    void Right(bool select = false);
    void Home(bool select = false) { MoveCaret(0, select); }
    void End(bool select = false) { MoveCaret(text_.size(), select); }
    // Puts the caret on the character that covers the given cell of the text; nothing selected.
    void SetCaretToColumn(int column);
    // Cells from the start of the text to the caret.
    int CaretColumn() const;

    void SelectAll();
    bool HasSelection() const { return anchor_ != caret_; }
    // The selected bytes, [start, end); equal when nothing is selected.
    size_t SelectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    size_t SelectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }

  private:
    size_t CharStartBefore(size_t at) const;
    void MoveCaret(size_t to, bool select);
    bool DeleteSelection();

    std::string text_;
    size_t caret_ = 0;
    size_t anchor_ = 0;  // where the selection began; the caret when nothing is selected
    size_t limit_ = 30000;
};
