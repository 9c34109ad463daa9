#include "keywords/phrase_normaliser.h"

#include <utf8proc.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "decode/double_escapes.h"
#include "decode/escape.h"
#include "decode/line_decoder.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Stands for an escaped "%" ("%25") while the value is decoded, so that the escapes the decoder
// kept can be told from those it made. A log's text never holds a NUL.
constexpr unsigned char kPercentMark = '\0';
// An escaped DEL ("%7F" or "%7f"), which the decoder would make a character, is read as a
// control escape that it keeps, so that it becomes a space as the others do. Neither is ever
// part of a character.
constexpr char kKeptControlEscape[] = "%01";
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;

// The JIS and CP932 forms of one character, which Shift_JIS and UTF-8 pages send alike.
struct Twin {
    utf8proc_int32_t from;
    utf8proc_int32_t to;
};
constexpr Twin kTwins[] = {
    {0x301C, 0xFF5E}, {0x2016, 0x2225}, {0x2212, 0xFF0D}, {0x00A2, 0xFFE0},
    {0x00A3, 0xFFE1}, {0x00AC, 0xFFE2}, {0x2014, 0x2015},
};

// The utf8proc_custom_func that folds the twins as the text is decomposed.
utf8proc_int32_t FoldTwin(utf8proc_int32_t c, void*) {
    for (const Twin& twin : kTwins)
        if (twin.from == c) return twin.to;
    return c;
}

constexpr auto kForm = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPAT |
                                                      UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD);
constexpr utf8proc_int32_t kFirstNonAscii = 0x80;
constexpr unsigned char kFirstOfThree = 0xE0;  // the first byte of a three-byte UTF-8 character
constexpr unsigned char kFirstOfFour = 0xF0;
constexpr unsigned char kIdeographicSpaceLead = 0xE3;  // U+3000 is E3 80 80
constexpr unsigned char kIdeographicSpaceSecond = 0x80;
// The pieces of text whose forms a thread keeps, at most.
constexpr size_t kMostPieces = size_t{1} << 16;
// The pieces of values between "+"s whose phrases a thread keeps, at most: a search's words are
// a few thousand, and a log whose values are all distinct (product numbers) gains nothing from
// keeping more.
constexpr size_t kMostWords = size_t{1} << 14;

// U+3000, the ideographic space, is the last White_Space character: the kana and kanji after
// it need no look-up.
constexpr utf8proc_int32_t kLastWhiteSpace = 0x3000;

bool IsWhiteSpace(utf8proc_int32_t c) {
    if ((c >= '\t' && c <= '\r') || c == ' ' || c == 0x85) return true;
    if (c < kFirstNonAscii || c > kLastWhiteSpace) return false;
    const utf8proc_category_t category = utf8proc_category(c);
    return category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL ||
           category == UTF8PROC_CATEGORY_ZP;
}

// Where the value's bytes first may not be copied as they stand for the decoder: a NUL, or a
// "%" before a "2" or "7" (an escaped "%" or DEL). Escaped Japanese holds neither, mostly.
const unsigned char* FirstToRewrite(const unsigned char* p, const unsigned char* end) {
#if defined(__SSE2__)
    constexpr std::ptrdiff_t kWidth = 16;
    const __m128i percent = _mm_set1_epi8('%');
    const __m128i two = _mm_set1_epi8('2');
    const __m128i seven = _mm_set1_epi8('7');
    const __m128i nul = _mm_setzero_si128();
    // Each step reads one byte past its sixteen: the byte after a "%".
    for (; end - p > kWidth; p += kWidth) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const __m128i digit = _mm_or_si128(_mm_cmpeq_epi8(next, two), _mm_cmpeq_epi8(next, seven));
        const __m128i found = _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(here, percent), digit),
                                           _mm_cmpeq_epi8(here, nul));
        const int mask = _mm_movemask_epi8(found);
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; p != end; ++p) {
        if (*p == kPercentMark) return p;
        if (*p == '%' && end - p > 1 && (p[1] == '2' || p[1] == '7')) return p;
    }
    return end;
}

// What a plain ASCII value's byte is to its phrase.
enum class PlainByte : unsigned char {
    kKept,   // the same in the phrase
    kUpper,  // A-Z, folded to a-z
    kDigit,  // kept; a phrase of digits alone does not count
    kSpace,  // white space, or a "+", which is one in a value
    kOther,  // read in full: an escape's start, a byte no ASCII, a NUL, or a byte that ends
             // a form value, after which a "+" stays a "+" (never in a parameter's value)
};

