#include "platform/code_page.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr char kCp932[] = "CP932";
constexpr char kUtf8[] = "UTF-8";
// A half-width katakana takes 1 byte in CP932 and 3 in UTF-8; the rest grows less.
constexpr size_t kWorstGrowth = 3;
constexpr size_t kShiftRoom = 16;  // for the sequence that ends a stateful encoding
const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);
constexpr size_t kIconvFailed = static_cast<size_t>(-1);

// The codeset glibc reports for the "C" locale. Such a system still stores Japanese names
// as UTF-8 in practice, and ASCII could not hold them anyway.
bool IsPlainAscii(const char* codeset) {
    return strcmp(codeset, "ANSI_X3.4-1968") == 0 || strcmp(codeset, "ASCII") == 0;
}

// One conversion descriptor, opened per call so a changed locale is always honoured and no
// shift state carries over from an earlier text.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (IsOpen()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool IsOpen() const { return cd_ != kNoDescriptor; }

    bool Convert(const std::string& input, std::string* out) {
        std::string result(input.size() * kWorstGrowth + kShiftRoom, '\0');
        size_t used = 0;
        char* in = const_cast<char*>(input.data());  // iconv's signature; it only reads
        size_t inLeft = input.size();
        if (!Pump(&in, &inLeft, &result, &used)) return false;
        if (!Pump(nullptr, nullptr, &result, &used)) return false;  // back to the initial state
        result.resize(used);
        *out = std::move(result);
        return true;
    }

  private:
    // One iconv step, growing the result until it fits. With no input it writes the sequence
    // that returns a stateful encoding to its initial state.
    bool Pump(char** in, size_t* inLeft, std::string* result, size_t* used) {
        for (;;) {
            char* next = &(*result)[*used];
            size_t room = result->size() - *used;
            const size_t converted = iconv(cd_, in, inLeft, &next, &room);
            *used = result->size() - room;
            if (converted != kIconvFailed) return true;
            if (errno != E2BIG) return false;  // EILSEQ or EINVAL: invalid or cut short
            result->resize(result->size() * 2);
        }
    }

    iconv_t cd_;
};

bool Convert(const char* to, const char* from, const std::string& input, std::string* out) {
    Converter converter(to, from);
    return converter.IsOpen() && converter.Convert(input, out);
}

}  // namespace

const char* LocaleCodeset() {
    const char* codeset = nl_langinfo(CODESET);
    return IsPlainAscii(codeset) ? kUtf8 : codeset;
}

bool Cp932ToLocale(const std::string& cp932, std::string* out) {
    return Convert(LocaleCodeset(), kCp932, cp932, out);
}

bool LocaleToCp932(const std::string& text, std::string* out) {
    return Convert(kCp932, LocaleCodeset(), text, out);
}
