#pragma once

#include <cstdint>

// Set by DecodeLine on every way out; cleared by the run before each record.
extern int16_t g_bLineDone;

// Set by the EUC-JP reader when the katakana rule is on and it has read a JIS X 0208 pair;
// cleared by the run after each record.
extern int g_bKanjiSeen;
