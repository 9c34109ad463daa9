#include "platform/framework/text_wrap.h"

#include <algorithm>
#include <iterator>

#include "platform/system/cp932_chars.h"

namespace {

// A character as one number: a single byte, or lead byte * 256 + trail byte.
using Code = unsigned;

// Runs of these are words that a line does not break.
enum class Script { kOther, kKatakana, kAsciiWord, kWideAlnum };

struct Range {
    Code first;
    Code last;
};

// Full-width katakana (ァ to ヶ) and the long vowel mark; half-width ｦ to ﾟ.
constexpr Range kKatakana[] = {{0x8340, 0x8396}, {0x815B, 0x815B}, {0xA6, 0xDF}};
// Ａ to Ｚ, ａ to ｚ, ０ to ９.
constexpr Range kWideAlnum[] = {{0x824F, 0x8258}, {0x8260, 0x8279}, {0x8281, 0x829A}};
// What never starts a line: closing punctuation, small kana, the long vowel mark.
constexpr Code kNoLineStart[] = {
    0x8141, 0x8142, 0x8143, 0x8144, 0x8146, 0x8147, 0x8148, 0x8149, 0x815B, 0x816A, 0x816C,
    0x816E, 0x8170, 0x8172, 0x8174, 0x8176, 0x8178, 0x817A, 0x829F, 0x82A1, 0x82A3, 0x82A5,
    0x82A7, 0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x82EC, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348,
    0x8362, 0x8383, 0x8385, 0x8387, 0x838E, 0x8395, 0x8396, 0xA1,   0xA3,   0xA4,   0xA7,
    0xA8,   0xA9,   0xAA,   0xAB,   0xAC,   0xAD,   0xAE,   0xAF,   0xB0,   ')',    ',',
    '.',    ':',    ';',    '!',    '?',    ']',    '}'};
// What never ends a line: opening brackets.
constexpr Code kNoLineEnd[] = {0x8165, 0x8167, 0x8169, 0x816B, 0x816D, 0x816F, 0x8171, 0x8173,
                               0x8175, 0x8177, 0x8179, 0xA2,   '(',    '[',    '{'};

template <size_t N>
bool InRanges(const Range (&ranges)[N], Code code) {
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [code](const Range& r) { return code >= r.first && code <= r.last; });
}

template <size_t N>
bool OneOf(const Code (&codes)[N], Code code) {
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

bool IsAsciiWord(Code code) {
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
           (code >= 'a' && code <= 'z') || code == '_' || code == '.' || code == '-';
}

Script ScriptOf(Code code) {
    if (InRanges(kKatakana, code)) return Script::kKatakana;
    if (InRanges(kWideAlnum, code)) return Script::kWideAlnum;
    if (IsAsciiWord(code)) return Script::kAsciiWord;
    return Script::kOther;
}

struct Char {
    std::string bytes;
    Code code;
    int cells;
};

std::vector<Char> Split(const std::string& text) {
    std::vector<Char> chars;
    for (size_t at = 0; at < text.size();) {
        const size_t length = Cp932CharLength(text, at);
        Code code = 0;
        for (size_t k = 0; k < length; ++k)
            code = code * 256 + static_cast<unsigned char>(text[at + k]);
        const std::string bytes = text.substr(at, length);
        chars.push_back({bytes, code, Cp932Width(bytes)});
        at += length;
    }
    return chars;
}

// Whether a line may end after `before` and the next begin with `after`.
bool MayBreakBetween(const Char& before, const Char& after) {
    const Script script = ScriptOf(before.code);
    if (script != Script::kOther && script == ScriptOf(after.code)) return false;
    return !OneOf(kNoLineStart, after.code) && !OneOf(kNoLineEnd, before.code);
}

std::string Join(const std::vector<Char>& chars, size_t from, size_t to) {
    std::string line;
    for (size_t k = from; k < to; ++k) line += chars[k].bytes;
    return line;
}

}  // namespace

std::vector<std::string> WrapCp932(const std::string& cp932, int width) {
    const std::vector<Char> chars = Split(cp932);
    std::vector<std::string> lines;
    size_t start = 0;
    int used = 0;
    for (size_t k = 0; k < chars.size(); ++k) {
        if (chars[k].bytes == "\n") {
            lines.push_back(Join(chars, start, k));
            start = k + 1;
            used = 0;
            continue;
        }
        while (used + chars[k].cells > width && k > start) {
            // Back to the last place where the line may break; none: break where it is full.
            size_t end = k;
            while (end > start + 1 && !MayBreakBetween(chars[end - 1], chars[end])) --end;
            if (end == start + 1 && !MayBreakBetween(chars[start], chars[end])) end = k;
            lines.push_back(Join(chars, start, end));
            start = end;
            used = 0;
            for (size_t j = start; j < k; ++j) used += chars[j].cells;
        }
        used += chars[k].cells;
    }
    lines.push_back(Join(chars, start, chars.size()));
    return lines;
}

std::vector<std::string> WrapCp932Evenly(const std::string& cp932, int width) {
    std::vector<std::string> lines = WrapCp932(cp932, width);
    for (int narrower = width - 1; narrower > 0 && lines.size() > 1; --narrower) {
        std::vector<std::string> tried = WrapCp932(cp932, narrower);
        if (tried.size() > lines.size()) break;
        lines = std::move(tried);
    }
    return lines;
}
