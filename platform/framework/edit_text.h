#pragma once

#include <cstddef>
#include <string>

// The text of an edit field and its caret, in CP932 bytes: the caret moves and deletes by
// whole characters (a double-byte character is never split), and the text never grows past
// its limit in bytes.
class EditText {
  public:
    const std::string& Text() const { return text_; }
    // Replaces the text (cut at the limit on a character boundary); the caret goes to the end.
    void SetText(const std::string& text);
    size_t Caret() const { return caret_; }
    size_t Limit() const { return limit_; }
    void SetLimit(size_t bytes);

    // Inserts CP932 text at the caret, as many whole characters as fit. True when any did.
    bool Insert(const std::string& cp932);
    bool Backspace();
    bool Delete();
    void Left();
    void Right();
    void Home() { caret_ = 0; }
    void End() { caret_ = text_.size(); }
    // Puts the caret on the character that covers the given cell of the text.
    void SetCaretToColumn(int column);
    // Cells from the start of the text to the caret.
    int CaretColumn() const;

  private:
    size_t CharStartBefore(size_t at) const;

    std::string text_;
    size_t caret_ = 0;
    size_t limit_ = 30000;
};
