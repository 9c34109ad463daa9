#pragma once

#include <cstdint>

// The few types and constants of the original platform that the program's code speaks in.

using UINT = unsigned int;
using DWORD = uint32_t;
using BOOL = int;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using UINT_PTR = uintptr_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

class CWnd;
using HWND = CWnd*;  // a window is its own handle here

struct RECT {
    int left;
    int top;
    int right;
    int bottom;
};

struct CREATESTRUCT {
    DWORD style;
};
using LPCREATESTRUCT = CREATESTRUCT*;

constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_USER = 0x0400;

constexpr UINT LOWORD(WPARAM w) { return static_cast<UINT>(w & 0xFFFF); }
constexpr UINT HIWORD(WPARAM w) { return static_cast<UINT>((w >> 16) & 0xFFFF); }
constexpr WPARAM MAKEWPARAM(UINT low, UINT high) { return (WPARAM{high} << 16) | (low & 0xFFFF); }
