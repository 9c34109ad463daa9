#include "tools/rc/cp932.h"

#include <iconv.h>

namespace {

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);
constexpr size_t kIconvFailed = static_cast<size_t>(-1);

}  // namespace

bool Utf8ToCp932(const std::string& utf8, std::string* cp932) {
    const iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == kNoDescriptor) return false;
    // No character takes more bytes in CP932 than in UTF-8.
    std::string result(utf8.size(), '\0');
    char* in = const_cast<char*>(utf8.data());  // iconv's signature; it only reads
    size_t inLeft = utf8.size();
    char* out = result.data();
    size_t outLeft = result.size();
    const bool converted = iconv(cd, &in, &inLeft, &out, &outLeft) != kIconvFailed;
    iconv_close(cd);
    if (!converted) return false;
    result.resize(result.size() - outLeft);
    *cp932 = std::move(result);
    return true;
}
