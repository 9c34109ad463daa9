#pragma once

#include <chrono>

#include "platform/framework/win_types.h"

// Posted messages: PostMessage queues a message for a window, and the message loop delivers
// the queued messages later, on the same thread, in posting order. Timers post WM_TIMER
// themselves when they are due and nothing else is waiting.

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Takes the next posted message, or else the WM_TIMER of a timer that is due. False when
// neither is waiting.
bool PeekMessage(MSG* msg);

// Delivers a message to its window's handlers.
LRESULT DispatchMessage(const MSG* msg);

// Delivers the next posted message. False when none was waiting.
bool PumpMessage();

// Delivers posted messages, and those they post, until none is waiting.
void PumpUntilIdle();

// Asks the message loop to end with the given exit code.
void PostQuitMessage(int exitCode);
// True once PostQuitMessage was called; the exit code goes to *exitCode.
bool QuitRequested(int* exitCode = nullptr);

// Drops the messages and the timers still waiting for a window that goes away.
void DiscardPostedMessages(HWND hwnd);

// Has WM_TIMER (wParam: the id) delivered to the window every `elapse` milliseconds, counted
// from now, until KillTimer; setting an id the window already has starts it anew. The loop
// answers keys and messages while a timer runs. Returns the id.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse);
// Stops a timer. False when the window has no timer of that id.
BOOL KillTimer(HWND hwnd, UINT_PTR id);
// Milliseconds until the next timer is due: 0 when one is, -1 when none runs.
int MillisecondsToNextTimer();

// The clock timers run on. Tests set their own to make time pass at once; null restores the
// system's steady clock.
using TimerClock = std::chrono::steady_clock::time_point (*)();
void SetTimerClock(TimerClock clock);
