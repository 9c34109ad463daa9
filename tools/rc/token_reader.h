#pragma once

#include <functional>
#include <string>

#include "platform/framework/win_types.h"
#include "tools/rc/preprocessor.h"
#include "tools/rc/token.h"

// What every resource statement reads with: one token of look-ahead over the preprocessed
// script, expressions, strings, BEGIN ... END blocks, and the first error met.
class TokenReader {
  public:
    explicit TokenReader(Preprocessor* source) : source_(source) {}

    const Token& Peek();
    Token Take();
    bool AtEndOfScript() { return Peek().kind == TokenKind::kEnd; }
    bool AtBlockBegin() { return IsWord("BEGIN") || IsPunct('{'); }
    // Whether the next token is the keyword (keywords ignore case).
    bool IsWord(const char* word);
    bool AcceptWord(const char* word);
    bool IsPunct(char c);
    bool AcceptPunct(char c);
    bool ExpectPunct(char c);
    bool ExpectComma() { return ExpectPunct(','); }

    // A number expression: numbers, defined and known names, ( ), unary - and ~, + - & |.
    bool ParseValue(long long* value);
    bool ParseInt(int* value);
    bool ParseUint(UINT* value);
    // A style list, "A | B | NOT C", applied in order to `base`: NOT clears the bits.
    bool ParseStyle(DWORD base, DWORD* style);
    // A quoted string as written (UTF-8), or converted to CP932.
    bool ParseString(std::string* utf8);
    bool ParseText(std::string* cp932);
    // BEGIN (or {), then `item` until END (or }).
    bool ParseBlock(const std::function<bool()>& item);

    // Records an error at the token or place and returns false; the first error stays.
    bool Fail(const std::string& message);
    bool Fail(const Location& where, const std::string& message);
    const std::string& error() const { return error_; }
    Preprocessor& source() { return *source_; }

  private:
    bool ParseOr(long long* value);
    bool ParseAnd(long long* value);
    bool ParseSum(long long* value);
    bool ParseUnary(long long* value);
    bool ParsePrimary(long long* value);

    Preprocessor* source_;
    Token next_;
    bool peeked_ = false;
    std::string error_;
};

// How a token reads in an error message: 'BEGIN', "text", end of file.
std::string Describe(const Token& token);
