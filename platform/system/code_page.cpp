#include "platform/system/code_page.h"

#include <langinfo.h>

#include <cstring>

#include "platform/system/code_converter.h"

namespace {

constexpr char kCp932[] = "CP932";
constexpr char kUtf8[] = "UTF-8";

// The codeset glibc reports for the "C" locale. Such a system still stores Japanese names
// as UTF-8 in practice, and ASCII could not hold them anyway.
bool IsPlainAscii(const char* codeset) {
    return strcmp(codeset, "ANSI_X3.4-1968") == 0 || strcmp(codeset, "ASCII") == 0;
}

// A converter opened per call, so a changed locale is always honoured.
bool Convert(const char* to, const char* from, const std::string& input, std::string* out) {
    CodeConverter converter(to, from);
    return converter.Convert(input, out);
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
