#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "decode/code_table.h"

// How wide a terminal draws text. Double-width characters take two cells; the East Asian
// ambiguous ones (Greek, Cyrillic, box drawing, "○", "×") take one, or two on a terminal set up
// for Japanese, where a character that JIS X 0208 holds is drawn in two.
class DisplayWidth {
  public:
    DisplayWidth(const CodeTable& table, bool ambiguousWide)
        : table_(table), ambiguousWide_(ambiguousWide) {}

    // The cells of one character as shown (see Shown).
    int Of(int32_t codePoint) const;
    // The cells of UTF-8 text as shown.
    int Of(std::string_view text) const;
    // The text as shown on a terminal: control characters escaped ("\x1b", "\u0085").
    static std::string Shown(std::string_view text);
    // The longest start of `text` (shown) that fits in `cells`.
    std::string_view Fitting(std::string_view text, int cells) const;

  private:
    const CodeTable& table_;
    bool ambiguousWide_;
};

// Whether ambiguous characters take two cells: MAROVANE_AMBIGUOUS_WIDE=1 in the environment
// says so, for a terminal set up for Japanese.
bool AmbiguousWideFromEnvironment();
