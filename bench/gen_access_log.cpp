// Writes a synthetic Apache/nginx combined-format access log of about SIZE_MB megabytes
// (10^6 bytes) to stdout, the same bytes for the same seed:
//
//   gen_access_log [--escaped PERCENT] SIZE_MB [SEED]
//
// The mix is what a small Japanese site sees: pages and their images, style sheets and
// scripts, search forms whose words arrive escaped as UTF-8, Shift_JIS or EUC-JP (in the
// request and in search-engine referrers), ASCII form values with "+" for spaces, crawlers,
// and the odd worm. It feeds bench/compare_conv.sh.
//
// --escaped makes a log of a site that is read for its search words: about PERCENT of its bytes
// are "%HH" escapes. Whenever the log so far holds fewer, the next line is a search whose words
// come in the request and again in the search engine's referrer, in whichever of the three
// encodings the form and the engine use, as browsers send them. Without it (about 5 %), the log
// is the same as it always was for a seed.
//
// This file is UTF-8: the search words below are converted to Shift_JIS and EUC-JP with iconv
// at start-up.
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/system/code_converter.h"

namespace {

constexpr double kBytesPerMb = 1e6;
// Far beyond any benchmark, and small enough that the byte count fits in 64 bits.
constexpr double kMaxMegabytes = 1e9;
constexpr std::size_t kFlushBytes = std::size_t{1} << 20;
constexpr std::uint64_t kDefaultSeed = 1;
constexpr double kMaxEscapedPercent = 60;       // beyond it every line would have to be a search
constexpr std::time_t kStartTime = 1796083200;  // 2026-12-01 00:00:00, shown as +0900
constexpr int kSecondsPerDay = 86400;
constexpr std::uint64_t kMaxSecondsBetweenLines = 3;
constexpr std::size_t kMaxWordsInQuery = 3;
// Real overflow attempts fill the request line up to the server's limit; 1024 repeats give a
// logged line of about 8 KB, longer than any ordinary record.
constexpr int kWormRepeats = 1024;

// Search words as a visitor types them. 𠮷 and 髙 are outside JIS X 0208, so their words come
// only as UTF-8, the escapes a converter has to leave as they are.
const char* const kSearchWords[] = {
    "東京",     "大阪",         "京都",      "北海道",       "沖縄",     "名古屋",
    "福岡",     "横浜",         "ホテル",    "温泉",         "旅館",     "格安",
    "航空券",   "新幹線",       "時刻表",    "予約",         "天気予報", "地図",
    "観光",     "ラーメン",     "寿司",      "居酒屋",       "レシピ",   "カレー",
    "求人",     "アルバイト",   "中古車",    "不動産",       "賃貸",     "マンション",
    "パソコン", "携帯電話",     "ソフト",    "ダウンロード", "無料",     "壁紙",
    "映画",     "音楽",         "野球",      "サッカー",     "日本語",   "検索",
    "辞書",     "翻訳",         "結婚式",    "花火大会",     "桜",       "紅葉",
    "占い",     "宝くじ",       "表参道",    "能登",         "病院",     "機能",
    "会社概要", "お問い合わせ", "アクセス",  "ポイント",     "iPhone",   "Windows 11",
    "C++",      "Q&A",          "ノート PC", "𠮷野家",       "髙島屋",
};

const char* const kUserAgents[] = {
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/120.0.0.0 Safari/537.36",
    "Mozilla/5.0 (iPhone; CPU iPhone OS 17_1 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like "
    "Gecko) Version/17.1 Mobile/15E148 Safari/604.1",
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
    "Version/17.1 Safari/605.1.15",
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:121.0) Gecko/20100101 Firefox/121.0",
    "Mozilla/5.0 (Linux; Android 14; SO-51D) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/120.0.0.0 Mobile Safari/537.36",
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)",
    "DoCoMo/2.0 P903i(c100;TB;W24H12)",
    "KDDI-SA31 UP.Browser/6.2.0.7.3.129 (GUI) MMP/2.0",
    "SoftBank/1.0/911SH/SHJ001/SN123456789012345 Browser/NetFront/3.5 Profile/MIDP-2.0 "
    "Configuration/CLDC-1.1",
    "Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)",
    "Mozilla/5.0 (compatible; bingbot/2.0; +http://www.bing.com/bingbot.htm)",
    "curl/8.5.0",
    "-",
};

