// marovane: the program's window in the terminal it is run from.
#include <getopt.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/marovane_app.h"
#include "platform/framework/win_main.h"
#include "platform/system/usage_error.h"
#include "platform/terminal/terminal.h"
#include "res/license.h"
#include "res/version.h"
#include "run/number_option.h"

namespace {

// Prefixes usage errors and the version line.
constexpr char kProgram[] = "marovane";

constexpr char kUsage[] =
    "Usage: marovane [--pause MS] [FILE]\n"
    "The log converter's window, drawn in this terminal. Fill in the log's folder and name,\n"
    "pick the output encoding and options, and choose File > Convert and save (Alt+F, C).\n"
    "FILE, when given, is opened as the document, as with Ctrl+O; it does not change what is\n"
    "converted.\n"
    "\n"
    "  --pause MS     wait MS milliseconds after each record (default 200; 0 for no wait)\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "Keys: Tab/Shift+Tab move between fields, arrows choose the encoding, Space checks boxes,\n"
    "PageUp/PageDown scroll a form larger than the terminal (sideways with Alt), F10 or\n"
    "Alt+letter opens the menus, Esc closes them. Ctrl+L redraws the screen, Ctrl+\\ quits\n"
    "at once.\n"
    "Exit status: 0 when the window was closed, 1 when FILE could not be opened or the\n"
    "terminal could not be used, 2 for bad usage or without a terminal.\n"
    "For batch work without a terminal, use marovane-conv.\n";

// The only option without a short letter; getopt_long returns kPause for it.
enum LongOnly { kPause = kFirstLongOnlyOption };

const option kOptions[] = {
    {"pause", required_argument, nullptr, kPause},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

}  // namespace

int main(int argc, char** argv) {
    // Adopts the environment's locale instead of the default C locale.
    std::setlocale(LC_ALL, "");
    // getopt prints nothing itself; the leading ':' makes a missing argument return ':' rather
    // than '?', and both reach the default case, where RefusedOption builds the message.
    opterr = 0;
    // Options act in order: "marovane -h --pause x" prints help and exits 0, while "marovane
    // --pause x -h" fails on the pause first.
    for (int c; (c = getopt_long(argc, argv, ":hV", kOptions, nullptr)) != -1;) {
        switch (c) {
            case 'h':
                std::fputs(kUsage, stdout);
                return 0;
            case 'V':
                std::printf("%s %s\n%s", kProgram, MAROVANE_VERSION_TEXT, kLicenseNotice);
                return 0;
            case kPause: {
                std::string error;
                // The value goes into the global theApp, which InitInstance later passes to the
                // main frame.
                if (!ParseNumberOption(kPauseOption, optarg, &theApp.m_nPauseMs, &error))
                    return UsageError(kProgram, error);
                break;
            }
            default:
                return UsageError(kProgram, RefusedOption(c, argv));
        }
    }
    // For "marovane a b", optind points at "a", so argv[optind + 1] names "b" as the extra one.
    if (argc - optind > 1)
        return UsageError(
            kProgram, std::string("one FILE at most: '") + argv[optind + 1] + "' is one too many");
    // Checked only after the options, so --help, --version and usage errors work without a
    // terminal.
    if (!terminal::IsInteractive()) {
        std::fprintf(stderr,
                     "%s: this is a window program and needs a terminal.\n"
                     "For batch work, use marovane-conv (marovane-conv --help).\n",
                     kProgram);
        return kExitUsage;
    }
    // The application's command line holds the file alone, after "--": a name that starts
    // with "-" is a file too.
    char endOfOptions[] = "--";
    // The array is writable because argv holds char*; when no FILE is given, argc 1 leaves "--"
    // and the null unread.
    char* appArgv[] = {argv[0], endOfOptions, optind < argc ? argv[optind] : nullptr, nullptr};
    // The application's own result becomes the exit status.
    return AfxWinMain(&theApp, optind < argc ? 3 : 1, appArgv);
}
