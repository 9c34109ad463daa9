/*
 * Parses marovane-conv's command line into a ConvOptions with getopt_long. Most options set one
 * field of the struct; those that take a value go through small validators that write a message
 * into *error, and the first refusal ends the parse with kUsageError. -h and -V return at once, so
 * the arguments after them go unchecked. The arguments left after the options become the list of
 * logs, and then come the cross checks: -o against more than one log, and the report's options
 * against --keywords and -o. The parse runs on getopt's global state (optind, optarg, optopt,
 * opterr), which it resets on entry, so two parses must not run at once.
 */
#include "cli/options.h"

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/system/usage_error.h"
#include "run/number_option.h"

// The help text, declared extern in the header; ParseConvOptions only returns kHelp and prints
// nothing itself.
const char kConvUsage[] =
    "Usage: marovane-conv [OPTION]... [LOG]...\n"
    "Convert web server access logs into readable text: every record is percent-decoded and\n"
    "Japanese text escaped as UTF-8, Shift_JIS or EUC-JP is written in one encoding.\n"
    "Each LOG is converted into LOG.txt beside it (access.log.2.gz into access.log.2.txt);\n"
    "LOG.txt appears only once the whole log is converted, readable by no one who may not\n"
    "read LOG. A LOG compressed with gzip, xz, bzip2 or zstd is read as it is, and so is\n"
    "a LOG named .lzma (xz's older format).\n"
    "LOG \"-\", or no LOG when standard input is not a terminal, reads standard input and\n"
    "writes standard output (marovane-conv < access.log > out.txt).\n"
    "\n"
    "  -s, --sjis            write Shift_JIS (the default)\n"
    "  -e, --euc             write EUC-JP\n"
    "  -w, --utf8            write UTF-8, the choice for reading on Linux (less, grep,\n"
    "                        editors); it also writes UTF-8 characters that JIS X 0208\n"
    "                        lacks, such as emoji\n"
    "      --html-only       keep page requests only (.html, .htm, .shtml, directories and\n"
    "                        favicon.ico); a request with a query string is dropped too.\n"
    "                        Otherwise every record but worm requests is kept\n"
    "      --euc-kana        after an EUC-JP kanji in a record, read escaped 8E A1-DF pairs as\n"
    "                        half-width katakana\n"
    "  -x, --hex-escapes     also read \\xHH (bytes 80-FF) as %HH: for logs of Apache httpd\n"
    "                        and nginx, which write raw bytes of the request line and headers\n"
    "                        so (words a client sent unescaped, a Japanese User-Agent);\n"
    "                        \\x22, \\\\ and \\\" stay as written\n"
    "  -u, --u-escapes       also read %uXXXX as UTF-16: for logs of sites whose pages sent\n"
    "                        words through JavaScript's escape() (%u30C6%u30B9%u30C8)\n"
    "  -2, --double-decode   read each %25 followed by an escape's digits as %: for logs of\n"
    "                        CloudFront and other proxies, which escape a request's escapes\n"
    "                        once more (%25E6%2597%25A5 is read as %E6%97%A5)\n"
    "  -J, --json-escapes    also read \\uXXXX as UTF-16: for JSON-lines logs of application\n"
    "                        servers and log shippers (\\u691c\\u7d22); \\\\u691c stays as "
    "written\n"
    "  -r, --raw-bytes       read raw bytes 80-FF as UTF-8, EUC-JP or Shift_JIS and write them\n"
    "                        in the output encoding: for logs of IIS and of nginx with\n"
    "                        escape=json; what the output cannot hold is written as %HH\n"
    "  -o, --output FILE     write the output of the single LOG to FILE (\"-\": standard output)\n"
    "      --code-table FILE the code table (default: CodeTable.txt in the current directory,\n"
    "                        else the copy installed with the program)\n"
    "  -j, --jobs N          convert on N threads; a log file is read on one more and the\n"
    "                        output written on another (default: one fewer than the CPUs,\n"
    "                        at least 1); the output is the same for every N\n"
    "      --pause MS        wait MS milliseconds after each record (default 0)\n"
    "  -k, --keywords[=phrases|words]\n"
    "                        convert nothing: print one report of the search words in the\n"
    "                        URL queries of every LOG, most frequent first, each word counted\n"
    "                        once whatever its encoding and width (phrases: each query value\n"
    "                        as one, the default; words: each word of them)\n"
    "      --keyword-names=LIST\n"
    "                        the query parameters that hold search words, separated by\n"
    "                        commas (default: q,p,s,k,kw,wd,word,text,query,keyword,\n"
    "                        keywords,search,searchword,search_query)\n"
    "      --keywords-from=requests|referrers|all\n"
    "                        count the requests' queries (the default: this site's own\n"
    "                        search), the referrers' (searches elsewhere that led here), or\n"
    "                        both\n"
    "      --top N           show the N most frequent (default: 50 on a terminal, else all;\n"
    "                        0 for all)\n"
    "  -f, --force           replace a read-only output, and a symbolic link at LOG.txt (the\n"
    "                        link itself, never the file it points to)\n"
    "  -q, --quiet           report failures only (off a terminal, success is silent anyway)\n"
    "  -h, --help            show this help and exit\n"
    "  -V, --version         show the version and exit\n"
    "\n"
    "The report is a table on a terminal, else a \"count<TAB>phrase\" line for each, in UTF-8\n"
    "unless -s or -e is given.\n"
    "-x, -u, -2, -J and -r are off by default: the output is then byte for byte what\n"
    "marovane writes. Characters that change how a line is shown (bidirectional controls,\n"
    "invisible ones, U+2028, U+FEFF) are never written decoded: their escapes stay.\n"
    "LOG.txt is only ever a regular file reached by its own name, with the log's owner and\n"
    "readers; a LOG that is not a regular file needs -o.\n"
    "Exit status: 0 when every log was converted, 1 when a conversion failed, 2 for bad usage.\n";