const char* const kClientNetworks[] = {"192.0.2.", "198.51.100.", "203.0.113."};
const char* const kUsers[] = {"taro", "hanako", "admin"};
const char* const kProtocols[] = {"HTTP/1.1", "HTTP/1.1", "HTTP/1.1", "HTTP/2.0", "HTTP/1.0"};
const char* const kSiteHome = "https://www.example.jp";

const char* const kPages[] = {
    "/",
    "/index.html",
    "/about/",
    "/company/profile.html",
    "/company/access.shtml",
    "/news/",
    "/news/2026/1201.html",
    "/products/list.htm",
    "/products/detail.htm?id=",
    "/blog/",
    "/blog/entry-",
    "/recruit/index.shtml",
    "/contact/",
    "/sitemap.html",
};
const char* const kAssets[] = {
    "/images/logo.png",
    "/images/photo/",
    "/img/bg.gif",
    "/img/spacer.gif",
    "/css/style.css?v=20261201",
    "/css/print.css",
    "/js/jquery.min.js",
    "/js/main.js?ver=3.2",
    "/fonts/NotoSansJP-Regular.woff2",
    "/images/banner_",
};
const char* const kMissing[] = {
    "/robots.txt",           "/apple-touch-icon.png", "/wp-login.php",      "/.env",
    "/phpmyadmin/index.php", "/old/index.html",       "/cgi-bin/count.cgi", "/sitemap.xml",
};
const char* const kAsciiForms[] = {
    "/cgi-bin/contact.cgi?name=Taro+Yamada&mail=taro%40example.jp&body=Please+send+a+catalogue.",
    "/cgi-bin/bbs.cgi?mode=view&no=",
    "/shop/cart.cgi?action=add&item=A-1024&qty=2&note=gift+wrap+please",
    "/cgi-bin/enquete.cgi?q1=yes&q2=Very+good&comment=Nice+site%21+Thanks.",
};

const char kCodeRedRequest[] =
    "GET /default.ida?"
    "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"
    "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"
    "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"
    "%u9090%u6858%ucbd3%u7801%u9090%u6858%ucbd3%u7801%u9090%u6858%ucbd3%u7801%u9090%u9090"
    "%u8190%u00c3%u0003%u8b00%u531b%u53ff%u0078%u0000%u00=a HTTP/1.0";

const char kUpperHex[] = "0123456789ABCDEF";
const char kLowerHex[] = "0123456789abcdef";

enum class Encoding { kUtf8, kSjis, kEuc };

// splitmix64: small, fast, and the same sequence on every platform for a given seed, which
// std::uniform_int_distribution does not promise.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A number in [0, n); the modulo bias is far below anything a benchmark input notices.
    std::uint64_t Below(std::uint64_t n) { return Next() % n; }

    bool Percent(std::uint64_t chance) { return Below(100) < chance; }

    template <typename T, std::size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Below(N)];
    }

    const std::string& Pick(const std::vector<std::string>& items) {
        return items[Below(items.size())];
    }

  private:
    std::uint64_t state_;
};

// The search words in each encoding; a word the encoding cannot hold is left out of its list.
struct WordLists {
    std::vector<std::string> utf8;
    std::vector<std::string> sjis;
    std::vector<std::string> euc;

    const std::vector<std::string>& In(Encoding encoding) const {
        switch (encoding) {
            case Encoding::kSjis:
                return sjis;
            case Encoding::kEuc:
                return euc;
            case Encoding::kUtf8:
                break;
        }
        return utf8;
    }
};

