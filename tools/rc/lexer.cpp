/*
 * Turns the text of one script file into tokens, one for each call to Next, and counts lines for
 * error locations. Next first skips blanks and comments, then chooses by the first character among
 * the number, string, identifier, directive and punctuation readers. Each reader moves pos_ past
 * what it read. Two flags carry state between calls. lineStart_ lets '#' start a directive only
 * when nothing but blanks came before it on the line. inDirective_ makes a newline significant, so
 * the directive ends with a kEndOfDirective token. ReadHeaderName reads a raw "name" or <name>
 * from the current position without splitting it into tokens.
 */
#include "tools/rc/lexer.h"

#include <cstring>
#include <utility>

namespace {

// These are every one-character token; any other character outside strings, numbers and
// identifiers is an error.
constexpr char kPunctuation[] = ",|&+-~(){}";
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
// A number must fit in 32 unsigned bits; LexNumber fails as soon as its running value goes past
// this.
constexpr long long kLargestNumber = 0xFFFFFFFFLL;
constexpr int kHexBase = 16;
constexpr int kDecimalBase = 10;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentifierStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || IsDigit(c); }

int DigitValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + kDecimalBase;
    if (c >= 'A' && c <= 'F') return c - 'A' + kDecimalBase;
    // Returning 16 ends LexNumber's loop in both bases, since 16 is never below the base.
    return kHexBase;  // not a digit in any base we read
}

// The character a backslash escape stands for, or 0 for one the script may not use.
char Unescape(char c) {
    switch (c) {
        case 'n':
            return '\n';
        case 't':
            return '\t';
        case '\\':
            return '\\';
        case '"':
            return '"';
        default:
            return 0;
    }
}

}  // namespace

Lexer::Lexer(std::string path, std::string text) : path_(std::move(path)), text_(std::move(text)) {
    // A leading UTF-8 byte order mark is skipped. compare also copes with a text shorter than the
    // mark.
    if (text_.compare(0, strlen(kUtf8Bom), kUtf8Bom) == 0) pos_ = strlen(kUtf8Bom);
}

char Lexer::At(size_t offset) const {
    // A read past the end gives '\0', so lookahead such as At(1) or At(2) needs no bounds check.
    return pos_ + offset < text_.size() ? text_[pos_ + offset] : '\0';
}

std::string Lexer::Error(const std::string& message) const {
    return ErrorAt({path_, line_}, message);
}

bool Lexer::Next(Token* token, std::string* error) {
    if (!SkipBlanks(error)) return false;
    token->text.clear();
    token->number = 0;
    token->where = {path_, line_};
    // At the end of text inside a directive, kEndOfDirective is returned once and inDirective_ is
    // cleared, so the next call returns kEnd.
    if (pos_ >= text_.size() || At(0) == '\n') {  // a newline is left here only in a directive
        token->kind = inDirective_ ? TokenKind::kEndOfDirective : TokenKind::kEnd;
        if (At(0) == '\n') {
            // The newline is consumed with the end-of-directive token, and the next line starts
            // fresh for '#'.
            ++pos_;
            ++line_;
            lineStart_ = true;
        }
        inDirective_ = false;
        return true;
    }
    const char c = At(0);
    // Only the first non-blank character of a line can start a directive. Every other token clears
    // lineStart_, so a later '#' on the same line is an unexpected character.
    if (c == '#' && lineStart_) return LexDirective(token, error);
    lineStart_ = false;
    if (IsDigit(c)) return LexNumber(token, error);
    if (c == '"') return LexString(token, error);
    // The L is dropped and the string reads as a narrow one. An identifier that starts with L and
    // has no quote after it falls through.
    if (c == 'L' && At(1) == '"') {  // a wide string reads the same here
        ++pos_;
        return LexString(token, error);
    }
    if (IsIdentifierStart(c)) {
        LexIdentifier(token);
        return true;
    }
    if (strchr(kPunctuation, c) != nullptr) {
        token->kind = TokenKind::kPunct;
        token->text = std::string(1, c);
        ++pos_;
        return true;
    }
    *error = Error(std::string("unexpected character '") + c + "'");
    return false;
}

bool Lexer::SkipBlanks(std::string* error) {
    while (pos_ < text_.size()) {
        const char c = At(0);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++pos_;
        } else if (c == '\n' && !inDirective_) {
            ++pos_;
            ++line_;
            lineStart_ = true;
        } else if (c == '\\' && inDirective_ &&
                   (At(1) == '\n' || (At(1) == '\r' && At(2) == '\n'))) {
            pos_ += At(1) == '\n' ? 2 : 3;
            ++line_;
        } else if (c == '/' && At(1) == '/') {
            while (pos_ < text_.size() && At(0) != '\n') ++pos_;
        } else if (c == '/' && At(1) == '*') {
            const int startLine = line_;
            const size_t close = text_.find("*/", pos_ + 2);
            if (close == std::string::npos) {
                *error = ErrorAt({path_, startLine}, "unterminated comment");
                return false;
            }
            for (; pos_ < close; ++pos_) line_ += At(0) == '\n' ? 1 : 0;
            pos_ = close + 2;
        } else {
            return true;
        }
    }
    return true;
}

