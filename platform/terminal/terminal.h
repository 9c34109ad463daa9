#pragma once

#include <cstddef>
#include <string>

// The terminal the program runs in: raw keyboard input, the alternate screen, mouse reports
// and Alt keys sent with ESC while the program runs, and the terminal as it was on every way
// out (exit, a fatal signal or a crash). No key makes a signal: Ctrl+C, Ctrl+Z, Ctrl+\ and Ctrl+S
// reach the program as keys.
namespace terminal {

// True when standard input and output are both terminals.
bool IsInteractive();
// Takes over the terminal. False, with the terminal untouched, when it cannot.
bool Open();
// Gives the terminal back as it was. What the terminal sent that the program did not read (the
// release of the click that ended it, even one still on its way) is dropped: the shell gets
// none of it. Safe to call twice.
void Close();
// The size in cells.
void GetSize(int* width, int* height);
// Whether the terminal shows colours: every terminal type does but the plainest (dumb, vt100,
// vt220 and the like, or none named), unless NO_COLOR asks for none.
bool HasColours();
// Writes bytes to the terminal.
void Write(const std::string& bytes);
// Waits up to timeoutMs (-1: for ever) for input and reads what is there. Returns the
// number of bytes, 0 on timeout or when a signal (a resize) woke it, -1 when input ended.
long Read(char* buffer, size_t size, int timeoutMs);
// True once after the terminal changed size.
bool TakeResize();
// Gives the terminal back and stops the program's whole process group, as Ctrl+Z in a shell
// stops the foreground job (a make or a script that started the program stops with it, and
// the shell gets the terminal back); when the shell resumes it (fg), takes the terminal over
// again. Without job control (an orphaned group) nothing stops and the terminal is taken back.
void Suspend();
// Gives the terminal back and ends the program at once with `status`.
[[noreturn]] void QuitAtOnce(int status);

}  // namespace terminal
