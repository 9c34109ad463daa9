#pragma once

// The settings the form writes and the convert command hands to a run: one instance for the
// whole program. Texts are byte strings of the Japanese code page, limits count bytes.

constexpr int kMaxSettingText = 260;  // bytes of the folder and of the log name, without the NUL

struct RunSettings {
    char szFolder[kMaxSettingText + 1];
    char szLogName[kMaxSettingText + 1];
    char cOutCode;  // the output encoding's settings byte (decode/output_encoding.h)
    char cFilter;   // kFilterHtmlOnly (run/record_filter.h), or 0
    bool bEucKana;  // the EUC half-width katakana rule
};

extern RunSettings g_RunSettings;
