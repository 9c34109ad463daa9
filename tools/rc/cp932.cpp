/*
 * Converts UTF-8 text to CP932 with a CodeConverter made for that pair of encodings.
 */
#include "tools/rc/cp932.h"

#include "platform/system/code_converter.h"

bool Utf8ToCp932(const std::string& utf8, std::string* cp932) {
    CodeConverter converter("CP932", "UTF-8");
    return converter.Convert(utf8, cp932);
}
