/*
 * Blocks the calling thread with sleep_for; zero skips the call.
 */
#include "platform/system/sleep.h"

#include <chrono>
#include <thread>

void Sleep(uint32_t milliseconds) {
    if (milliseconds == 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
