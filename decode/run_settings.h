#pragma once

// The settings the form writes and the run and the decoders read: one instance for the
// whole program. Texts are byte strings of the Japanese code page, limits count bytes.

constexpr int kMaxSettingText = 260;  // bytes of the folder and of the log name, without the NUL

// The output encoding byte, described in decode/output_encoding.h; an unknown byte selects
// Shift_JIS.
constexpr char kOutCodeSjis = 's';
constexpr char kOutCodeEuc = 'e';
constexpr char kOutCodeUtf8 = 'w';

constexpr char kFilterHtmlOnly = 'h';  // record filter: page requests only (0: all but worms)

struct RunSettings {
    char szFolder[kMaxSettingText + 1];
    char szLogName[kMaxSettingText + 1];
    char cOutCode;
    char cFilter;
    bool bEucKana;  // the EUC half-width katakana rule
};

extern RunSettings g_RunSettings;
