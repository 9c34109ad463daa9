/*
 * Measures how many terminal cells text takes and turns it into what a terminal is shown. Text is
 * walked one character at a time with utf8proc. A control character counts as the length of its
 * escape. Any other character takes utf8proc's width, raised from one to two when ambiguous
 * characters are wide and the Shift_JIS writer gives it a two-byte pair. Fitting and both forms of
 * Of go through Of(int32_t), so a cut agrees with the measured width.
 */
#include "keywords/display_width.h"

#include <utf8proc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "decode/output_encoding.h"

namespace {

constexpr int32_t kFirstC1 = 0x80;
constexpr int32_t kLastC1 = 0x9F;
constexpr int32_t kDelete = 0x7F;
constexpr int kSjisPairBytes = 2;
constexpr char kAmbiguousWideVariable[] = "MAROVANE_AMBIGUOUS_WIDE";

// The C1 range also catches undecodable bytes 80-9F, since ForEachCharacter passes such a byte as
// its own value.
bool IsControl(int32_t c) { return c < ' ' || c == kDelete || (c >= kFirstC1 && c <= kLastC1); }

std::string Escaped(int32_t c) {
    char text[8];
    std::snprintf(text, sizeof text, c < kFirstC1 ? "\\x%02x" : "\\u%04x",
                  static_cast<unsigned>(c));
    return text;
}

// Calls each(codePoint, bytes) for every character of UTF-8 text; a byte that is no UTF-8
// comes as itself.
template <typename Each>
void ForEachCharacter(std::string_view text, Each&& each) {
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    const auto* const end = p + text.size();
    while (p != end) {
        utf8proc_int32_t c = 0;
        utf8proc_ssize_t n = utf8proc_iterate(p, end - p, &c);
        // utf8proc_iterate returns a negative length for a byte that starts no valid sequence;
        // taking one byte keeps the loop moving. A lone FF arrives as code point 0xFF, one byte
        // long.
        if (n <= 0) {
            c = *p;
            n = 1;
        }
        each(c, std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(n)));
        p += n;
    }
}

}  // namespace

int DisplayWidth::Of(int32_t c) const {
    // A control takes as many cells as its escape has characters, the same text Shown writes: 0x1B
    // takes 4, 0x85 takes 6.
    if (IsControl(c)) return static_cast<int>(Escaped(c).size());
    const int width = utf8proc_charwidth(c);
    // Only one-cell characters past ASCII are reconsidered; zero- and two-cell widths stand as
    // utf8proc gives them.
    if (width != 1 || c < kFirstC1 || !ambiguousWide_) return width;
    unsigned char bytes[4];
    int produced = 0;
    const bool inJis =
        kShiftJisOutput.writeCodePoint(table_, static_cast<unsigned>(c), bytes, &produced) != 0;
    // A character Shift_JIS writes as a two-byte pair is in the JIS table and is drawn in two
    // cells. A one-byte result or an unwritable character stays at one.
    return inJis && produced == kSjisPairBytes ? 2 : 1;
}

int DisplayWidth::Of(std::string_view text) const {
    int cells = 0;
    ForEachCharacter(text, [&](int32_t c, std::string_view) { cells += Of(c); });
    return cells;
}

std::string DisplayWidth::Shown(std::string_view text) {
    std::string shown;
    ForEachCharacter(text, [&](int32_t c, std::string_view bytes) {
        if (IsControl(c))
            shown += Escaped(c);
        else
            shown += bytes;
    });
    return shown;
}

std::string_view DisplayWidth::Fitting(std::string_view text, int cells) const {
    size_t length = 0;
    int used = 0;
    bool full = false;
    // Stops at the first character that would pass `cells`, and takes nothing after it. With cells
    // 2 and "aあb", "a" uses 1, "あ" would make 3, so one byte is returned.
    ForEachCharacter(text, [&](int32_t c, std::string_view bytes) {
        if (full) return;
        used += Of(c);
        if (used > cells) {
            full = true;
            return;
        }
        length += bytes.size();
    });
    return text.substr(0, length);
}

bool AmbiguousWideFromEnvironment() {
    const char* value = std::getenv(kAmbiguousWideVariable);
    // Only the exact value "1" turns this on; unset, empty or any other value leaves it off.
    return value != nullptr && std::strcmp(value, "1") == 0;
}
