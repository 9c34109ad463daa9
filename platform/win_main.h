#pragma once

// The program's start on the terminal: takes the terminal over, runs the application
// object's InitInstance and message loop, and gives the terminal back. Returns the exit code.
int AfxWinMain(int argc, char** argv);
