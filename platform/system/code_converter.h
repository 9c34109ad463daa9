#pragma once

#include <iconv.h>

#include <cstddef>
#include <string>

// One iconv conversion from one encoding to another, as iconv names them ("CP932", "UTF-8",
// "EUC-JP", ...). The descriptor is opened with the handle and closed with it. Every
// conversion starts in the initial shift state and ends back in it, so one handle converts any
// number of texts, each on its own. Not for sharing between threads.
class CodeConverter {
  public:
    CodeConverter(const char* to, const char* from);
    ~CodeConverter();
    CodeConverter(const CodeConverter&) = delete;
    CodeConverter& operator=(const CodeConverter&) = delete;

    // False when iconv knows one of the two encodings not; every Convert then fails.
    bool IsOpen() const;

    // Converts a whole text. False, with *out untouched, when it holds an invalid or an
    // incomplete sequence, or a character that the target encoding lacks.
    bool Convert(const char* bytes, size_t size, std::string* out);
    bool Convert(const std::string& text, std::string* out) {
        return Convert(text.data(), text.size(), out);
    }

  private:
    // One iconv step, growing the result until it fits; with no input, the sequence that
    // returns a stateful encoding to its initial state.
    bool Pump(char** in, size_t* inLeft, std::string* result, size_t* used);

    iconv_t cd_;
};
