#pragma once

class CWinApp;

// The program's start on the terminal: takes the terminal over, runs the application
// object's InitInstance and message loop, and gives the terminal back. Returns the exit code.
int AfxWinMain(CWinApp* app, int argc, char** argv);
