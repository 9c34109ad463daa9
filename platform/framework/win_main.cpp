/*
 * Runs the program on the terminal. It records the arguments, takes the terminal over, attaches
 * the desktop, then runs InitInstance and the message loop, giving the terminal back on every path
 * after it was opened.
 */
#include "platform/framework/win_main.h"

#include <cstdio>

#include "platform/framework/desktop.h"
#include "platform/framework/win_app.h"
#include "platform/terminal/terminal.h"

int AfxWinMain(CWinApp* app, int argc, char** argv) {
    app->m_argc = argc;
    app->m_argv = argv;
    if (!terminal::Open()) {
        std::fprintf(stderr, "%s: cannot take over the terminal\n", argc > 0 ? argv[0] : "program");
        return 1;
    }
    Desktop::Get().AttachTerminal();
    if (!app->InitInstance()) {
        // A refused start still gets ExitInstance, and the terminal is given back before returning
        // 1.
        app->ExitInstance();
        terminal::Close();
        return 1;
    }
    const int code = app->Run();
    terminal::Close();
    return code;
}
