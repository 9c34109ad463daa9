#pragma once

#include <string>

// A file name as a message shows it: as it is when every character prints in the locale's
// encoding; otherwise quoted so that the shell reads it back, with each byte that would not
// print escaped ('a'$'\n''b'), as ls and the coreutils show such names. A name cannot then
// move the cursor, recolour the terminal or hide a part of the message.
std::string QuotedName(const std::string& name);