constexpr PlainByte ClassOfByte(unsigned char c) {
    if (c == '%' || c == '\\' || c == '\0' || c >= kFirstNonAscii) return PlainByte::kOther;
    if (c == '&' || c == ' ' || c == '"' || c == '\r' || c == '\n') return PlainByte::kOther;
    if (c >= 'A' && c <= 'Z') return PlainByte::kUpper;
    if (c >= '0' && c <= '9') return PlainByte::kDigit;
    if (c == '+' || (c >= '\t' && c <= '\r')) return PlainByte::kSpace;
    return PlainByte::kKept;
}

struct PlainBytes {
    PlainByte of[UCHAR_MAX + 1];
};

constexpr PlainBytes MakePlainBytes() {
    PlainBytes bytes{};
    for (unsigned c = 0; c <= UCHAR_MAX; ++c)
        bytes.of[c] = ClassOfByte(static_cast<unsigned char>(c));
    return bytes;
}

constexpr PlainBytes kPlainBytes = MakePlainBytes();

bool IsDigitsAndSpaces(const std::string& text) {
    for (const char c : text)
        if (c != ' ' && (c < '0' || c > '9')) return false;
    return true;
}

void AppendEscape(unsigned char byte, std::string* text) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    text->push_back('%');
    text->push_back(kDigits[byte >> 4]);
    text->push_back(kDigits[byte & 0xF]);
}

void AppendCodePoint(utf8proc_int32_t c, std::string* text) {
    utf8proc_uint8_t bytes[4];
    const utf8proc_ssize_t n = utf8proc_encode_char(c, bytes);
    text->append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
}

// The length of the UTF-8 character whose first byte is `lead`, in valid UTF-8.
size_t CharacterBytes(unsigned char lead) {
    if (lead < kFirstNonAscii) return 1;
    if (lead < kFirstOfThree) return 2;
    return lead < kFirstOfFour ? 3 : 4;
}

// Whether the character at p (not ASCII, valid UTF-8, before `end`) may be White_Space: none
// lies past U+3000 (E3 80 80), where kana and kanji start.
bool MayBeWhiteSpace(const unsigned char* p, const unsigned char* end) {
    return p[0] < kIdeographicSpaceLead ||
           (p[0] == kIdeographicSpaceLead && end - p > 1 && p[1] == kIdeographicSpaceSecond);
}

// Whether a piece of normalised text holds a White_Space character.
bool HoldsWhiteSpace(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p != end) {
        const size_t n = std::min(CharacterBytes(*p), static_cast<size_t>(end - p));
        utf8proc_int32_t c = -1;
        if (*p < kFirstNonAscii)
            c = *p;
        else if (MayBeWhiteSpace(p, end))
            utf8proc_iterate(p, static_cast<utf8proc_ssize_t>(n), &c);
        if (c >= 0 && IsWhiteSpace(c)) return true;
        p += n;
    }
    return false;
}

// Whether a value's phrase is that of its pieces between "+"s, joined by spaces: each "+" is a
// space, and no escape or character spans one ("+" is never part of either). Not so when a
// byte that ends a form value stands in it (a "+" after it is a "+"), nor under the katakana
// rule, whose state goes on from piece to piece.
bool SplitsAtPluses(std::string_view value, const DecodeContext& context) {
    if (context.eucKana || value.find('+') == std::string_view::npos) return false;
    for (const char closer : {'&', '"', ' ', '\r', '\n'})
        if (value.find(closer) != std::string_view::npos) return false;
    return true;
}

}  // namespace

PhraseNormaliser::PhraseNormaliser(const CodeTable& table, const KeywordSettings& settings)
    : context_(MakeDecodeContext(table, Encoding::kUtf8, settings.eucKana)) {
    context_.readHexEscapes = settings.hexEscapes;
    context_.readUEscapes = settings.uEscapes;
    context_.readJsonEscapes = settings.jsonEscapes;
    context_.readRawBytes = settings.rawBytes;
    undoDoubled_ = settings.doubleDecode;
}

const std::string& PhraseNormaliser::Normalise(std::string_view value) {
    if (!NormalisePlain(value)) {
        if (undoDoubled_) value = UndoDoubled(value);
        if (SplitsAtPluses(value, context_))
            PhraseOfPieces(value);
        else
            ReadWhole(value);
    }
    if (IsDigitsAndSpaces(phrase_)) phrase_.clear();
    return phrase_;
}

