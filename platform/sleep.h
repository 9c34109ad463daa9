#pragma once

#include "platform/win_types.h"

// Blocks the thread for the given milliseconds; 0 returns at once.
void Sleep(DWORD milliseconds);
