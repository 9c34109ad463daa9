#include "tools/rc/preprocessor.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace {

namespace fs = std::filesystem;

// Compared with the whole stack size, the main file included.
constexpr size_t kMaxIncludeDepth = 32;
// Nesting deeper than this is reported as a name defined by itself, directly or through other
// names.
constexpr int kMaxExpansionDepth = 64;
constexpr long long kUtf8CodePage = 65001;

bool ReadFile(const std::string& path, std::string* text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    // Binary mode keeps the bytes unchanged; a read that fails partway leaves bad() set.
    text->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

bool IsRegularFile(const fs::path& path) {
    // The error_code overload makes a filesystem error count as "not a file" instead of throwing.
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

// One spelling per file, so that #pragma once knows a file however it was reached.
std::string CanonicalName(const std::string& path) {
    std::error_code failed;
    // weakly_canonical allows trailing parts that do not exist; on error the path is used as
    // given.
    const fs::path canonical = fs::weakly_canonical(path, failed);
    return failed ? path : canonical.string();
}

}  // namespace

Preprocessor::Preprocessor(std::vector<std::string> includeDirs)
    : includeDirs_(std::move(includeDirs)) {}

bool Preprocessor::Open(const std::string& path) {
    std::string text;
    if (!ReadFile(path, &text)) {
        error_ = "marovane-rc: cannot read " + path;
        return false;
    }
    // The main file sits at the bottom of the stack.
    files_.push_back(std::make_unique<Lexer>(path, std::move(text)));
    return true;
}

bool Preprocessor::Fail(const Location& where, const std::string& message) {
    error_ = ErrorAt(where, message);
    return false;
}

bool Preprocessor::Next(Token* token) {
    for (;;) {
        if (!expanded_.empty()) {
            *token = std::move(expanded_.front());
            expanded_.pop_front();
            return true;
        }
        // Once every file is popped, each call returns a kEnd token placed where the last file
        // ended, so repeated calls keep getting the end.
        if (files_.empty()) {
            *token = Token();
            token->where = lastLocation_;
            return true;
        }
        if (!files_.back()->Next(token, &error_)) return false;
        if (token->kind == TokenKind::kEnd) {
            lastLocation_ = token->where;
            // An included file's kEnd is not returned: the loop goes on in the includer.
            files_.pop_back();
        } else if (token->kind == TokenKind::kDirective) {
            if (!Directive(*token)) return false;
        } else if (token->kind == TokenKind::kIdentifier && macros_.count(token->text) != 0) {
            if (!Expand(token->text, token->where, 0)) return false;
        } else {
            return true;
        }
    }
}

// Appends the body to expanded_ in order, expanding nested names in place. Example: with #define A
// B and #define B 3, A reaches B at depth 1, which queues the single token 3.
bool Preprocessor::Expand(const std::string& name, const Location& where, int depth) {
    if (depth > kMaxExpansionDepth) return Fail(where, "'" + name + "' is defined by itself");
    // The loop variable is a copy, so relocating it leaves the stored body untouched.
    for (Token token : macros_[name]) {
        token.where = where;  // errors point at the use, not the #define
        if (token.kind == TokenKind::kIdentifier && macros_.count(token.text) != 0) {
            if (!Expand(token.text, where, depth + 1)) return false;
        } else {
            expanded_.push_back(std::move(token));
        }
    }
    return true;
}

bool Preprocessor::Directive(const Token& directive) {
    // Directive names are compared exactly, so case matters.
    if (directive.text == "include") return Include(directive);
    if (directive.text == "define") return Define(directive);
    if (directive.text == "pragma") return Pragma(directive);
    return Fail(directive.where, "unsupported directive #" + directive.text);
}

bool Preprocessor::NextInDirective(Token* token) { return files_.back()->Next(token, &error_); }

bool Preprocessor::ExpectEndOfDirective() {
    Token token;
    if (!NextInDirective(&token)) return false;
    if (token.kind != TokenKind::kEndOfDirective) {
        return Fail(token.where, "unexpected text at the end of a directive");
    }
    return true;
}

bool Preprocessor::Include(const Token& directive) {
    std::string name;
    bool angled = false;
    // The lexer reads the header name itself, right after the directive word.
    if (!files_.back()->ReadHeaderName(&name, &angled, &error_)) return false;
    if (!ExpectEndOfDirective()) return false;
    std::string path;
    // Angled names pass an empty Location, so FindFile skips the including file's folder and
    // searches only the include directories.
    const bool found =
        angled ? FindFile(name, Location(), &path) : FindFile(name, directive.where, &path);
    if (!found) return Fail(directive.where, "cannot find include file \"" + name + "\"");
    if (onceFiles_.count(CanonicalName(path)) != 0) return true;
    return PushFile(path, directive.where);
}

bool Preprocessor::PushFile(const std::string& path, const Location& from) {
    // With the main file counted, at most 32 files are open at once.
    if (files_.size() >= kMaxIncludeDepth) return Fail(from, "#include nested too deeply");
    std::string text;
    if (!ReadFile(path, &text)) return Fail(from, "cannot read " + path);
    files_.push_back(std::make_unique<Lexer>(path, std::move(text)));
    return true;
}

bool Preprocessor::FindFile(const std::string& name, const Location& from,
                            std::string* path) const {
    std::vector<fs::path> candidates;
    if (fs::path(name).is_absolute()) {
        candidates.emplace_back(name);
    } else {
        // A quoted name is looked for beside the naming file first; the first regular file found
        // wins.
        if (!from.file.empty()) candidates.push_back(fs::path(from.file).parent_path() / name);
        for (const std::string& dir : includeDirs_) candidates.push_back(fs::path(dir) / name);
    }
    for (const fs::path& candidate : candidates) {
        if (IsRegularFile(candidate)) {
            *path = candidate.lexically_normal().string();
            return true;
        }
    }
    return false;
}

bool Preprocessor::Define(const Token& directive) {
    Token name;
    if (!NextInDirective(&name)) return false;
    if (name.kind != TokenKind::kIdentifier) {
        return Fail(directive.where, "expected a name after #define");
    }
    std::vector<Token> body;
    for (;;) {
        Token token;
        if (!NextInDirective(&token)) return false;
        if (token.kind == TokenKind::kEndOfDirective) break;
        body.push_back(std::move(token));
    }
    // A later #define of the same name replaces the body; an empty body is allowed and makes the
    // name expand to nothing.
    macros_[name.text] = std::move(body);
    return true;
}

bool Preprocessor::Pragma(const Token& directive) {
    Token name;
    if (!NextInDirective(&name)) return false;
    if (name.kind == TokenKind::kIdentifier && name.text == "once") {
        onceFiles_.insert(CanonicalName(files_.back()->path()));
        return ExpectEndOfDirective();
    }
    if (name.kind != TokenKind::kIdentifier || name.text != "code_page") {
        return Fail(directive.where, "unsupported #pragma " + name.text);
    }
    // Texts are read as UTF-8 whatever the pragma says, so only that code page is accepted.
    Token open, page, close;
    if (!NextInDirective(&open) || !NextInDirective(&page) || !NextInDirective(&close)) {
        return false;
    }
    // The parentheses are checked by their text alone.
    if (open.text != "(" || page.kind != TokenKind::kNumber || close.text != ")") {
        return Fail(directive.where, "expected #pragma code_page(65001)");
    }
    if (page.number != kUtf8CodePage) {
        return Fail(directive.where, "only code_page(65001), UTF-8, is supported");
    }
    return ExpectEndOfDirective();
}