bool BuildWordLists(WordLists* words) {
    CodeConverter toSjis("SHIFT_JIS", "UTF-8");
    CodeConverter toEuc("EUC-JP", "UTF-8");
    if (!toSjis.IsOpen() || !toEuc.IsOpen()) return false;
    for (const char* word : kSearchWords) {
        const std::string utf8(word);
        std::string converted;
        words->utf8.push_back(utf8);
        if (toSjis.Convert(utf8, &converted)) words->sjis.push_back(converted);
        if (toEuc.Convert(utf8, &converted)) words->euc.push_back(converted);
    }
    return !words->sjis.empty() && !words->euc.empty();
}

bool IsSjisLead(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsAsciiAlnum(unsigned char byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= 'a' && byte <= 'z');
}

// What a form leaves unescaped besides letters and digits.
bool IsFormSafe(unsigned char byte) {
    return IsAsciiAlnum(byte) || byte == '-' || byte == '.' || byte == '_' || byte == '*';
}

void AppendEscape(std::string& out, unsigned char byte, const char* hex) {
    out += '%';
    out += hex[byte >> 4];
    out += hex[byte & 0x0F];
}

void AppendFormByte(std::string& out, unsigned char byte, const char* hex) {
    if (byte == ' ')
        out += '+';
    else if (IsFormSafe(byte))
        out += static_cast<char>(byte);
    else
        AppendEscape(out, byte, hex);
}

void AppendFormEscaped(std::string& out, const std::string& text, const char* hex) {
    for (char c : text) AppendFormByte(out, static_cast<unsigned char>(c), hex);
}

// Older browsers escaped only the bytes they had to, so a Shift_JIS trail byte that is a
// letter, a digit, '@' or '_' often arrives as itself: ア is %83A, 院 is %89@.
void AppendSjisLiteralTrails(std::string& out, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        AppendFormByte(out, byte, kUpperHex);
        if (!IsSjisLead(byte) || i + 1 == text.size()) continue;
        const auto trail = static_cast<unsigned char>(text[++i]);
        if (IsAsciiAlnum(trail) || trail == '@' || trail == '_')
            out += static_cast<char>(trail);
        else
            AppendEscape(out, trail, kUpperHex);
    }
}

// snprintf per field would cost more than building the rest of the line.
void AppendNumber(std::string& out, std::uint64_t value) {
    char digits[20];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) out += digits[--count];
}

void AppendTwoDigits(std::string& out, std::time_t value) {
    out += static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
}

// Path tables mark with their last character where a number goes.
char LastChar(const char* text) {
    const std::size_t length = std::strlen(text);
    return length == 0 ? '\0' : text[length - 1];
}

class Generator {
  public:
    // escapedShare: the share of the log's bytes to be escapes, 0 for the usual mix.
    Generator(std::uint64_t seed, const WordLists& words, double escapedShare)
        : random_(seed), words_(words), escapedShare_(escapedShare) {}

    void AppendLine(std::string& out);

  private:
    using LineAppender = void (Generator::*)(std::string&);
    struct LineKind {
        std::uint64_t perThousand;
        LineAppender append;
    };
    static constexpr std::uint64_t kPerThousand = 1000;
    static const LineKind kLineKinds[];

    void AdvanceClock() {
        now_ += static_cast<std::time_t>(random_.Below(kMaxSecondsBetweenLines + 1));
        const std::time_t day = now_ / kSecondsPerDay;
        if (day == cachedDay_) return;
        cachedDay_ = day;
        std::tm fields{};
        gmtime_r(&now_, &fields);
        char text[32];
        // %b is the English month name in the C locale, which this program never leaves.
        std::strftime(text, sizeof text, "[%d/%b/%Y:", &fields);
        datePrefix_ = text;
    }

    // "ip ident user [time] "
    void AppendPrefix(std::string& out) {
        out += random_.Pick(kClientNetworks);
        AppendNumber(out, 1 + random_.Below(254));
        out += " - ";
        out += random_.Percent(1) ? random_.Pick(kUsers) : "-";
        out += ' ';
        out += datePrefix_;
        const std::time_t secondOfDay = now_ % kSecondsPerDay;
        AppendTwoDigits(out, secondOfDay / 3600);
        out += ':';
        AppendTwoDigits(out, secondOfDay / 60 % 60);
        out += ':';
        AppendTwoDigits(out, secondOfDay % 60);
        out += " +0900] \"";
    }

