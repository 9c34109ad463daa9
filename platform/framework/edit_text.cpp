/*
 * Holds the field's bytes with a caret and an anchor offset. Every edit first calls
 * DeleteSelection, so typing, Backspace and Delete each replace a selection before touching single
 * characters. Character boundaries come from Cp932CharLength scanned forward and widths from
 * Cp932Width, so caret offsets land on character starts.
 */
#include "platform/framework/edit_text.h"

#include "platform/system/cp932_chars.h"

void EditText::SetText(const std::string& text) {
    text_.clear();
    // Both are reset before Insert, which would otherwise delete an old selection and insert at a
    // stale caret.
    caret_ = anchor_ = 0;
    Insert(text);
}

void EditText::SetLimit(size_t bytes) { limit_ = bytes; }

bool EditText::Insert(const std::string& cp932) {
    const bool deleted = DeleteSelection();
    size_t taken = 0;
    while (taken < cp932.size()) {
        const size_t length = Cp932CharLength(cp932, taken);
        // Stops before the first character that would push the text past limit_. For example, with
        // limit 10, 8 bytes held and a 1-byte then a 2-byte character to insert, 9 fits and 11
        // does not, so one byte goes in.
        if (text_.size() + (taken + length) > limit_) break;
        taken += length;
    }
    // When nothing fits, the result still reports a selection that was deleted.
    if (taken == 0) return deleted;
    text_.insert(caret_, cp932, 0, taken);
    caret_ += taken;
    anchor_ = caret_;
    return true;
}

// The start of the character that ends at `at`: scanned from the front, since a trail
// byte may look like a lead byte.
size_t EditText::CharStartBefore(size_t at) const {
    size_t start = 0;
    // For example, for a 1-byte, a 2-byte, then a 1-byte character and at 3, pos runs 0, 1, 3, so
    // the start returned is 1.
    for (size_t pos = 0; pos < at;) {
        start = pos;
        pos += Cp932CharLength(text_, pos);
    }
    return start;
}

void EditText::MoveCaret(size_t to, bool select) {
    caret_ = to;
    if (!select) anchor_ = caret_;
}

bool EditText::DeleteSelection() {
    if (!HasSelection()) return false;
    const size_t start = SelectionStart();
    text_.erase(start, SelectionEnd() - start);
    caret_ = anchor_ = start;
    return true;
}

bool EditText::Backspace() {
    if (DeleteSelection()) return true;
    if (caret_ == 0) return false;
    const size_t start = CharStartBefore(caret_);
    text_.erase(start, caret_ - start);
    caret_ = anchor_ = start;
    return true;
}

bool EditText::Delete() {
    if (DeleteSelection()) return true;
    if (caret_ >= text_.size()) return false;
    text_.erase(caret_, Cp932CharLength(text_, caret_));
    return true;
}

void EditText::Left(bool select) {
    if (HasSelection() && !select) return MoveCaret(SelectionStart(), false);
    MoveCaret(caret_ > 0 ? CharStartBefore(caret_) : 0, select);
}

void EditText::Right(bool select) {
    if (HasSelection() && !select) return MoveCaret(SelectionEnd(), false);
    MoveCaret(caret_ < text_.size() ? caret_ + Cp932CharLength(text_, caret_) : caret_, select);
}

void EditText::SetCaretToColumn(int column) {
    size_t pos = 0;
    int cells = 0;
    while (pos < text_.size()) {
        const size_t length = Cp932CharLength(text_, pos);
        const int width = Cp932Width(text_.substr(pos, length));
        // A double-width character straddling the column leaves the caret before it.
        if (cells + width > column) break;
        cells += width;
        pos += length;
    }
    MoveCaret(pos, false);
}

int EditText::CaretColumn() const { return Cp932Width(text_.substr(0, caret_)); }

void EditText::SelectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}
