#pragma once

#include <string>

#include "run/record_converter.h"

constexpr int kMaxSettingText = 260;  // bytes of the folder and of the log name

// What the form edits and the convert command hands to a run: the log, by its folder and
// name, and how its records are converted. The document owns it; the form binds its controls
// to the fields. Texts are byte strings of the Japanese code page, limits count bytes.
struct RunSettings {
    std::string folder;   // at most kMaxSettingText bytes
    std::string logName;  // at most kMaxSettingText bytes
    RecordSettings records;
};
