// marovane: the program's window in the terminal it is run from.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/main_frame.h"
#include "app/marovane_app.h"
#include "platform/framework/win_main.h"
#include "platform/terminal/terminal.h"
#include "res/version.h"

namespace {

constexpr int kExitUsage = 2;

constexpr char kUsage[] =
    "Usage: marovane [--pause MS] [FILE]\n"
    "The log converter's window, drawn in this terminal. Fill in the log's folder and name,\n"
    "pick the output encoding and options, and choose File > Convert and save (Alt+F, C).\n"
    "\n"
    "  --pause MS   wait MS milliseconds after each record (default 200; 0 for no wait)\n"
    "  -h, --help   show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "Keys: Tab/Shift+Tab move between fields, arrows choose the encoding, Space checks boxes,\n"
    "F10 or Alt+letter opens the menus, Esc closes them. Ctrl+\\ quits at once.\n"
    "For batch work without a terminal, use marovane-conv.\n";

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    // Our own options come first; what remains goes to the application's command line.
    int kept = 1;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--help") == 0 || std::strcmp(argv[k], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[k], "--version") == 0) {
            std::puts("marovane " MAROVANE_VERSION_TEXT);
            return 0;
        }
        if (std::strcmp(argv[k], "--pause") == 0) {
            unsigned pauseMs = 0;
            std::string error;
            if (!ParsePauseMs(k + 1 < argc ? argv[k + 1] : nullptr, &pauseMs, &error)) {
                std::fprintf(stderr, "marovane: %s\n", error.c_str());
                return kExitUsage;
            }
            CMainFrame::SetDefaultPause(pauseMs);
            ++k;
            continue;
        }
        argv[kept++] = argv[k];
    }
    if (!terminal::IsInteractive()) {
        std::fprintf(stderr,
                     "marovane: this is a window program and needs a terminal.\n"
                     "For batch work, use marovane-conv (marovane-conv --help).\n");
        return kExitUsage;
    }
    return AfxWinMain(&theApp, kept, argv);
}
