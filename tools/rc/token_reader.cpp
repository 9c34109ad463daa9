/*
 * Reads statements from a token stream with one token of lookahead. Peek fills next_ once and Take
 * hands it over, so the Is and Accept helpers can test the next token without consuming it. Values
 * are parsed by recursive descent, from lowest to highest precedence: |, then &, then + and -,
 * then unary - and ~, over numbers, known names and parentheses. Only the first error is kept:
 * later Fail calls still return false but leave error() as it was.
 */
#include "tools/rc/token_reader.h"

#include <strings.h>

#include <climits>
#include <utility>

#include "tools/rc/cp932.h"
#include "tools/rc/known_names.h"

namespace {

// The largest value a 32-bit UINT holds.
constexpr long long kLargestUint = 0xFFFFFFFFLL;

}  // namespace

std::string Describe(const Token& token) {
    switch (token.kind) {
        case TokenKind::kEnd:
            return "end of file";
        case TokenKind::kString:
            return "\"" + token.text + "\"";
        case TokenKind::kNumber:
            return std::to_string(token.number);
        default:
            return "'" + token.text + "'";
    }
}

const Token& TokenReader::Peek() {
    if (!peeked_) {
        // A source fault becomes the reader's error only if no error came first.
        if (!source_->Next(&next_)) {
            if (error_.empty()) error_ = source_->error();
            next_ = Token();  // read as the end, so every statement stops
        }
        peeked_ = true;
    }
    return next_;
}

Token TokenReader::Take() {
    Peek();
    peeked_ = false;
    // Moves next_ out; with peeked_ cleared, the next Peek reads a fresh token and never reuses
    // the moved-from one.
    return std::move(next_);
}

bool TokenReader::IsWord(const char* word) {
    const Token& token = Peek();
    return token.kind == TokenKind::kIdentifier && strcasecmp(token.text.c_str(), word) == 0;
}

bool TokenReader::AcceptWord(const char* word) {
    if (!IsWord(word)) return false;
    Take();
    return true;
}

bool TokenReader::IsPunct(char c) {
    const Token& token = Peek();
    // text[0] is the punctuation token's one character.
    return token.kind == TokenKind::kPunct && token.text[0] == c;
}

bool TokenReader::AcceptPunct(char c) {
    if (!IsPunct(c)) return false;
    Take();
    return true;
}

bool TokenReader::ExpectPunct(char c) {
    if (AcceptPunct(c)) return true;
    return Fail(std::string("expected '") + c + "' before " + Describe(Peek()));
}

bool TokenReader::Fail(const std::string& message) { return Fail(Peek().where, message); }

bool TokenReader::Fail(const Location& where, const std::string& message) {
    // Keeping only the first message means the fault where parsing first stopped is reported, not
    // failures raised later.
    if (error_.empty()) error_ = ErrorAt(where, message);
    return false;
}

bool TokenReader::ParseValue(long long* value) { return ParseOr(value); }

bool TokenReader::ParseInt(int* value) {
    const Location where = Peek().where;
    long long wide = 0;
    if (!ParseValue(&wide)) return false;
    // Out-of-range values are reported at the start of the expression.
    if (wide < INT_MIN || wide > INT_MAX) return Fail(where, "value out of range");
    *value = static_cast<int>(wide);
    return true;
}

bool TokenReader::ParseUint(UINT* value) {
    const Location where = Peek().where;
    long long wide = 0;
    if (!ParseValue(&wide)) return false;
    // Accepts INT_MIN through 0xFFFFFFFF; a negative value converts modulo 2^32, so -1 becomes
    // 0xFFFFFFFF.
    if (wide < INT_MIN || wide > kLargestUint) return Fail(where, "value out of range");
    *value = static_cast<UINT>(wide);  // a negative id such as IDC_STATIC wraps, as in C
    return true;
}

