#pragma once

// The settings the form writes and the run and the decoders read: one instance for the
// whole program. Texts are byte strings of the Japanese code page, limits count bytes.

constexpr int kMaxSettingText = 260;  // bytes of the folder and of the log name, without the NUL

constexpr char kOutCodeSjis = 's';     // output encoding: Shift_JIS (any value but 'e')
constexpr char kOutCodeEuc = 'e';      // output encoding: EUC-JP
constexpr char kFilterHtmlOnly = 'h';  // record filter: page requests only (0: all but worms)

struct RunSettings {
    char szFolder[kMaxSettingText + 1];
    char szLogName[kMaxSettingText + 1];
    char cOutCode;
    char cFilter;
    bool bEucKana;  // the EUC half-width katakana rule
};

extern RunSettings g_RunSettings;
