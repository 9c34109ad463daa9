#pragma once

#include "platform/framework/win_types.h"

// Private messages by which a run advances, one record per message.
constexpr UINT UM_OPEN_FILES = WM_USER + 10;
constexpr UINT UM_NEXT_RECORD = WM_USER + 11;
constexpr UINT UM_FINISH = WM_USER + 12;

constexpr int kNameBufferSize = 260;  // the log's and the output's names, with the NUL
constexpr int kStatusTextSize = 260;
