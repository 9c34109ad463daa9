#pragma once

#include <cstddef>
#include <string>

// The terminal the program runs in: raw keyboard input, the alternate screen and mouse
// reports while the program runs, and the terminal as it was on every way out (exit, a fatal
// signal such as Ctrl+\ or a crash). Ctrl+C, Ctrl+Z and Ctrl+S reach the program as keys.
namespace terminal {

// True when standard input and output are both terminals.
bool IsInteractive();
// Takes over the terminal. False, with the terminal untouched, when it cannot.
bool Open();
// Gives the terminal back as it was. Safe to call twice.
void Close();
// The size in cells.
void GetSize(int* width, int* height);
// Writes bytes to the terminal.
void Write(const std::string& bytes);
// Waits up to timeoutMs (-1: for ever) for input and reads what is there. Returns the
// number of bytes, 0 on timeout or when a signal (a resize) woke it, -1 when input ended.
long Read(char* buffer, size_t size, int timeoutMs);
// True once after the terminal changed size.
bool TakeResize();
// Gives the terminal back and stops the program as the shell's job control does (Ctrl+Z in
// a shell); when the shell resumes it (fg), takes the terminal over again.
void Suspend();

}  // namespace terminal
