#pragma once

#include <string>

// Names a resource script may use without defining them: window and control styles, the
// language names of LANGUAGE and VS_VERSION_INFO. False for any other name.
bool LookUpKnownName(const std::string& name, long long* value);