// A value's phrase into phrase_, a phrase of digits alone left as it is.
void PhraseNormaliser::PhraseOf(std::string_view value) {
    if (!NormalisePlain(value)) ReadWhole(value);
}

// PhraseOf for a value that is not plain ASCII: decoded and normalised in full.
void PhraseNormaliser::ReadWhole(std::string_view value) {
    Decode(value);
    ReadKeptEscapes();
    escaped_ = false;
    phrase_.clear();
    if (!NormaliseForm()) return;
    // Runs of ASCII white space are squashed on the way; a form with white space of its own
    // ("\u3000", which NFKC makes a space) needs the whole text squashed again.
    if (whiteInForms_)
        SquashWhiteSpace();
    else
        phrase_.swap(normalised_);
}

// The words of a search come back in value after value, joined by "+" in other orders and
// company: the value's phrase is made of the phrases of its pieces, each read once.
void PhraseNormaliser::PhraseOfPieces(std::string_view value) {
    joined_.clear();
    for (size_t start = 0; start <= value.size();) {
        size_t plus = value.find('+', start);
        if (plus == std::string_view::npos) plus = value.size();
        const std::string_view form = FormOfPiece(value.substr(start, plus - start));
        if (!form.empty()) {
            if (!joined_.empty()) joined_.push_back(' ');
            joined_.append(form);
        }
        start = plus + 1;
    }
    phrase_.swap(joined_);
}

// The phrase of a piece of a value, from the pieces seen before when it is one of them.
std::string_view PhraseNormaliser::FormOfPiece(std::string_view piece) {
    if (const int64_t seen = seenWords_.CountOf(piece)) {
        const Form& word = words_[static_cast<size_t>(seen - 1)];
        return std::string_view(wordBytes_).substr(word.offset, word.length);
    }
    PhraseOf(piece);
    // Kept within bounds, as the forms are.
    if (words_.size() >= kMostWords) {
        seenWords_ = CountedStrings();
        words_.clear();
        wordBytes_.clear();
    }
    words_.push_back({wordBytes_.size(), phrase_.size(), false});
    wordBytes_.append(phrase_);
    seenWords_.Add(piece, static_cast<int64_t>(words_.size()));
    return phrase_;
}

// Most values are plain ASCII with no escape: the decoder copies them, NFKC leaves them as they
// are and case folding only lowers A-Z, so the phrase is made here at once. False, with
// phrase_ left to the full reading, for a value that is not so.
bool PhraseNormaliser::NormalisePlain(std::string_view value) {
    phrase_.clear();
    bool space = false;
    for (const char byte : value) {
        const auto c = static_cast<unsigned char>(byte);
        const PlainByte kind = kPlainBytes.of[c];
        if (kind == PlainByte::kOther) return false;
        if (kind == PlainByte::kSpace) {
            space = true;
            continue;
        }
        if (space && !phrase_.empty()) phrase_.push_back(' ');
        space = false;
        phrase_.push_back(kind == PlainByte::kUpper ? static_cast<char>(c - 'A' + 'a') : byte);
    }
    return true;
}

// With -2 a proxy's "%25E3" is read as "%E3", as the converter reads it: undone before the
// value is decoded, so that an escaped "%" left after it stays one.
std::string_view PhraseNormaliser::UndoDoubled(std::string_view value) {
    undone_.resize(value.size());
    const size_t n =
        UndoDoubleEscapes(reinterpret_cast<const unsigned char*>(value.data()), value.size(),
                          reinterpret_cast<unsigned char*>(undone_.data()), context_.readUEscapes);
    return std::string_view(undone_.data(), n);
}

// Decodes the value as the converter decodes a form value: as if "=" stood before it.
void PhraseNormaliser::Decode(std::string_view value) {
    // The value and an "=" before it; an escape made longer is a DEL's, as long as it was.
    // The buffers only grow: sized down and up again for each value, they would be filled with
    // zeros each time.
    if (in_.size() < value.size() + 1) in_.resize(value.size() + 1);
    unsigned char* o = in_.data();
    *o++ = '=';
    const auto* p = reinterpret_cast<const unsigned char*>(value.data());
    const auto* const end = p + value.size();
    const unsigned char* const first = FirstToRewrite(p, end);
    std::memcpy(o, p, static_cast<size_t>(first - p));
    o += first - p;
    p = first;
    while (p != end) {
        const unsigned char c = *p++;
        if (c == kPercentMark) continue;
        if (c == '%' && end - p >= kEscapeBytes - 1) {
            if (p[0] == '2' && p[1] == '5') {
                *o++ = kPercentMark;
                p += kEscapeBytes - 1;
                continue;
            }
            if (p[0] == '7' && (p[1] == 'F' || p[1] == 'f')) {
                o = std::copy(kKeptControlEscape, kKeptControlEscape + kEscapeBytes, o);
                p += kEscapeBytes - 1;
                continue;
            }
        }
        *o++ = c;
    }
    const auto length = static_cast<size_t>(o - in_.data());
    const size_t room = MaxDecodedLength(length, context_);
    if (out_.size() < room) out_.resize(room);
    context_.kanjiSeen = false;
    outLength_ = static_cast<size_t>(DecodeLine(in_.data(), length, out_.data(), &context_));
}

