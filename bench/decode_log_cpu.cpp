// The converting thread's decoding alone: the start of a log held in memory, decoded chunk by
// chunk as the batch converter decodes its records, again and again, and the least thread CPU
// of the passes. Two trees' builds run in turn resolve a change of one or two percent in the
// decoder, which whole runs of marovane-conv (their reading, writing and start-up besides, on a
// shared machine) do not.
//
//   decode_log_cpu LOG [s|e|w] [PASSES]
//
// s, e, w: the output encoding (Shift_JIS, EUC-JP, UTF-8; default s). PASSES defaults to 20.
// DECODE_LOG_MB (default 24) is how much of the log is held, cut after its last whole line.
// The code table is the source tree's data/CodeTable.txt.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "decode/code_table.h"
#include "decode/decode_context.h"
#include "decode/line_decoder.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr int kFailureStatus = 1;
constexpr int kDefaultPasses = 20;
constexpr long kDefaultMegabytes = 24;
constexpr size_t kBytesPerMegabyte = size_t{1} << 20;
// The batch converter's chunks: about this much of the log at a time.
constexpr size_t kChunkBytes = size_t{1} << 19;
constexpr double kMsPerSecond = 1e3;
constexpr double kSecondsPerNs = 1e-9;

bool ReadFile(const char* path, size_t most, std::vector<unsigned char>* bytes) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "decode_log_cpu: %s: %s\n", path, std::strerror(errno));
        return false;
    }
    bytes->resize(most);
    bytes->resize(std::fread(bytes->data(), 1, most, file));
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) std::fprintf(stderr, "decode_log_cpu: %s: read failed\n", path);
    return !failed;
}

bool LoadTable(CodeTable* table) {
    const char* const path = MAROVANE_SOURCE_DATA_DIR "/CodeTable.txt";
    std::vector<unsigned char> image;
    if (!ReadFile(path, kCodeTableImageSize, &image)) return false;
    IndexCodeTable(image.data(), image.size(), table);
    return true;
}

bool EncodingNamed(const char* name, Encoding* encoding) {
    const std::string letter(name);
    if (letter == "s")
        *encoding = Encoding::kShiftJis;
    else if (letter == "e")
        *encoding = Encoding::kEucJp;
    else if (letter == "w")
        *encoding = Encoding::kUtf8;
    else
        return false;
    return true;
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * kSecondsPerNs;
}

// One pass over the text, chunk by chunk, each chunk ending after a whole line. Returns the bytes
// written.
size_t DecodeText(const std::vector<unsigned char>& text, std::vector<unsigned char>* out,
                  DecodeContext* context) {
    size_t written = 0;
    const unsigned char* p = text.data();
    const unsigned char* const end = p + text.size();
    while (p != end) {
        const unsigned char* stop = p + std::min(kChunkBytes, static_cast<size_t>(end - p));
        while (stop != end && stop[-1] != '\n') --stop;
        if (stop == p) stop = end;  // a line longer than a chunk
        int64_t records = 0;
        const unsigned char* next = p;
        written +=
            DecodeRecordsWithCrLf(p, stop, out->data(), out->size(), context, &next, &records);
        p = next;
    }
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    Encoding encoding = Encoding::kShiftJis;
    if (argc < 2 || argc > 4 || (argc > 2 && !EncodingNamed(argv[2], &encoding))) {
        std::fprintf(stderr, "usage: decode_log_cpu LOG [s|e|w] [PASSES]\n");
        return kUsageStatus;
    }
    const int passes = argc > 3 ? std::max(1, std::atoi(argv[3])) : kDefaultPasses;
    const char* const megabytes = std::getenv("DECODE_LOG_MB");
    const long held =
        megabytes != nullptr && std::atol(megabytes) > 0 ? std::atol(megabytes) : kDefaultMegabytes;

    auto table = std::make_unique<CodeTable>();
    std::vector<unsigned char> text;
    if (!LoadTable(table.get()) ||
        !ReadFile(argv[1], static_cast<size_t>(held) * kBytesPerMegabyte, &text))
        return kFailureStatus;
    while (!text.empty() && text.back() != '\n') text.pop_back();
    if (text.empty()) {
        std::fprintf(stderr, "decode_log_cpu: %s: no whole line\n", argv[1]);
        return kFailureStatus;
    }

    DecodeContext context = MakeDecodeContext(*table, encoding, false);
    // Room for any chunk decoded, the rest of the text being one when a line is longer than a
    // chunk.
    std::vector<unsigned char> out(MaxDecodedLength(text.size()) + 1);
    double least = 0;
    size_t written = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const double start = ThreadCpuSeconds();
        written = DecodeText(text, &out, &context);
        const double spent = ThreadCpuSeconds() - start;
        if (pass == 0 || spent < least) least = spent;
    }
    std::printf("%.3f ms  least CPU of %d passes over %zu bytes (%zu written)\n",
                least * kMsPerSecond, passes, text.size(), written);
    return 0;
}
