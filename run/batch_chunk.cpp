#include "run/batch_chunk.h"

#include <cstring>
#include <new>

#include "decode/decode_flags.h"
#include "decode/line_decoder.h"
#include "platform/system/sleep.h"
#include "run/decoded_size.h"
#include "run/record_filter.h"
#include "run/run_constants.h"

namespace {

constexpr unsigned char kCr = '\r';
constexpr unsigned char kLf = '\n';

// Makes room for `wanted` bytes and a margin, keeping the first `keep`. A buffer that must grow
// at least doubles, so that growing record by record stays linear and chunks of slightly
// different sizes do not make it grow again and again.
bool Reserve(std::unique_ptr<unsigned char[]>* bytes, size_t* capacity, size_t keep, size_t wanted,
             size_t margin) {
    if (wanted <= *capacity && *bytes) return true;
    if (*bytes && wanted < 2 * *capacity) wanted = 2 * *capacity;
    std::unique_ptr<unsigned char[]> grown(new (std::nothrow) unsigned char[wanted + margin]);
    if (!grown) return false;
    if (keep > 0) std::memcpy(grown.get(), bytes->get(), keep);
    *bytes = std::move(grown);
    *capacity = wanted;
    return true;
}

// Reads the bytes as the window's text-mode stream and record reader do: drops each CR that
// comes right before an LF and every NUL. Returns the new length; a chunk without either
// costs two memchr.
size_t DropCrBeforeLfAndNuls(unsigned char* bytes, size_t n) {
    if (std::memchr(bytes, kCr, n) == nullptr && std::memchr(bytes, 0, n) == nullptr) return n;
    size_t kept = 0;
    for (size_t k = 0; k < n; ++k) {
        const unsigned char c = bytes[k];
        if (c == 0 || (c == kCr && k + 1 < n && bytes[k + 1] == kLf)) continue;
        bytes[kept++] = c;
    }
    return kept;
}

// Writes the decoded record's line end as CR LF, as a text-mode stream writes an LF. A record
// holds one LF at most, as its last byte, and the decoder neither adds an LF nor moves it (the
// fuzzer checks both), so only the last byte needs a look. Returns the new length.
size_t ExpandLineEnd(unsigned char* text, size_t n) {
    if (n == 0 || text[n - 1] != kLf) return n;
    text[n - 1] = kCr;
    text[n] = kLf;
    return n + 1;
}

}  // namespace

bool Chunk::ReserveInput(size_t capacity) {
    return Reserve(&in, &inCapacity, inLength, capacity, kLookAheadMargin);
}

bool ConvertChunk(Chunk* chunk, const BatchSettings& settings) {
    unsigned char* const text = chunk->in.get();
    const size_t length = DropCrBeforeLfAndNuls(text, chunk->inLength);
    chunk->records = 0;
    chunk->outLength = 0;
    // Enough for most chunks at once; a record that needs more makes it grow.
    if (!Reserve(&chunk->out, &chunk->outCapacity, 0, DecodedCapacityFor(length) + length / 16, 0))
        return false;
    const unsigned char* const end = text + length;
    BufferRecordFilter filter(reinterpret_cast<const char*>(text), length, settings.filter);
    const OutputEncoding& encoding = OutputEncodingFor(settings.outCode);
    for (unsigned char* record = text; record != end;) {
        unsigned char* lf = static_cast<unsigned char*>(
            std::memchr(record, kLf, static_cast<size_t>(end - record)));
        unsigned char* const next = lf != nullptr ? lf + 1 : text + length;
        const size_t recordLength = static_cast<size_t>(next - record);
        ++chunk->records;
        const bool passes = filter.Passes(reinterpret_cast<const char*>(record), recordLength);
        // The decoder reads a record up to its NUL: lend it the next record's first byte.
        const unsigned char saved = *next;
        *next = 0;
        if (passes) {
            // Room for the decoded record and a CR before its LF.
            const size_t room = chunk->outLength + DecodedCapacityFor(recordLength) + 1;
            if (!Reserve(&chunk->out, &chunk->outCapacity, chunk->outLength, room, 0)) {
                *next = saved;
                return false;
            }
            unsigned char* const out = chunk->out.get() + chunk->outLength;
            g_bLineDone = 0;
            const int decoded = DecodeLine(record, out, encoding);
            chunk->outLength += ExpandLineEnd(out, static_cast<size_t>(decoded));
            if (settings.pauseMs > 0) Sleep(settings.pauseMs);
        }
        g_bKanjiSeen = 0;
        *next = saved;
        record = next;
    }
    return true;
}