// Browsers send "usb%20cable" as often as "usb+cable": the printable ASCII escapes the decoder
// kept become their characters, the control ones spaces. Skips the "=" put before the value.
void PhraseNormaliser::ReadKeptEscapes() {
    // Never longer than the decoded value: written through a pointer, not byte by byte appended.
    text_.resize(outLength_);
    char* o = text_.data();
    const unsigned char* p = out_.data() + 1;
    const unsigned char* const end = out_.data() + outLength_;
    // Most decoded values hold no escape and no escaped "%": copied at once up to the first.
    const auto* const firstEscape =
        static_cast<const unsigned char*>(std::memchr(p, '%', static_cast<size_t>(end - p)));
    const auto* const firstMark = static_cast<const unsigned char*>(
        std::memchr(p, kPercentMark, static_cast<size_t>(end - p)));
    const unsigned char* const first = std::min(firstEscape != nullptr ? firstEscape : end,
                                                firstMark != nullptr ? firstMark : end);
    std::memcpy(o, p, static_cast<size_t>(first - p));
    o += first - p;
    for (p = first; p != end; ++p) {
        if (*p == kPercentMark) {
            *o++ = '%';
            continue;
        }
        const int byte = EscapeByte(p, end);
        if (byte < 0 || byte > kDelete) {
            *o++ = static_cast<char>(*p);
            continue;
        }
        const bool printable = byte >= kFirstPrintable && byte < kDelete;
        *o++ = printable ? static_cast<char>(byte) : ' ';
        p += kEscapeBytes - 1;
    }
    text_.resize(static_cast<size_t>(o - text_.data()));
}

// Writes bytes that are no UTF-8 as escapes, which are the same bytes an unread escape names,
// so that the text is UTF-8 for the normalisation.
void PhraseNormaliser::EscapeInvalidBytes() {
    std::string valid;
    valid.reserve(text_.size());
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text_.data());
    const auto* const end = p + text_.size();
    while (p != end) {
        utf8proc_int32_t c = 0;
        const utf8proc_ssize_t n = utf8proc_iterate(p, end - p, &c);
        if (n < 0) {
            AppendEscape(*p++, &valid);
            continue;
        }
        valid.append(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
        p += n;
    }
    text_.swap(valid);
}

// The twins folded, then NFKC with case folding, into normalised_; false when utf8proc fails.
// Before an ASCII character the form of the text so far is settled: it is never the second of
// a composition, and starts a new run for reordering. So the text is normalised piece by
// piece, each an ASCII character (folded at once) or a run of others (with the ASCII character
// before it, which may compose with it), and a thread keeps the forms of the runs it has seen:
// the words of a log's searches come back again and again. Runs of ASCII white space are made
// one space on the way, and left out at either end.
bool PhraseNormaliser::NormaliseForm() {
    normalised_.clear();
    whiteInForms_ = false;
    bool space = false;  // ASCII white space since what was last appended
    const char* p = text_.data();
    const char* const end = p + text_.size();
    while (p != end) {
        const auto c = static_cast<unsigned char>(*p);
        // An ASCII white space never composes with what follows it: left out of the pieces.
        if (c < kFirstNonAscii && IsWhiteSpace(c)) {
            space = true;
            ++p;
            continue;
        }
        const bool spaced = space && !normalised_.empty();
        if (spaced) normalised_.push_back(' ');
        space = false;
        const char* q = p + 1;
        while (q != end && static_cast<unsigned char>(*q) >= kFirstNonAscii) ++q;
        if (q == p + 1 && c < kFirstNonAscii) {
            normalised_.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : *p);
            p = q;
            continue;
        }
        const std::string_view piece(p, static_cast<size_t>(q - p));
        const utf8proc_ssize_t n = AppendFormOf(piece);
        if (n == UTF8PROC_ERROR_INVALIDUTF8 && !escaped_) {
            // Bytes that are no UTF-8 become escapes, and the text is read again.
            EscapeInvalidBytes();
            escaped_ = true;
            return NormaliseForm();
        }
        if (n < 0) return false;
        // A piece with no form leaves the space before it to what comes next.
        if (n == 0 && spaced) {
            normalised_.pop_back();
            space = true;
        }
        p = q;
    }
    return true;
}