    void AppendProtocol(std::string& out) {
        out += ' ';
        out += random_.Pick(kProtocols);
        out += '"';
    }

    // " status bytes "referrer" "agent""; Apache writes "-" for an empty body.
    void AppendSuffix(std::string& out, int status, std::uint64_t maxBytes, bool searchReferrer) {
        out += ' ';
        AppendNumber(out, static_cast<std::uint64_t>(status));
        out += ' ';
        if (status == 304)
            out += '-';
        else
            AppendNumber(out, 100 + random_.Below(maxBytes));
        out += " \"";
        AppendReferrer(out, searchReferrer);
        out += "\" \"";
        out += random_.Pick(kUserAgents);
        out += "\"\n";
    }

    void AppendReferrer(std::string& out, bool fromSearchEngine) {
        if (fromSearchEngine) {
            AppendSearchEngineReferrer(out);
            return;
        }
        if (random_.Percent(35)) {
            out += '-';
            return;
        }
        out += kSiteHome;
        AppendPagePath(out);
    }

    // Google sends UTF-8; Yahoo! JAPAN long sent EUC-JP and says so in ei=; smaller
    // Japanese engines sent Shift_JIS.
    void AppendSearchEngineReferrer(std::string& out) {
        const std::uint64_t kind = random_.Below(100);
        if (kind < 60) {
            out += "https://www.google.co.jp/search?q=";
            AppendQueryWords(out, Encoding::kUtf8);
            out += "&hl=ja&ie=UTF-8&oe=UTF-8";
        } else if (kind < 80) {
            out += "http://search.yahoo.co.jp/search?p=";
            AppendQueryWords(out, Encoding::kEuc);
            out += "&ei=EUC-JP&fr=top_ga1";
        } else if (kind < 90) {
            out += "https://search.yahoo.co.jp/search?p=";
            AppendQueryWords(out, Encoding::kUtf8);
            out += "&ei=UTF-8";
        } else {
            out += "http://search.example.ne.jp/cgi-bin/search.cgi?q=";
            AppendQueryWords(out, Encoding::kSjis);
            out += "&ie=Shift_JIS";
        }
    }

