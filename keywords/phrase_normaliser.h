#pragma once

#include <utf8proc.h>

#include <string>
#include <string_view>
#include <vector>

#include "decode/code_table.h"
#include "decode/decode_context.h"
#include "keywords/counted_strings.h"
#include "keywords/keyword_settings.h"

// Reads a query parameter's value as the phrase it stands for, so that one search counts as one
// whatever its encoding and form: decoded as a form value is, written as UTF-8; printable ASCII
// escapes that no reader took made characters and control ones spaces; the JIS and CP932 twins
// folded; NFKC with case folding; runs of white space made one space, and trimmed.
// Not shared between threads: each has a normaliser of its own.
class PhraseNormaliser {
  public:
    PhraseNormaliser(const CodeTable& table, const KeywordSettings& settings);

    // The phrase of a raw value, or "" when it does not count (empty, or only digits and
    // spaces: "?p=123" names a post). It stays until the next call.
    const std::string& Normalise(std::string_view value);

  private:
    void PhraseOf(std::string_view value);
    void ReadWhole(std::string_view value);
    void PhraseOfPieces(std::string_view value);
    std::string_view FormOfPiece(std::string_view piece);
    bool NormalisePlain(std::string_view value);
    std::string_view UndoDoubled(std::string_view value);
    void Decode(std::string_view value);
    void ReadKeptEscapes();
    void EscapeInvalidBytes();
    bool NormaliseForm();
    utf8proc_ssize_t AppendFormOf(std::string_view piece);
    utf8proc_ssize_t Decompose(std::string_view piece);
    void SquashWhiteSpace();

    DecodeContext context_;
    bool undoDoubled_ = false;
    std::string undone_;
    std::vector<unsigned char> in_;
    std::vector<unsigned char> out_;
    size_t outLength_ = 0;  // the decoded value's bytes in out_
    std::string text_;
    bool escaped_ = false;  // the text's bytes that are no UTF-8 were made escapes
    std::vector<utf8proc_int32_t> points_;
    std::string normalised_;
    bool whiteInForms_ = false;  // a piece's form in normalised_ holds White_Space
    // The forms of the pieces seen: a piece's count in seenPieces_ is 1 + its place in forms_.
    struct Form {
        size_t offset;  // in formBytes_
        size_t length;
        bool white;  // holds White_Space
    };
    CountedStrings seenPieces_;
    std::vector<Form> forms_;
    std::string formBytes_;
    // The phrases of the pieces of values between "+"s seen: a piece's count in seenWords_ is
    // 1 + its place in words_, whose text is in wordBytes_.
    CountedStrings seenWords_;
    std::vector<Form> words_;
    std::string wordBytes_;
    std::string joined_;  // a value's phrase as its pieces' are joined
    std::string phrase_;
};

// Splits a phrase at its spaces into its words.
std::vector<std::string_view> WordsOf(std::string_view phrase);