namespace {

// These are the codes getopt_long returns for options that have no short letter. They must differ
// from every letter in the short option string, or the switch in ParseConvOptions would confuse
// one option with another.
enum LongOnly {
    kHtmlOnly = kFirstLongOnlyOption,
    kEucKana,
    kCodeTable,
    kPause,
    kKeywordNames,
    kKeywordsFrom,
    kTop
};

// Takes the file name an option was given; an empty one names no file.
bool TakeFileName(const char* option, const char* text, std::string* name, std::string* error) {
    // optarg is never null here, since both options that call this are required_argument, but
    // "--output=" or "-o ''" gives an empty string, and that is refused.
    if (text[0] == '\0') {
        *error = std::string(option) + " wants a file name, not ''";
        return false;
    }
    *name = text;
    return true;
}

// Each entry has a null flag pointer, so getopt_long returns its val, which is a short letter or a
// LongOnly code. The table must end with the all-zero entry.
const option kLongOptions[] = {
    {"sjis", no_argument, nullptr, 's'},
    {"euc", no_argument, nullptr, 'e'},
    {"utf8", no_argument, nullptr, 'w'},
    {"html-only", no_argument, nullptr, kHtmlOnly},
    {"euc-kana", no_argument, nullptr, kEucKana},
    {"hex-escapes", no_argument, nullptr, 'x'},
    {"u-escapes", no_argument, nullptr, 'u'},
    {"double-decode", no_argument, nullptr, '2'},
    {"json-escapes", no_argument, nullptr, 'J'},
    {"raw-bytes", no_argument, nullptr, 'r'},
    {"output", required_argument, nullptr, 'o'},
    {"code-table", required_argument, nullptr, kCodeTable},
    {"pause", required_argument, nullptr, kPause},
    {"jobs", required_argument, nullptr, 'j'},
    {"quiet", no_argument, nullptr, 'q'},
    {"force", no_argument, nullptr, 'f'},
    {"keywords", optional_argument, nullptr, 'k'},
    {"keyword-names", required_argument, nullptr, kKeywordNames},
    {"keywords-from", required_argument, nullptr, kKeywordsFrom},
    {"top", required_argument, nullptr, kTop},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// A null text means --keywords or -k was given with no value, and it selects phrases. getopt_long
// gives an optional argument only when it is attached with "=", so in "--keywords words" the word
// "words" becomes a LOG, not the unit.
bool ParseKeywordUnit(const char* text, KeywordUnit* unit) {
    if (text == nullptr || std::strcmp(text, "phrases") == 0) {
        *unit = KeywordUnit::kPhrases;
        return true;
    }
    if (std::strcmp(text, "words") != 0) return false;
    *unit = KeywordUnit::kWords;
    return true;
}

// Matching is exact and case-sensitive, so "Requests" or "req" is refused.
bool ParseKeywordSource(const char* text, KeywordSource* from) {
    const struct {
        const char* name;
        KeywordSource from;
    } kSources[] = {{"requests", KeywordSource::kRequests},
                    {"referrers", KeywordSource::kReferrers},
                    {"all", KeywordSource::kAll}};
    for (const auto& source : kSources) {
        if (std::strcmp(text, source.name) != 0) continue;
        *from = source.from;
        return true;
    }
    return false;
}

// A comma-separated list of parameter names, none of them empty.
bool ParseKeywordNames(const std::string& text, std::vector<std::string>* names) {
    // The list is cleared first, so names given here replace the defaults in KeywordSettings
    // rather than adding to them.
    names->clear();
    for (size_t start = 0;;) {
        // find returns npos for the last name, and min turns that into text.size(), so the last
        // name is taken just like one that ends at a comma.
        const size_t comma = std::min(text.find(',', start), text.size());
        // An empty name makes this true: an empty text, a leading comma, ",," or a trailing comma.
        // For example, with "q," the second pass starts at 2, which equals the size, so it fails.
        // With "q,kw" the parse pushes "q" (comma at 1), then "kw" (comma at 4, the size) and
        // returns true.
        if (comma == start) return false;
        names->push_back(text.substr(start, comma - start));
        if (comma == text.size()) return true;
        start = comma + 1;
    }
}

bool ParseTop(const char* text, size_t* top) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    // errno catches overflow past unsigned long long (ERANGE). end == text catches an empty value
    // or one with no digits, and *end catches trailing text such as "10x". The leading '-' is
    // refused because strtoull would otherwise accept "-5" and wrap it to a huge count.
    if (errno != 0 || end == text || *end != '\0' || text[0] == '-') return false;
    *top = static_cast<size_t>(value);
    return true;
}

// The report's options: --keywords and those that shape its report.
bool ParseKeywordOption(int c, const char* value, ConvOptions* options, std::string* error) {
    // keywordOption keeps the name of the last report option seen, so that CheckKeywordOptions can
    // name it if --keywords never comes. It is recorded before the value is checked.
    KeywordSettings& settings = options->keywordSettings;
    switch (c) {
        case 'k':
            options->keywords = true;
            if (ParseKeywordUnit(value, &settings.unit)) return true;
            *error = std::string("--keywords wants phrases or words, not '") + value + "'";
            return false;
        case kKeywordNames:
            options->keywordOption = "--keyword-names";
            if (ParseKeywordNames(value, &settings.names)) return true;
            *error =
                std::string("--keyword-names wants names separated by commas, not '") + value + "'";
            return false;
        case kKeywordsFrom:
            options->keywordOption = "--keywords-from";
            if (ParseKeywordSource(value, &settings.from)) return true;
            *error = std::string("--keywords-from wants requests, referrers or all, not '") +
                     value + "'";
            return false;
        case kTop:
            options->keywordOption = "--top";
            // topGiven is kept apart from top because 0 is a valid "all" and cannot mean "not
            // given".
            options->topGiven = true;
            if (ParseTop(value, &options->top)) return true;
            *error = std::string("--top wants a number, 0 for all, not '") + value + "'";
            return false;
    }
    // This is reached only with a code other than the four in the switch, which ParseConvOptions
    // never passes.
    return false;
}

// The report writes standard output only, and its options shape nothing else.
bool CheckKeywordOptions(const ConvOptions& options, std::string* error) {
    // This check runs after the whole command line is parsed, so the order of --top and --keywords
    // does not matter.
    if (!options.keywords && options.keywordOption != nullptr) {
        *error = std::string(options.keywordOption) + " is for --keywords";
        return false;
    }
    if (options.keywords && !options.output.empty()) {
        *error = "--keywords writes its report to standard output, not to -o";
        return false;
    }
    return true;
}

// True when the "=" getopt refused follows the short option `flag` in the same argument
// ("-k=words"): getopt is still inside it, or has just left it when the "=" was its last byte.
bool GaveValueToFlag(int flag, int argc, char** argv) {
    // Codes beyond the range of char cannot be a short flag, and neither can 0 (no option seen
    // yet).
    if (flag <= 0 || flag > CHAR_MAX) return false;
    const char pair[] = {static_cast<char>(flag), '=', '\0'};
    // While getopt is still inside "-k=words", optind points at that argument. Once it has
    // consumed the final "=" of "-k=", optind has moved past it, so the argument is at optind - 1.
    for (const int k : {optind, optind - 1}) {
        if (k <= 0 || k >= argc) continue;
        const char* argument = argv[k];
        // The "-" and not "--" test limits the search to bundles of short options. strstr also
        // finds the pair inside a bundle, such as "-qk=words".
        if (argument[0] == '-' && argument[1] != '-' && std::strstr(argument, pair) != nullptr)
            return true;
    }
    return false;
}

std::string FlagValueError(int flag) {
    if (flag == 'k') return "-k takes no value: use --keywords=phrases or --keywords=words";
    return std::string("-") + static_cast<char>(flag) + " takes no value";
}

}  // namespace

