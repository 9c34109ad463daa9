#include "platform/framework/message_queue.h"

#include <deque>

#include "platform/framework/wnd.h"

namespace {

std::deque<MSG>& Queue() {
    static std::deque<MSG> queue;
    return queue;
}

bool g_quit = false;
int g_exitCode = 0;

}  // namespace

void PostQuitMessage(int exitCode) {
    g_quit = true;
    g_exitCode = exitCode;
}

bool QuitRequested(int* exitCode) {
    if (exitCode != nullptr) *exitCode = g_exitCode;
    return g_quit;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == nullptr) return FALSE;
    Queue().push_back({hwnd, message, wParam, lParam});
    return TRUE;
}

bool PeekMessage(MSG* msg) {
    if (Queue().empty()) return false;
    *msg = Queue().front();
    Queue().pop_front();
    return true;
}

LRESULT DispatchMessage(const MSG* msg) {
    return msg->hwnd->WindowProc(msg->message, msg->wParam, msg->lParam);
}

bool PumpMessage() {
    MSG msg;
    if (!PeekMessage(&msg)) return false;
    DispatchMessage(&msg);
    return true;
}

void PumpUntilIdle() {
    while (PumpMessage()) {
    }
}

void DiscardPostedMessages(HWND hwnd) {
    std::deque<MSG>& queue = Queue();
    for (auto it = queue.begin(); it != queue.end();)
        it = it->hwnd == hwnd ? queue.erase(it) : it + 1;
}