    // One to three words joined by "+", as a form sends a space.
    void AppendQueryWords(std::string& out, Encoding encoding) {
        const std::size_t count = 1 + static_cast<std::size_t>(random_.Below(kMaxWordsInQuery));
        const bool literalTrails = encoding == Encoding::kSjis && random_.Percent(50);
        // Some scripts and crawlers write the hex digits in lower case.
        const char* hex = random_.Percent(5) ? kLowerHex : kUpperHex;
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) out += '+';
            const std::string& word = random_.Pick(words_.In(encoding));
            if (literalTrails)
                AppendSjisLiteralTrails(out, word);
            else
                AppendFormEscaped(out, word, hex);
        }
    }

    void AppendPagePath(std::string& out) {
        const char* page = random_.Pick(kPages);
        out += page;
        const char last = LastChar(page);
        if (last == '=') {
            AppendNumber(out, random_.Below(5000));
        } else if (last == '-') {
            AppendNumber(out, random_.Below(900));
            out += ".html";
        }
    }

    void AppendAssetLine(std::string& out) {
        AppendPrefix(out);
        out += "GET ";
        const char* asset = random_.Pick(kAssets);
        out += asset;
        const char last = LastChar(asset);
        if (last == '/') {
            AppendNumber(out, random_.Below(300));
            out += ".jpg";
        } else if (last == '_') {
            AppendNumber(out, random_.Below(20));
            out += ".webp";
        }
        AppendProtocol(out);
        AppendSuffix(out, random_.Percent(20) ? 304 : 200, 250000, false);
    }

    void AppendPageLine(std::string& out) {
        AppendPrefix(out);
        out += random_.Percent(3) ? "HEAD " : "GET ";
        if (random_.Percent(5)) {
            // A tag page whose name is a Japanese word in the path.
            out += "/tag/";
            AppendFormEscaped(out, random_.Pick(words_.utf8), kUpperHex);
            out += '/';
        } else {
            AppendPagePath(out);
        }
        AppendProtocol(out);
        // Drawn one at a time: the order in which arguments are evaluated differs between
        // compilers, and the log must not.
        const int status = random_.Percent(10) ? 304 : 200;
        const bool searchReferrer = random_.Percent(30);
        AppendSuffix(out, status, 60000, searchReferrer);
    }

    void AppendFaviconLine(std::string& out) {
        AppendPrefix(out);
        out += "GET /favicon.ico";
        AppendProtocol(out);
        AppendSuffix(out, random_.Percent(30) ? 404 : 200, 1150, false);
    }

    void AppendSearchLine(std::string& out) { AppendSearch(out, false); }

    // A search that came from a search engine, its words in the referrer too.
    void AppendReferredSearchLine(std::string& out) { AppendSearch(out, true); }

    // The site's own search forms: a UTF-8 page, a Shift_JIS CGI and an EUC-JP CGI.
    void AppendSearch(std::string& out, bool searchReferrer) {
        AppendPrefix(out);
        out += "GET ";
        const std::uint64_t kind = random_.Below(100);
        if (kind < 50) {
            out += "/search?q=";
            AppendQueryWords(out, Encoding::kUtf8);
            out += "&page=";
            AppendNumber(out, 1 + random_.Below(5));
        } else if (kind < 75) {
            out += "/cgi-bin/search.cgi?keyword=";
            AppendQueryWords(out, Encoding::kSjis);
            out += "&mode=and&category=";
            AppendQueryWords(out, Encoding::kSjis);
        } else {
            out += "/cgi-bin/find.cgi?word=";
            AppendQueryWords(out, Encoding::kEuc);
            out += "&max=20&result=normal&sort=score";
        }
        AppendProtocol(out);
        AppendSuffix(out, 200, 30000, searchReferrer);
    }

    void AppendAsciiFormLine(std::string& out) {
        AppendPrefix(out);
        if (random_.Percent(20)) {
            out += "POST /cgi-bin/bbs.cgi";
        } else {
            out += "GET ";
            const char* form = random_.Pick(kAsciiForms);
            out += form;
            if (LastChar(form) == '=') AppendNumber(out, random_.Below(2000));
        }
        AppendProtocol(out);
        AppendSuffix(out, 200, 8000, false);
    }

    void AppendMissingLine(std::string& out) {
        AppendPrefix(out);
        out += "GET ";
        out += random_.Pick(kMissing);
        AppendProtocol(out);
        AppendSuffix(out, 404, 400, false);
    }

    // Apache logs the bytes of a bad request line as \xNN text.
    void AppendWormLine(std::string& out) {
        AppendPrefix(out);
        const std::uint64_t kind = random_.Below(3);
        int status = 404;
        if (kind == 0) {
            out += "SEARCH /\\x90";
            for (int i = 0; i < kWormRepeats; ++i) out += "\\x02\\xb1";
            out += " HTTP/1.1";
            status = 414;
        } else if (kind == 1) {
            out += "GET /NULL.printer HTTP/1.0";
        } else {
            out += kCodeRedRequest;
        }
        out += '"';
        out += ' ';
        AppendNumber(out, static_cast<std::uint64_t>(status));
        out += " 300 \"-\" \"-\"\n";
    }

    void AppendMixedLine(std::string& out);

    Random random_;
    const WordLists& words_;
    double escapedShare_;
    std::uint64_t escapedBytes_ = 0;
    std::uint64_t writtenBytes_ = 0;
    std::time_t now_ = kStartTime;
    std::time_t cachedDay_ = -1;
    std::string datePrefix_;
};

// Shares of the lines; they add up to kPerThousand.
const Generator::LineKind Generator::kLineKinds[] = {
    {440, &Generator::AppendAssetLine},    {250, &Generator::AppendPageLine},
    {40, &Generator::AppendFaviconLine},   {160, &Generator::AppendSearchLine},
    {50, &Generator::AppendAsciiFormLine}, {58, &Generator::AppendMissingLine},
    {2, &Generator::AppendWormLine},
};

