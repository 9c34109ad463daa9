#pragma once

#include <cstdint>

// Blocks the thread for the given milliseconds (a DWORD on the original platform); 0 returns
// at once.
void Sleep(uint32_t milliseconds);
