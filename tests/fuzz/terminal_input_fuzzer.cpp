// Fuzzes the terminal's byte parser. A terminal's bytes reach Feed in reads of any size, so the
// events must not depend on where the reads split them: the bytes are fed whole, one at a
// time, and in chunks whose sizes the input's first bytes pick, each time followed by Flush,
// and the three event lists must be equal. Every event must also be one the program can take:
// text is one printable ASCII byte or one UTF-8 sequence, numbers and buttons in their ranges.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/terminal/terminal_input.h"

namespace {

// The first kChunkBytes input bytes give the chunk sizes, used in turn; the rest is what the
// terminal sent.
constexpr size_t kChunkBytes = 4;
constexpr size_t kLargestChunk = 16;

void Fail(const char* what, const uint8_t* data, size_t size) {
    std::fprintf(stderr, "%s\ninput (%zu bytes):", what, size);
    for (size_t k = 0; k < size; ++k) std::fprintf(stderr, " %02X", data[k]);
    std::fprintf(stderr, "\n");
    std::abort();
}

void TakeEvents(TerminalInput* input, std::vector<KeyEvent>* events) {
    KeyEvent event;
    while (input->Next(&event)) events->push_back(event);
}

// Feeds the bytes in chunks of the sizes given, in turn, taking the events after each chunk,
// then flushes. A held byte must not outlive Flush.
std::vector<KeyEvent> EventsOf(const std::string& bytes, const std::vector<size_t>& chunks,
                               bool* pendingAfterFlush) {
    TerminalInput input;
    std::vector<KeyEvent> events;
    for (size_t at = 0, turn = 0; at < bytes.size(); ++turn) {
        const size_t n = std::min(chunks[turn % chunks.size()], bytes.size() - at);
        input.Feed(bytes.data() + at, n);
        TakeEvents(&input, &events);
        at += n;
    }
    input.Flush();
    TakeEvents(&input, &events);
    *pendingAfterFlush = input.HasPending();
    return events;
}

bool SameEvent(const KeyEvent& a, const KeyEvent& b) {
    return a.key == b.key && a.shift == b.shift && a.ctrl == b.ctrl && a.alt == b.alt &&
           a.text == b.text && a.number == b.number && a.x == b.x && a.y == b.y &&
           a.button == b.button && a.press == b.press && a.motion == b.motion;
}

bool SameEvents(const std::vector<KeyEvent>& a, const std::vector<KeyEvent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (!SameEvent(a[k], b[k])) return false;
    return true;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// One printable ASCII byte, or a lead byte followed by its continuation bytes.
bool IsOneCharacter(const std::string& text) {
    if (text.empty()) return false;
    const auto lead = static_cast<unsigned char>(text[0]);
    size_t length = 0;
    if (lead >= 0x20 && lead < 0x7F) length = 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    if (text.size() != length) return false;
    for (size_t k = 1; k < length; ++k)
        if (!IsContinuation(static_cast<unsigned char>(text[k]))) return false;
    return true;
}

bool IsMouseButton(MouseButton button) {
    const int code = static_cast<int>(button);
    return (code >= 0 && code <= 3) || (code >= 64 && code <= 67);
}

bool IsSound(const KeyEvent& event) {
    switch (event.key) {
        case Key::kText:
            return IsOneCharacter(event.text);
        case Key::kFunction:
            return event.number >= 1 && event.number <= 12;
        case Key::kControl:
            return event.ctrl && event.number >= 0x40 && event.number <= 0x5F;
        case Key::kMouse:
            return event.x >= 0 && event.y >= 0 && IsMouseButton(event.button);
        default:
            return event.text.empty();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kChunkBytes) return 0;
    std::vector<size_t> chunks;
    for (size_t k = 0; k < kChunkBytes; ++k) chunks.push_back(1 + data[k] % kLargestChunk);
    const std::string bytes(reinterpret_cast<const char*>(data) + kChunkBytes, size - kChunkBytes);

    bool pending = false;
    const std::vector<KeyEvent> whole = EventsOf(bytes, {bytes.size() + 1}, &pending);
    if (pending) Fail("bytes held after Flush", data, size);
    if (whole.size() > bytes.size()) Fail("more events than bytes", data, size);
    for (const KeyEvent& event : whole)
        if (!IsSound(event)) Fail("an event out of its ranges", data, size);

    if (!SameEvents(EventsOf(bytes, {1}, &pending), whole) || pending)
        Fail("fed a byte at a time, the bytes make other events", data, size);
    if (!SameEvents(EventsOf(bytes, chunks, &pending), whole) || pending)
        Fail("fed in chunks, the bytes make other events", data, size);
    return 0;
}