// The bytes of the "%HH" escapes in text.
std::uint64_t EscapedBytes(const char* text, std::size_t length) {
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i + 2 < length; ++i) {
        if (text[i] != '%' || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            continue;
        bytes += 3;
        i += 2;
    }
    return bytes;
}

void Generator::AppendLine(std::string& out) {
    AdvanceClock();
    if (escapedShare_ <= 0) {
        AppendMixedLine(out);
        return;
    }
    const std::size_t start = out.size();
    const bool shortOfEscapes =
        static_cast<double>(escapedBytes_) < escapedShare_ * static_cast<double>(writtenBytes_);
    if (shortOfEscapes)
        AppendReferredSearchLine(out);
    else
        AppendMixedLine(out);
    escapedBytes_ += EscapedBytes(out.data() + start, out.size() - start);
    writtenBytes_ += out.size() - start;
}

void Generator::AppendMixedLine(std::string& out) {
    std::uint64_t pick = random_.Below(kPerThousand);
    for (const LineKind& kind : kLineKinds) {
        if (pick < kind.perThousand) {
            (this->*kind.append)(out);
            return;
        }
        pick -= kind.perThousand;
    }
}

bool ParseSize(const char* text, double* megabytes) {
    char* end = nullptr;
    errno = 0;
    *megabytes = std::strtod(text, &end);
    return errno == 0 && end != text && *end == '\0' && *megabytes > 0 &&
           *megabytes <= kMaxMegabytes;
}

bool ParseEscapedPercent(const char* text, double* percent) {
    char* end = nullptr;
    errno = 0;
    *percent = std::strtod(text, &end);
    return errno == 0 && end != text && *end == '\0' && *percent >= 0 &&
           *percent <= kMaxEscapedPercent;
}

bool ParseSeed(const char* text, std::uint64_t* seed) {
    char* end = nullptr;
    errno = 0;
    *seed = std::strtoull(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && text[0] != '-';
}

bool WriteAll(const std::string& data) {
    return std::fwrite(data.data(), 1, data.size(), stdout) == data.size();
}

int WriteFailed() {
    std::perror("gen_access_log: write");
    return 1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: gen_access_log [--escaped PERCENT] SIZE_MB [SEED]\n"
                 "Writes about SIZE_MB megabytes (10^6 bytes) of access log to stdout;\n"
                 "with --escaped, about PERCENT (0-%.0f) of its bytes are %%HH escapes.\n",
                 kMaxEscapedPercent);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    double escapedPercent = 0;
    if (argc >= 3 && std::strcmp(argv[1], "--escaped") == 0) {
        if (!ParseEscapedPercent(argv[2], &escapedPercent)) return Usage();
        argc -= 2;
        argv += 2;
    }
    if (argc < 2 || argc > 3) return Usage();
    double megabytes = 0;
    std::uint64_t seed = kDefaultSeed;
    if (!ParseSize(argv[1], &megabytes)) return Usage();
    if (argc == 3 && !ParseSeed(argv[2], &seed)) return Usage();

    WordLists words;
    if (!BuildWordLists(&words)) {
        std::fprintf(stderr,
                     "gen_access_log: iconv cannot convert UTF-8 to SHIFT_JIS and EUC-JP\n");
        return 1;
    }

    const auto target = static_cast<std::uint64_t>(megabytes * kBytesPerMb);
    std::uint64_t written = 0;
    Generator generator(seed, words, escapedPercent / 100);
    std::string buffer;
    buffer.reserve(2 * kFlushBytes);
    while (written + buffer.size() < target) {
        generator.AppendLine(buffer);
        if (buffer.size() < kFlushBytes) continue;
        if (!WriteAll(buffer)) return WriteFailed();
        written += buffer.size();
        buffer.clear();
    }
    if (!WriteAll(buffer) || std::fflush(stdout) != 0) return WriteFailed();
    return 0;
}