ParseResult ParseConvOptions(int argc, char** argv, ConvOptions* options, std::string* error) {
    // Setting optind to 1 restarts getopt's scan, so a second call parses afresh. opterr = 0 stops
    // getopt from printing its own messages, since every message goes through *error.
    optind = 1;
    opterr = 0;
    // previous holds the code of the last option accepted. "-k=words" reaches the default case as
    // a refused "=", and the option that came before it tells which flag was given the value.
    int previous = 0;  // the option before, for "-k=words"
    // The leading ':' makes getopt return ':' rather than '?' for a missing argument to -o or -j.
    // The 'k' here has no colon, so the short -k never takes a value, unlike --keywords.
    for (int c; (c = getopt_long(argc, argv, ":sewxu2Jro:j:qfhVk", kLongOptions, nullptr)) != -1;) {
        switch (c) {
            case 's':
                // When -s, -e and -w are repeated, the last one wins. encodingChosen records that
                // any of them was given.
                options->records.encoding = Encoding::kShiftJis;
                options->encodingChosen = true;
                break;
            case 'e':
                options->records.encoding = Encoding::kEucJp;
                options->encodingChosen = true;
                break;
            case 'w':
                options->records.encoding = Encoding::kUtf8;
                options->encodingChosen = true;
                break;
            case kHtmlOnly:
                options->records.filter = RecordFilter::kPagesOnly;
                break;
            case kEucKana:
                options->records.eucKana = true;
                break;
            case 'x':
                options->records.hexEscapes = true;
                break;
            case 'u':
                options->records.uEscapes = true;
                break;
            case '2':
                options->records.doubleDecode = true;
                break;
            case 'J':
                options->records.jsonEscapes = true;
                break;
            case 'r':
                options->records.rawBytes = true;
                break;
            case 'o':
                // A repeated -o or --code-table replaces the earlier name.
                if (!TakeFileName("--output", optarg, &options->output, error))
                    return ParseResult::kUsageError;
                break;
            case kCodeTable:
                if (!TakeFileName("--code-table", optarg, &options->codeTable, error))
                    return ParseResult::kUsageError;
                break;
            case kPause:
                if (!ParseNumberOption(kPauseOption, optarg, &options->pauseMs, error))
                    return ParseResult::kUsageError;
                break;
            case 'j':
                if (!ParseNumberOption(kJobsOption, optarg, &options->jobs, error))
                    return ParseResult::kUsageError;
                break;
            case 'q':
                options->quiet = true;
                break;
            case 'f':
                options->force = true;
                break;
            case 'k':
            case kKeywordNames:
            case kKeywordsFrom:
            case kTop:
                // All four share ParseKeywordOption, which also marks that a report option was
                // given, for CheckKeywordOptions.
                if (!ParseKeywordOption(c, optarg, options, error)) return ParseResult::kUsageError;
                break;
            case 'h':
                // The parse stops here, so an invalid option after -h or -V is never reported.
                return ParseResult::kHelp;
            case 'V':
                return ParseResult::kVersion;
            default:
                *error = RefusedOption(c, argv);
                if (optopt == '=' && GaveValueToFlag(previous, argc, argv))
                    *error = FlagValueError(previous);
                return ParseResult::kUsageError;
        }
        // previous is updated only for accepted options, because every refusal returns from inside
        // the switch first.
        previous = c;
    }
    // GNU getopt_long moves options ahead of the other arguments by default, so options may follow
    // a LOG and everything from optind on is a LOG.
    for (int k = optind; k < argc; ++k) options->logs.emplace_back(argv[k]);
    // An -o with no LOG is allowed, for standard input. Only two or more logs against one output
    // are refused.
    if (!options->output.empty() && options->logs.size() > 1) {
        *error = "-o names the output of a single LOG";
        return ParseResult::kUsageError;
    }
    return CheckKeywordOptions(*options, error) ? ParseResult::kRun : ParseResult::kUsageError;
}
