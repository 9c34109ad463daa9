#pragma once

#include "platform/framework/win_types.h"

// Posted messages: PostMessage queues a message for a window, and the message loop delivers
// the queued messages later, on the same thread, in posting order.

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Takes the next posted message. False when none is waiting.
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

// Drops the messages still waiting for a window that goes away.
void DiscardPostedMessages(HWND hwnd);
