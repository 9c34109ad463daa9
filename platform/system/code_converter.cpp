#include "platform/system/code_converter.h"

#include <cerrno>
#include <utility>

namespace {

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);
constexpr size_t kIconvFailed = static_cast<size_t>(-1);
// Room for the first try: the Japanese encodings grow a text at most threefold (a half-width
// katakana is 1 byte in CP932 and 3 in UTF-8), plus a stateful encoding's shift sequences.
// Anything larger grows the result.
constexpr size_t kFirstGrowth = 3;
constexpr size_t kShiftRoom = 16;

}  // namespace

CodeConverter::CodeConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}

CodeConverter::~CodeConverter() {
    if (IsOpen()) iconv_close(cd_);
}

bool CodeConverter::IsOpen() const { return cd_ != kNoDescriptor; }

bool CodeConverter::Convert(const char* bytes, size_t size, std::string* out) {
    if (!IsOpen()) return false;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a failure may have left a shift state
    std::string result(size * kFirstGrowth + kShiftRoom, '\0');
    size_t used = 0;
    char* in = const_cast<char*>(bytes);  // iconv's signature; it only reads
    size_t inLeft = size;
    if (!Pump(&in, &inLeft, &result, &used)) return false;
    if (!Pump(nullptr, nullptr, &result, &used)) return false;
    result.resize(used);
    *out = std::move(result);
    return true;
}

bool CodeConverter::Pump(char** in, size_t* inLeft, std::string* result, size_t* used) {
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
