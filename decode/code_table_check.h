#pragma once

#include <cstddef>

// Checks a code table image before it is used, so that a damaged or foreign file is refused
// instead of silently converting nothing, or writing control bytes into the output. Each of
// the first kCodeTableRecords records must be 12 upper-case hex digits: a Unicode code point
// beyond ASCII (0080 and up) that is not a surrogate nor a character that changes how text is
// shown (ChangesHowTextIsShown), a JIS code whose two bytes lie in 21-7E, and
// a Shift_JIS code with a lead in 81-9F or E0-FC and a trail in 40-7E or 80-FC. What follows the
// last record is not read.
struct CodeTableCheck {
    bool sound;
    int badRecord;  // when not sound: the 1-based number of the first bad (or missing) record
};
CodeTableCheck CheckCodeTable(const unsigned char* image, size_t size);
