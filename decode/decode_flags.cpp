#include "decode/decode_flags.h"

int16_t g_bLineDone = 0;
int g_bKanjiSeen = 0;
