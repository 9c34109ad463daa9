#pragma once

#include <string>

// Builds the code table from glibc's EUC-JP and Shift_JIS converters: one 12-byte record for
// each JIS X 0208 character in JIS order (row, then cell), with its Unicode code point, its
// JIS code and its Shift_JIS code in upper-case hex. Returns false when iconv cannot help.
bool GenerateCodeTable(std::string* table, std::string* error);
