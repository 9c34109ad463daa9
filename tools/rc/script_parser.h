#pragma once

#include "tools/rc/script.h"
#include "tools/rc/token_reader.h"

// Reads a whole resource script. False, with in.error() set, at the first fault.
bool ParseScript(TokenReader& in, ResourceScript* script);
