#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tools/rc/lexer.h"
#include "tools/rc/token.h"

// The token stream of a resource script after #include, #define and #pragma: directives are
// carried out and defined names are replaced by what they stand for.
class Preprocessor {
  public:
    explicit Preprocessor(std::vector<std::string> includeDirs);

    // Starts on the main file. False, with error() set, when it cannot be read.
    bool Open(const std::string& path);
    // The next token, kEnd at the end of the main file. False, with error() set, on a fault.
    bool Next(Token* token);
    // Finds a file the script names ("name"): beside the file that names it, then in the
    // include directories.
    bool FindFile(const std::string& name, const Location& from, std::string* path) const;

    const std::string& error() const { return error_; }

  private:
    bool Directive(const Token& directive);
    bool Include(const Token& directive);
    bool Define(const Token& directive);
    bool Pragma(const Token& directive);
    bool NextInDirective(Token* token);
    bool ExpectEndOfDirective();
    bool Expand(const std::string& name, const Location& where, int depth);
    bool PushFile(const std::string& path, const Location& from);
    bool Fail(const Location& where, const std::string& message);

    std::vector<std::string> includeDirs_;
    std::vector<std::unique_ptr<Lexer>> files_;  // the #include stack, the main file first
    std::map<std::string, std::vector<Token>> macros_;
    std::set<std::string> onceFiles_;  // files that said #pragma once
    std::deque<Token> expanded_;       // tokens of a replaced name, not yet handed out
    Location lastLocation_;            // where the last file ended, for the kEnd token
    std::string error_;
};
