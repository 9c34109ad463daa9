#include "tools/code_table_generator.h"

#include <iconv.h>

#include <cstdio>

namespace {

constexpr int kFirstJisByte = 0x21;
constexpr int kLastJisByte = 0x7E;

class Converter {
  public:
    explicit Converter(const char* to) : cd_(iconv_open(to, "EUC-JP")) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts one EUC-JP character; true when it gives exactly two bytes.
    bool Convert(const unsigned char (&euc)[2], unsigned char (&result)[2]) {
        char in[2] = {static_cast<char>(euc[0]), static_cast<char>(euc[1])};
        char out[8];
        char* inPtr = in;
        char* outPtr = out;
        size_t inLeft = sizeof in;
        size_t outLeft = sizeof out;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return false;
        if (outPtr - out != 2) return false;
        result[0] = static_cast<unsigned char>(out[0]);
        result[1] = static_cast<unsigned char>(out[1]);
        return true;
    }

  private:
    iconv_t cd_;
};

}  // namespace

bool GenerateCodeTable(std::string* table, std::string* error) {
    Converter toUnicode("UTF-16BE");
    Converter toSjis("SHIFT_JIS");
    if (!toUnicode.ok() || !toSjis.ok()) {
        *error = "iconv cannot convert from EUC-JP to UTF-16BE and SHIFT_JIS";
        return false;
    }
    table->clear();
    for (int row = kFirstJisByte; row <= kLastJisByte; ++row) {
        for (int cell = kFirstJisByte; cell <= kLastJisByte; ++cell) {
            const unsigned char euc[2] = {static_cast<unsigned char>(row | 0x80),
                                          static_cast<unsigned char>(cell | 0x80)};
            unsigned char unicode[2];
            unsigned char sjis[2];
            if (!toUnicode.Convert(euc, unicode)) continue;  // no character at this code
            if (!toSjis.Convert(euc, sjis)) {
                *error = "iconv has no Shift_JIS code for a JIS X 0208 character";
                return false;
            }
            char record[13];
            std::snprintf(record, sizeof record, "%02X%02X%02X%02X%02X%02X", unicode[0], unicode[1],
                          row, cell, sjis[0], sjis[1]);
            table->append(record, 12);
        }
    }
    return true;
}
