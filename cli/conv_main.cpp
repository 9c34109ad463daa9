// marovane-conv: converts access logs from the command line with the window's own run,
// driving the main frame through its posted messages without drawing it.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/main_frame.h"
#include "cli/options.h"
#include "cli/progress_line.h"
#include "decode/run_settings.h"
#include "platform/framework/message_queue.h"
#include "platform/system/code_page.h"
#include "res/resource.h"
#include "res/version.h"

namespace {

constexpr char kProgram[] = "marovane-conv";
constexpr char kVersion[] = "marovane-conv " MAROVANE_VERSION_TEXT "\n";
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr unsigned kProgressEvery = 1024;  // messages between looks at the clock

// A CP932 text of the run on standard error, in the locale's encoding.
std::string ForTerminal(const std::string& cp932) {
    std::string text;
    return Cp932ToLocale(cp932, &text) ? text : cp932;
}

// Splits a path of this system into the form's folder and name, as CP932 byte strings.
bool SplitIntoSettings(const std::string& log, std::string* error) {
    const size_t slash = log.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : log.substr(0, slash);
    const std::string name = slash == std::string::npos ? log : log.substr(slash + 1);
    std::string cp932Folder;
    std::string cp932Name;
    if (!LocaleToCp932(folder, &cp932Folder) || !LocaleToCp932(name, &cp932Name)) {
        *error = "the name cannot be written in the Japanese code page (CP932)";
        return false;
    }
    if (cp932Folder.size() > kMaxSettingText || cp932Name.size() > kMaxSettingText) {
        *error = "the folder or the name is longer than 260 bytes";
        return false;
    }
    std::strcpy(g_RunSettings.szFolder, cp932Folder.c_str());
    std::strcpy(g_RunSettings.szLogName, cp932Name.c_str());
    return true;
}

void ApplySettings(const ConvOptions& options) {
    g_RunSettings.cOutCode = options.outCode;
    g_RunSettings.cFilter = options.htmlOnly ? kFilterHtmlOnly : 0;
    g_RunSettings.bEucKana = options.eucKana;
}

RunOptions RunOptionsFor(const ConvOptions& options, const std::string& log) {
    RunOptions run;
    run.pauseMs = options.pauseMs;
    run.flushEveryRecord = false;
    run.codeTablePath = options.codeTable;
    run.readStandardInput = log == "-";
    run.outputPath = !options.output.empty() ? options.output : run.readStandardInput ? "-" : "";
    return run;
}

// Runs one conversion to its end, showing progress. True when it succeeded.
bool Convert(CMainFrame& frame, const ConvOptions& options, const std::string& log) {
    std::string error;
    if (log != "-" && !SplitIntoSettings(log, &error)) {
        std::fprintf(stderr, "%s: %s: %s\n", kProgram, log.c_str(), error.c_str());
        return false;
    }
    frame.m_runOptions = RunOptionsFor(options, log);
    ProgressLine progress(!options.quiet && isatty(STDERR_FILENO));
    frame.PostMessage(WM_COMMAND, ID_FILE_CONVERT);
    for (unsigned pumped = 1; PumpMessage(); ++pumped)
        if (pumped % kProgressEvery == 0) progress.Update(frame.GetRunProgress());
    progress.Clear();

    const bool succeeded = frame.GetRunOutcome() == RunOutcome::kSucceeded;
    if (!succeeded || !options.quiet)
        std::fprintf(stderr, "%s: %s: %s (%d records)\n", kProgram, log.c_str(),
                     ForTerminal(frame.GetStatusText()).c_str(), frame.GetRunProgress().records);
    return succeeded;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    ConvOptions options;
    std::string error;
    switch (ParseConvOptions(argc, argv, &options, &error)) {
        case ParseResult::kHelp:
            std::fputs(kConvUsage, stdout);
            return 0;
        case ParseResult::kVersion:
            std::fputs(kVersion, stdout);
            return 0;
        case ParseResult::kUsageError:
            std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", kProgram, error.c_str(), kProgram);
            return kExitUsage;
        case ParseResult::kRun:
            break;
    }
    ApplySettings(options);
    CMainFrame frame;
    if (!frame.CreateWithoutWindow()) {
        std::fprintf(stderr, "%s: cannot create the main frame\n", kProgram);
        return kExitFailed;
    }
    bool allConverted = true;
    for (const std::string& log : options.logs) allConverted &= Convert(frame, options, log);
    return allConverted ? 0 : kExitFailed;
}
