#include "app/share_read.h"

#include <algorithm>

std::string ShareReadText(int64_t bytesRead, int64_t totalBytes) {
    constexpr int64_t kWhole = 100;
    if (totalBytes <= 0 || bytesRead < 0) return std::string();
    // A log that grew while it was read counts as read whole.
    const int64_t share = std::min(kWhole, bytesRead * kWhole / totalBytes);
    return std::to_string(share) + "%";
}
