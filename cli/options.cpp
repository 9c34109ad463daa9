#include "cli/options.h"

#include <getopt.h>

#include "run/run_options.h"

const char kConvUsage[] =
    "Usage: marovane-conv [OPTION]... LOG...\n"
    "Convert web server access logs into readable text: every record is percent-decoded and\n"
    "Japanese text escaped as UTF-8, Shift_JIS or EUC-JP is written in one encoding.\n"
    "Each LOG is converted into LOG.txt beside it; LOG \"-\" reads standard input and writes\n"
    "standard output (zcat access_log.1.gz | marovane-conv - > out.txt).\n"
    "\n"
    "  -s, --sjis            write Shift_JIS (the default)\n"
    "  -e, --euc             write EUC-JP\n"
    "  -w, --utf8            write UTF-8, the choice for reading on Linux (less, grep,\n"
    "                        editors); it also writes UTF-8 characters that JIS X 0208\n"
    "                        lacks, such as emoji\n"
    "      --html-only       keep page requests only (.html, .htm, .shtml, directories and\n"
    "                        favicon.ico); otherwise every record but worm requests is kept\n"
    "      --euc-kana        after an EUC-JP kanji in a record, read escaped 8E A1-DF pairs as\n"
    "                        half-width katakana\n"
    "  -o, --output FILE     write the output of the single LOG to FILE (\"-\": standard output)\n"
    "      --code-table FILE the code table (default: CodeTable.txt in the current directory,\n"
    "                        else the copy installed with the program)\n"
    "      --pause MS        wait MS milliseconds after each record (default 0)\n"
    "  -q, --quiet           report failures only\n"
    "  -h, --help            show this help and exit\n"
    "  -V, --version         show the version and exit\n"
    "\n"
    "Exit status: 0 when every log was converted, 1 when a conversion failed, 2 for bad usage.\n";

namespace {

enum LongOnly { kHtmlOnly = 256, kEucKana, kCodeTable, kPause };

const option kLongOptions[] = {
    {"sjis", no_argument, nullptr, 's'},
    {"euc", no_argument, nullptr, 'e'},
    {"utf8", no_argument, nullptr, 'w'},
    {"html-only", no_argument, nullptr, kHtmlOnly},
    {"euc-kana", no_argument, nullptr, kEucKana},
    {"output", required_argument, nullptr, 'o'},
    {"code-table", required_argument, nullptr, kCodeTable},
    {"pause", required_argument, nullptr, kPause},
    {"quiet", no_argument, nullptr, 'q'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

}  // namespace

ParseResult ParseConvOptions(int argc, char** argv, ConvOptions* options, std::string* error) {
    optind = 1;
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, ":sewo:qhV", kLongOptions, nullptr)) != -1;) {
        switch (c) {
            case 's':
                options->outCode = kOutCodeSjis;
                break;
            case 'e':
                options->outCode = kOutCodeEuc;
                break;
            case 'w':
                options->outCode = kOutCodeUtf8;
                break;
            case kHtmlOnly:
                options->htmlOnly = true;
                break;
            case kEucKana:
                options->eucKana = true;
                break;
            case 'o':
                options->output = optarg;
                break;
            case kCodeTable:
                options->codeTable = optarg;
                break;
            case kPause:
                if (!ParsePauseMs(optarg, &options->pauseMs)) {
                    *error = std::string("--pause wants milliseconds from 0 to 60000, not '") +
                             optarg + "'";
                    return ParseResult::kUsageError;
                }
                break;
            case 'q':
                options->quiet = true;
                break;
            case 'h':
                return ParseResult::kHelp;
            case 'V':
                return ParseResult::kVersion;
            case ':':
                *error = std::string("option '") + argv[optind - 1] + "' needs a value";
                return ParseResult::kUsageError;
            default:
                *error = std::string("unknown option '") + argv[optind - 1] + "'";
                return ParseResult::kUsageError;
        }
    }
    for (int k = optind; k < argc; ++k) options->logs.emplace_back(argv[k]);
    if (options->logs.empty()) {
        *error = "no LOG given";
        return ParseResult::kUsageError;
    }
    if (!options->output.empty() && options->logs.size() > 1) {
        *error = "-o names the output of a single LOG";
        return ParseResult::kUsageError;
    }
    return ParseResult::kRun;
}
