#pragma once

#include <string>

#include "tools/rc/script.h"

// The C++ source that defines kProgramResources, the script's tables (platform/framework/
// resources.h), for the program to hand to its application object. `source` names the script in
// the file's heading.
std::string WriteTables(const ResourceScript& script, const std::string& source);

// A C++ string literal holding the bytes exactly; other than printable ASCII, they are
// written as escapes.
std::string CppString(const std::string& bytes);