// Terms apply left to right starting from base: NOT clears a term's bits and any other term sets
// them. Example: base 0x10 with "NOT 0x10 | 0x3" gives 0x10 & ~0x10 = 0, then 0 | 3 = 3. Each term
// is an & expression, so | here separates terms instead of ORing inside one.
bool TokenReader::ParseStyle(DWORD base, DWORD* style) {
    DWORD result = base;
    do {
        const bool clear = AcceptWord("NOT");
        long long term = 0;
        if (!ParseAnd(&term)) return false;
        const DWORD bits = static_cast<DWORD>(term);
        result = clear ? result & ~bits : result | bits;
    } while (AcceptPunct('|'));
    *style = result;
    return true;
}

bool TokenReader::ParseOr(long long* value) {
    if (!ParseAnd(value)) return false;
    while (AcceptPunct('|')) {
        long long right = 0;
        if (!ParseAnd(&right)) return false;
        *value |= right;
    }
    return true;
}

bool TokenReader::ParseAnd(long long* value) {
    if (!ParseSum(value)) return false;
    while (AcceptPunct('&')) {
        long long right = 0;
        if (!ParseSum(&right)) return false;
        *value &= right;
    }
    return true;
}

bool TokenReader::ParseSum(long long* value) {
    if (!ParseUnary(value)) return false;
    for (;;) {
        const bool plus = AcceptPunct('+');
        // Left-associative: 10 - 3 - 2 is (10 - 3) - 2 = 5.
        if (!plus && !AcceptPunct('-')) return true;
        long long right = 0;
        if (!ParseUnary(&right)) return false;
        *value = plus ? *value + right : *value - right;
    }
}

bool TokenReader::ParseUnary(long long* value) {
    // Unary operators recurse, so "- - 1" is 1 and "~0" is -1.
    if (AcceptPunct('-')) {
        if (!ParseUnary(value)) return false;
        *value = -*value;
        return true;
    }
    if (AcceptPunct('~')) {
        if (!ParseUnary(value)) return false;
        *value = ~*value;
        return true;
    }
    return ParsePrimary(value);
}

bool TokenReader::ParsePrimary(long long* value) {
    // Parentheses restart at the lowest precedence, so (1 | 2) & 3 gives 3.
    if (AcceptPunct('(')) return ParseOr(value) && ExpectPunct(')');
    const Token& token = Peek();
    if (token.kind == TokenKind::kNumber) {
        *value = Take().number;
        return true;
    }
    if (token.kind == TokenKind::kIdentifier) {
        // An identifier must be a known name; anything else is an error.
        if (!LookUpKnownName(token.text, value)) {
            return Fail("unknown identifier '" + token.text + "'");
        }
        Take();
        return true;
    }
    return Fail("expected a number before " + Describe(token));
}

bool TokenReader::ParseString(std::string* utf8) {
    if (Peek().kind != TokenKind::kString) {
        return Fail("expected a string before " + Describe(Peek()));
    }
    *utf8 = Take().text;
    return true;
}

bool TokenReader::ParseText(std::string* cp932) {
    // Taken before the string is consumed, so a conversion error points at the string.
    const Location where = Peek().where;
    std::string utf8;
    if (!ParseString(&utf8)) return false;
    if (!Utf8ToCp932(utf8, cp932)) {
        return Fail(where, "\"" + utf8 + "\" is not UTF-8 that CP932 can hold");
    }
    return true;
}

bool TokenReader::ParseBlock(const std::function<bool()>& item) {
    const Location opened = Peek().where;
    // BEGIN/END and braces are interchangeable, even mixed, as in BEGIN … }.
    if (!AcceptWord("BEGIN") && !AcceptPunct('{')) {
        return Fail("expected BEGIN before " + Describe(Peek()));
    }
    for (;;) {
        if (AcceptWord("END") || AcceptPunct('}')) return true;
        // An unclosed block is reported at its opening rather than by the item parser.
        if (AtEndOfScript()) {
            return Fail(opened, "BEGIN without a matching END");
        }
        // item must take at least one token or fail; one that returns true without consuming
        // anything would loop here forever.
        if (!item()) return false;
    }
}
