#pragma once

#include <string>

// Asks for a file name in a modal box with the given CP932 caption. The name comes back in
// CP932, as the program's texts are. False when the user cancelled or gave no name.
bool AfxPromptForFileName(const char* caption, std::string* name);
