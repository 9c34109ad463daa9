#pragma once

#include <cstddef>
#include <string>

#include "tools/rc/token.h"

// Splits one file of a resource script into tokens. Newlines matter only inside directives,
// which end at the line end (a backslash before it continues the line).
class Lexer {
  public:
    Lexer(std::string path, std::string text);

    // The next token; false with *error set when the text is malformed.
    bool Next(Token* token, std::string* error);
    // Reads the "name" or <name> of an #include as written: no escapes in a path.
    bool ReadHeaderName(std::string* name, bool* angled, std::string* error);

    const std::string& path() const { return path_; }
    int line() const { return line_; }

  private:
    bool SkipBlanks(std::string* error);
    bool LexDirective(Token* token, std::string* error);
    bool LexNumber(Token* token, std::string* error);
    bool LexString(Token* token, std::string* error);
    void LexIdentifier(Token* token);
    char At(size_t offset) const;
    std::string Error(const std::string& message) const;

    std::string path_;
    std::string text_;
    size_t pos_ = 0;
    int line_ = 1;
    bool lineStart_ = true;  // only blanks so far on this line: a '#' starts a directive
    bool inDirective_ = false;
};
