#pragma once

#include <string>

// Texts inside the program are byte strings of the Windows Japanese code page (CP932); the
// terminal, the file system and standard error speak the locale's encoding. Call
// setlocale(LC_ALL, "") first. A plain ASCII locale ("C") is taken as UTF-8, so Japanese
// names still work where no locale is set.

// The locale's codeset as iconv names it ("UTF-8", "EUC-JP", ...).
const char* LocaleCodeset();

// Convert between CP932 and the locale's encoding. False, with *out untouched, when a byte
// sequence is invalid or has no form in the other encoding.
bool Cp932ToLocale(const std::string& cp932, std::string* out);
bool LocaleToCp932(const std::string& text, std::string* out);
