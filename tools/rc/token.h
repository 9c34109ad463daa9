#pragma once

#include <string>

// Where a token stands, for error messages.
struct Location {
    std::string file;
    int line = 0;
};

enum class TokenKind {
    kEnd,             // end of the script
    kIdentifier,      // a keyword, a macro or a known name
    kNumber,          // in `number`
    kString,          // its value, escapes resolved, in `text` (UTF-8)
    kPunct,           // one character in `text`: , | & + - ~ ( ) { }
    kDirective,       // `#name` at the start of a line, the name in `text`
    kEndOfDirective,  // the line end that closes a directive
};

struct Token {
    TokenKind kind = TokenKind::kEnd;
    std::string text;
    long long number = 0;
    Location where;
};

// "file:line: message", the form of every error the compiler reports.
inline std::string ErrorAt(const Location& where, const std::string& message) {
    return where.file + ":" + std::to_string(where.line) + ": " + message;
}