// Appends the form of a piece of the text, from the pieces seen before when it is one of them:
// its length, or a utf8proc error.
utf8proc_ssize_t PhraseNormaliser::AppendFormOf(std::string_view piece) {
    if (const int64_t seen = seenPieces_.CountOf(piece)) {
        const Form& form = forms_[static_cast<size_t>(seen - 1)];
        normalised_.append(formBytes_, form.offset, form.length);
        whiteInForms_ = whiteInForms_ || form.white;
        return static_cast<utf8proc_ssize_t>(form.length);
    }
    const utf8proc_ssize_t n = Decompose(piece);
    if (n < 0) return n;
    const utf8proc_ssize_t count = utf8proc_normalize_utf32(points_.data(), n, kForm);
    if (count < 0) return count;
    const size_t start = normalised_.size();
    for (utf8proc_ssize_t k = 0; k < count; ++k)
        AppendCodePoint(points_[static_cast<size_t>(k)], &normalised_);
    const size_t length = normalised_.size() - start;
    // Kept within bounds: a log of words never seen twice would otherwise fill memory with them.
    if (forms_.size() >= kMostPieces) {
        seenPieces_ = CountedStrings();
        forms_.clear();
        formBytes_.clear();
    }
    const bool white = HoldsWhiteSpace(std::string_view(normalised_).substr(start));
    whiteInForms_ = whiteInForms_ || white;
    forms_.push_back({formBytes_.size(), length, white});
    formBytes_.append(normalised_, start, length);
    seenPieces_.Add(piece, static_cast<int64_t>(forms_.size()));
    return static_cast<utf8proc_ssize_t>(length);
}

// The code points of a piece, the twins folded, decomposed into points_ (grown to hold them):
// the number of them, or a utf8proc error.
utf8proc_ssize_t PhraseNormaliser::Decompose(std::string_view piece) {
    const auto* text = reinterpret_cast<const utf8proc_uint8_t*>(piece.data());
    const auto length = static_cast<utf8proc_ssize_t>(piece.size());
    if (points_.size() < piece.size()) points_.resize(piece.size());
    utf8proc_ssize_t n = utf8proc_decompose_custom(text, length, points_.data(),
                                                   static_cast<utf8proc_ssize_t>(points_.size()),
                                                   kForm, FoldTwin, nullptr);
    if (n <= static_cast<utf8proc_ssize_t>(points_.size())) return n;
    points_.resize(static_cast<size_t>(n));
    return utf8proc_decompose_custom(text, length, points_.data(), n, kForm, FoldTwin, nullptr);
}

void PhraseNormaliser::SquashWhiteSpace() {
    phrase_.clear();
    bool space = false;
    const auto* p = reinterpret_cast<const unsigned char*>(normalised_.data());
    const auto* const end = p + normalised_.size();
    // The characters since the last white space, appended at once.
    const unsigned char* run = nullptr;
    const auto appendRun = [&](const unsigned char* at) {
        if (run == nullptr) return;
        if (space && !phrase_.empty()) phrase_.push_back(' ');
        space = false;
        phrase_.append(reinterpret_cast<const char*>(run), static_cast<size_t>(at - run));
        run = nullptr;
    };
    while (p != end) {
        const size_t n = std::min(CharacterBytes(*p), static_cast<size_t>(end - p));
        utf8proc_int32_t c = -1;  // known only where it may be white space
        if (*p < kFirstNonAscii)
            c = *p;
        else if (MayBeWhiteSpace(p, end))
            utf8proc_iterate(p, static_cast<utf8proc_ssize_t>(n), &c);
        if (c >= 0 && IsWhiteSpace(c)) {
            appendRun(p);
            space = true;
        } else if (run == nullptr) {
            run = p;
        }
        p += n;
    }
    appendRun(end);
}

std::vector<std::string_view> WordsOf(std::string_view phrase) {
    std::vector<std::string_view> words;
    for (size_t start = 0; start < phrase.size();) {
        size_t space = phrase.find(' ', start);
        if (space == std::string_view::npos) space = phrase.size();
        if (space > start) words.push_back(phrase.substr(start, space - start));
        start = space + 1;
    }
    return words;
}
