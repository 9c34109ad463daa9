#pragma once

#include <string>

// Converts UTF-8 text of the script into the CP932 bytes the program keeps. False when the
// text is not valid UTF-8 or has a character CP932 lacks.
bool Utf8ToCp932(const std::string& utf8, std::string* cp932);
