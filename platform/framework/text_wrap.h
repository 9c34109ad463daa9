#pragma once

#include <string>
#include <vector>

// Breaks CP932 text into lines of at most `width` cells, as Japanese is set: a line may break
// between most characters, but not inside a word of katakana, of ASCII letters and digits or
// of full-width letters and digits, not before closing punctuation, a small kana or the long
// vowel mark, and not after an opening bracket. A line with no such place is broken where it
// is full. "\n" always breaks.
std::vector<std::string> WrapCp932(const std::string& cp932, int width);

// As WrapCp932, in as many lines, but as even as the breaks allow (for centred texts): the
// lines of the narrowest width that needs no more of them.
std::vector<std::string> WrapCp932Evenly(const std::string& cp932, int width);
