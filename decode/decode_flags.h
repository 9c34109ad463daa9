#pragma once

#include <cstdint>

// The decoder's state of one record. Each thread has its own, so that records may be decoded
// on several threads at once.

// Set by DecodeLine on every way out; cleared by the run before each record.
extern thread_local int16_t g_bLineDone;

// Set by the EUC-JP reader when the katakana rule is on and it has read a JIS X 0208 pair;
// cleared by the run after each record.
extern thread_local int g_bKanjiSeen;
