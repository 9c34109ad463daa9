/*
 * Defines the header's per-thread record flags; each thread's copies start at zero.
 */
#include "decode/decode_flags.h"

thread_local int16_t g_bLineDone = 0;
thread_local int g_bKanjiSeen = 0;
