#include "platform/framework/edit_text.h"

#include "platform/system/cp932_chars.h"

void EditText::SetText(const std::string& text) {
    text_.clear();
    caret_ = 0;
    Insert(text);
    caret_ = text_.size();
}

void EditText::SetLimit(size_t bytes) { limit_ = bytes; }

bool EditText::Insert(const std::string& cp932) {
    size_t taken = 0;
    while (taken < cp932.size()) {
        const size_t length = Cp932CharLength(cp932, taken);
        if (text_.size() + (taken + length) > limit_) break;
        taken += length;
    }
    if (taken == 0) return false;
    text_.insert(caret_, cp932, 0, taken);
    caret_ += taken;
    return true;
}

// The start of the character that ends at `at`: scanned from the front, since a trail
// byte may look like a lead byte.
size_t EditText::CharStartBefore(size_t at) const {
    size_t start = 0;
    for (size_t pos = 0; pos < at;) {
        start = pos;
        pos += Cp932CharLength(text_, pos);
    }
    return start;
}

bool EditText::Backspace() {
    if (caret_ == 0) return false;
    const size_t start = CharStartBefore(caret_);
    text_.erase(start, caret_ - start);
    caret_ = start;
    return true;
}

bool EditText::Delete() {
    if (caret_ >= text_.size()) return false;
    text_.erase(caret_, Cp932CharLength(text_, caret_));
    return true;
}

void EditText::Left() {
    if (caret_ > 0) caret_ = CharStartBefore(caret_);
}

void EditText::Right() {
    if (caret_ < text_.size()) caret_ += Cp932CharLength(text_, caret_);
}

void EditText::SetCaretToColumn(int column) {
    size_t pos = 0;
    int cells = 0;
    while (pos < text_.size()) {
        const size_t length = Cp932CharLength(text_, pos);
        const int width = Cp932Width(text_.substr(pos, length));
        if (cells + width > column) break;
        cells += width;
        pos += length;
    }
    caret_ = pos;
}

int EditText::CaretColumn() const { return Cp932Width(text_.substr(0, caret_)); }
