#pragma once

#include <optional>
#include <string>

// How a terminal draws the East Asian "ambiguous" characters (box drawing, ■, ○, Greek): one
// cell wide, as most terminals do, or two, as many set up for Japanese do (xterm -cjk_width,
// the GNOME Terminal and iTerm2 settings, most Japanese fonts' defaults).
enum class AmbiguousWidth { kNarrow, kWide };

namespace terminal {

// What MAROVANE_AMBIGUOUS_WIDE says: "1" wide, "0" narrow; nothing when unset or else.
std::optional<AmbiguousWidth> AmbiguousWidthFromEnvironment();

// How the terminal (taken over with Open) draws a box line: MAROVANE_AMBIGUOUS_WIDE when set,
// else the terminal is asked (see ProbeAmbiguousWidth). Keys that came meanwhile are appended
// to typedMeanwhile, for the program's input.
AmbiguousWidth DetectAmbiguousWidth(std::string* typedMeanwhile);

// Writes a box line at the start of the second row, asks where the cursor is, waits up to
// patienceMs for the answer, and erases the line again. A terminal that does not answer in
// time is taken as narrow. Bytes read that are not the answer go to typedMeanwhile.
AmbiguousWidth ProbeAmbiguousWidth(int in, int out, int patienceMs, std::string* typedMeanwhile);

// Takes a cursor position report for the probe's row out of what a terminal sent: true with the
// 1-based column when it is whole there. F3 with modifiers looks alike (ESC [ 1 ; 5 R) but
// always names row 1, so it stays.
bool TakeProbeReport(std::string* bytes, int* column);

}  // namespace terminal
