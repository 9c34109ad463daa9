#include "keywords/parameter_lines.h"

#include <cstdint>
#include <new>

#include "decode/stop_search.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Follows the lines of a text block by block, from the LFs and "="s of each block: a text is
// passed once, not searched again from each line's start.
class LineScan {
  public:
    explicit LineScan(ParameterLines* lines) : lines_(lines) {}

    // Takes the LFs and "="s of the block that starts at offset `at` (bit n: byte at + n).
    void Take(size_t at, uint64_t lineFeeds, uint64_t equals) {
        while ((lineFeeds | equals) != 0) {
            const uint64_t lineFeed = lineFeeds & (0 - lineFeeds);  // the first, or 0
            const uint64_t upToIt = lineFeed | (lineFeed - 1);      // every bit for none
            const uint64_t inLine = equals & (lineFeed != 0 ? lineFeed - 1 : ~uint64_t{0});
            if (inLine != 0 && !equalsSeen_) {
                lines_->push_back(lineStart_);
                lines_->push_back(at + static_cast<size_t>(__builtin_ctzll(inLine)));
                equalsSeen_ = true;
            }
            if (lineFeed == 0) return;
            const size_t lineEnd = at + static_cast<size_t>(__builtin_ctzll(lineFeed));
            if (equalsSeen_) lines_->push_back(lineEnd);
            equals &= ~upToIt;
            lineFeeds &= lineFeeds - 1;
            ++count_;
            lineStart_ = lineEnd + 1;
            equalsSeen_ = false;
        }
    }

    // The bytes from `at` to the text's end (those after the last whole vector) one by one,
    // and the end.
    void TakeRest(const unsigned char* bytes, size_t at, size_t length) {
        constexpr size_t kBits = 64;
        for (; at < length; at += kBits) {
            uint64_t lineFeeds = 0;
            uint64_t equals = 0;
            for (size_t k = at; k < length && k - at < kBits; ++k) {
                lineFeeds |= uint64_t{bytes[k] == '\n'} << (k - at);
                equals |= uint64_t{bytes[k] == '='} << (k - at);
            }
            Take(at, lineFeeds, equals);
        }
        // A last line without its LF is a line too; its end is the text's.
        if (equalsSeen_) lines_->push_back(length);
        lines_->push_back(count_ + (lineStart_ != length ? 1 : 0));
    }

  private:
    ParameterLines* lines_;
    size_t lineStart_ = 0;
    bool equalsSeen_ = false;
    size_t count_ = 0;
};

constexpr size_t kSse2Width = 16;

// Scans from `at` while a whole vector is left; returns where it stopped.
size_t ScanSse2(const unsigned char* bytes, size_t at, size_t length, LineScan* scan) {
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i equalsSign = _mm_set1_epi8('=');
    for (; length - at >= kSse2Width; at += kSse2Width) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const __m128i lineFeeds = _mm_cmpeq_epi8(v, lineFeed);
        const __m128i equals = _mm_cmpeq_epi8(v, equalsSign);
        if (_mm_movemask_epi8(_mm_or_si128(lineFeeds, equals)) == 0) continue;
        scan->Take(at, static_cast<unsigned>(_mm_movemask_epi8(lineFeeds)),
                   static_cast<unsigned>(_mm_movemask_epi8(equals)));
    }
#endif
    return at;
}

#if defined(__x86_64__)
// Two vectors of 32 bytes at a time: most hold neither an LF nor an "=", told by one test.
constexpr size_t kAvx2Step = 64;
constexpr int kAvx2Width = 32;

[[gnu::target("avx2")]] uint64_t MaskOf(__m256i low, __m256i high) {
    return static_cast<unsigned>(_mm256_movemask_epi8(low)) |
           uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(high))} << kAvx2Width;
}

[[gnu::target("avx2")]] size_t ScanAvx2(const unsigned char* bytes, size_t length, LineScan* scan) {
    const __m256i lineFeed = _mm256_set1_epi8('\n');
    const __m256i equalsSign = _mm256_set1_epi8('=');
    size_t at = 0;
    for (; length - at >= kAvx2Step; at += kAvx2Step) {
        const auto* const block = reinterpret_cast<const __m256i*>(bytes + at);
        const __m256i low = _mm256_loadu_si256(block);
        const __m256i high = _mm256_loadu_si256(block + 1);
        const __m256i lineFeedsLow = _mm256_cmpeq_epi8(low, lineFeed);
        const __m256i lineFeedsHigh = _mm256_cmpeq_epi8(high, lineFeed);
        const __m256i equalsLow = _mm256_cmpeq_epi8(low, equalsSign);
        const __m256i equalsHigh = _mm256_cmpeq_epi8(high, equalsSign);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(lineFeedsLow, lineFeedsHigh),
                                            _mm256_or_si256(equalsLow, equalsHigh));
        if (_mm256_testz_si256(any, any) != 0) continue;
        scan->Take(at, MaskOf(lineFeedsLow, lineFeedsHigh), MaskOf(equalsLow, equalsHigh));
    }
    return at;
}
#endif

}  // namespace

bool FindParameterLines(const char* text, size_t length, ParameterLines* lines) {
    try {
        lines->clear();
        const auto* const bytes = reinterpret_cast<const unsigned char*>(text);
        LineScan scan(lines);
        size_t at = 0;
#if defined(__x86_64__)
        if (HasStopSearch(StopSearch::kAvx2)) at = ScanAvx2(bytes, length, &scan);
#endif
        at = ScanSse2(bytes, at, length, &scan);
        scan.TakeRest(bytes, at, length);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