bool Lexer::LexDirective(Token* token, std::string* error) {
    // Blanks are allowed between '#' and the name, as in "# include".
    ++pos_;
    while (At(0) == ' ' || At(0) == '\t') ++pos_;
    if (!IsIdentifierStart(At(0))) {
        *error = Error("expected a directive name after '#'");
        return false;
    }
    LexIdentifier(token);
    token->kind = TokenKind::kDirective;
    // From here to the end of the line, a newline is a token, so the directive's arguments end
    // with kEndOfDirective.
    inDirective_ = true;
    lineStart_ = false;
    return true;
}

bool Lexer::LexNumber(Token* token, std::string* error) {
    int base = kDecimalBase;
    // A hex prefix switches the base. "0x" with no digits after it fails below as malformed,
    // because pos_ is still equal to first.
    if (At(0) == '0' && (At(1) == 'x' || At(1) == 'X')) {
        base = kHexBase;
        pos_ += 2;
    }
    const size_t first = pos_;
    long long value = 0;
    for (; DigitValue(At(0)) < base; ++pos_) {
        value = value * base + DigitValue(At(0));
        // The value is checked after each digit, so 0x100000000 fails at its ninth digit before
        // value can overflow.
        if (value > kLargestNumber) {
            *error = Error("number too large");
            return false;
        }
    }
    while (At(0) == 'L' || At(0) == 'l' || At(0) == 'U' || At(0) == 'u') ++pos_;  // C suffixes
    // This fails on no digits at all and on a number running into letters, such as 12ab or 0x1G.
    // Suffixes are skipped first, so 10L passes.
    if (pos_ == first || IsIdentifierChar(At(0))) {
        *error = Error("malformed number");
        return false;
    }
    token->kind = TokenKind::kNumber;
    token->number = value;
    return true;
}

bool Lexer::LexString(Token* token, std::string* error) {
    const int startLine = line_;
    ++pos_;  // the opening quote
    for (;;) {
        const char c = At(0);
        // A string may not span lines, and the error names the line where it opened.
        if (pos_ >= text_.size() || c == '\n') {
            *error = ErrorAt({path_, startLine}, "unterminated string");
            return false;
        }
        // A doubled quote gives one quote: "say ""hi""" holds say "hi".
        if (c == '"' && At(1) == '"') {  // a doubled quote stands for one
            token->text += '"';
            pos_ += 2;
        } else if (c == '"') {
            ++pos_;
            break;
        } else if (c == '\\') {
            // At(1) is '\0' at the end of text, and Unescape rejects it.
            const char unescaped = Unescape(At(1));
            if (unescaped == 0) {
                *error = Error(std::string("unknown escape '\\") + At(1) + "' in a string");
                return false;
            }
            token->text += unescaped;
            pos_ += 2;
        } else {
            token->text += c;
            ++pos_;
        }
    }
    token->kind = TokenKind::kString;
    return true;
}

// Callers have already checked IsIdentifierStart, so at least one character is read.
void Lexer::LexIdentifier(Token* token) {
    const size_t first = pos_;
    while (IsIdentifierChar(At(0))) ++pos_;
    token->kind = TokenKind::kIdentifier;
    token->text = text_.substr(first, pos_ - first);
}

bool Lexer::ReadHeaderName(std::string* name, bool* angled, std::string* error) {
    while (At(0) == ' ' || At(0) == '\t') ++pos_;
    const char open = At(0);
    if (open != '"' && open != '<') {
        *error = Error("expected \"file\" or <file> after #include");
        return false;
    }
    const char close = open == '<' ? '>' : '"';
    // This finds the closing delimiter or a newline, whichever comes first. Finding the newline,
    // or neither, means the name was not closed on this line.
    const size_t end = text_.find_first_of(std::string(1, close) + "\n", pos_ + 1);
    if (end == std::string::npos || text_[end] != close) {
        *error = Error("unterminated file name after #include");
        return false;
    }
    *name = text_.substr(pos_ + 1, end - pos_ - 1);
    *angled = open == '<';
    // Only the name is consumed; the rest of the line is left for the following calls to Next.
    pos_ = end + 1;
    return true;
}
