#include "platform/terminal/terminal_input.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/terminal/utf8_length.h"

namespace {

constexpr char kEsc = '\x1b';
constexpr unsigned char kBackspaceByte = 0x7F;
constexpr unsigned char kCtrlH = 0x08;
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kFirstNonAscii = 0x80;
constexpr int kControlToLetter = 0x40;  // Ctrl+C is 0x03: 0x03 | 0x40 is 'C'

constexpr size_t kLongestSequence = 32;  // anything longer is line noise, not a key
constexpr int kMaxParams = 4;
constexpr int kMaxParamValue = 9999;
constexpr size_t kX10MousePayload = 3;
constexpr char kCursorReport = 'R';  // ESC [ row ; column R

// SGR mouse button code: button number, modifier bits, motion and wheel flags.
constexpr int kMouseButtonBits = 0x03;
constexpr int kMouseShift = 0x04;
constexpr int kMouseAlt = 0x08;
constexpr int kMouseCtrl = 0x10;
constexpr int kMouseMotion = 0x20;
constexpr int kMouseWheel = 0x40;

// One decoding step: the bytes it used (0: wait for more) and the event they made, if any.
struct Step {
    size_t used = 0;
    bool hasEvent = false;
    KeyEvent event;
};

Step Wait() { return {}; }

Step Drop(size_t used) {
    Step step;
    step.used = used;
    return step;
}

Step Emit(size_t used, const KeyEvent& event) { return {used, true, event}; }

KeyEvent MakeKey(Key key) {
    KeyEvent event;
    event.key = key;
    return event;
}

KeyEvent MakeText(std::string_view text) {
    KeyEvent event = MakeKey(Key::kText);
    event.text.assign(text);
    return event;
}

KeyEvent MakeControl(int letter) {
    KeyEvent event = MakeKey(Key::kControl);
    event.ctrl = true;
    event.number = letter;
    return event;
}

// xterm's modifier parameter: 1 plus Shift 1, Alt 2, Ctrl 4.
void ApplyModifier(int param, KeyEvent* event) {
    const int bits = param - 1;
    if (bits <= 0) return;
    event->shift = (bits & 1) != 0;
    event->alt = (bits & 2) != 0;
    event->ctrl = (bits & 4) != 0;
}

struct Params {
    int values[kMaxParams] = {};
    int count = 0;
    bool valid = true;
};

// "1;5" -> {1, 5}. Anything but digits and semicolons (private markers such as '?' or '>')
// makes them invalid: such sequences are replies and reports, not keys.
Params ParseParams(std::string_view text) {
    Params params;
    if (text.empty()) return params;
    params.count = 1;
    for (const char c : text) {
        if (c == ';' && params.count < kMaxParams) {
            ++params.count;
        } else if (c >= '0' && c <= '9') {
            int& value = params.values[params.count - 1];
            value = std::min(value * 10 + (c - '0'), kMaxParamValue);
        } else {
            params.valid = false;
            return params;
        }
    }
    return params;
}

// The extent of an escape sequence (ECMA-48): parameter bytes, intermediate bytes, a final
// byte.
struct Sequence {
    enum State { kComplete, kIncomplete, kBroken } state;
    size_t paramsEnd;      // parameters run from where the scan began to here
    size_t end;            // bytes up to and with the final byte (kBroken: bytes to drop)
    bool hasIntermediate;  // none of the keys we know has one
};

// The scan stops at kLongestSequence bytes, so that an overlong sequence is cut at the same
// place whether its bytes came in one read or in several.
Sequence ScanSequence(std::string_view s, size_t start) {
    const size_t limit = std::min(s.size(), kLongestSequence);
    size_t i = start;
    while (i < limit && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
    const size_t paramsEnd = i;
    while (i < limit && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
    const bool hasIntermediate = i != paramsEnd;
    if (i == kLongestSequence) return {Sequence::kBroken, paramsEnd, i, hasIntermediate};
    if (i == s.size()) return {Sequence::kIncomplete, paramsEnd, i, hasIntermediate};
    if (s[i] < 0x40 || s[i] > 0x7E) return {Sequence::kBroken, paramsEnd, i, hasIntermediate};
    return {Sequence::kComplete, paramsEnd, i + 1, hasIntermediate};
}

struct KeyCode {
    int code;
    Key key;
    int function;  // for Key::kFunction
};

bool FindKey(const KeyCode* codes, size_t count, int code, KeyEvent* event) {
    for (size_t i = 0; i < count; ++i) {
        if (codes[i].code != code) continue;
        *event = MakeKey(codes[i].key);
        event->number = codes[i].function;
        return true;
    }
    return false;
}

// ESC [ letter and ESC O letter.
constexpr KeyCode kLetterCodes[] = {
    {'A', Key::kUp, 0},       {'B', Key::kDown, 0},     {'C', Key::kRight, 0},
    {'D', Key::kLeft, 0},     {'H', Key::kHome, 0},     {'F', Key::kEnd, 0},
    {'Z', Key::kBackTab, 0},  {'P', Key::kFunction, 1}, {'Q', Key::kFunction, 2},
    {'R', Key::kFunction, 3}, {'S', Key::kFunction, 4},
};

// ESC [ code ~: the editing keys (with both numberings of Home and End) and F1-F12.
constexpr KeyCode kTildeCodes[] = {
    {1, Key::kHome, 0},       {2, Key::kInsert, 0},     {3, Key::kDelete, 0},
    {4, Key::kEnd, 0},        {5, Key::kPageUp, 0},     {6, Key::kPageDown, 0},
    {7, Key::kHome, 0},       {8, Key::kEnd, 0},        {11, Key::kFunction, 1},
    {12, Key::kFunction, 2},  {13, Key::kFunction, 3},  {14, Key::kFunction, 4},
    {15, Key::kFunction, 5},  {17, Key::kFunction, 6},  {18, Key::kFunction, 7},
    {19, Key::kFunction, 8},  {20, Key::kFunction, 9},  {21, Key::kFunction, 10},
    {23, Key::kFunction, 11}, {24, Key::kFunction, 12},
};

bool LetterKey(char final, KeyEvent* event) {
    return FindKey(kLetterCodes, std::size(kLetterCodes), final, event);
}

bool TildeKey(int code, KeyEvent* event) {
    return FindKey(kTildeCodes, std::size(kTildeCodes), code, event);
}

// ESC [ < button ; x ; y M (press) or m (release), x and y counted from 1.
Step DecodeSgrMouse(std::string_view paramText, char final, size_t used) {
    const Params params = ParseParams(paramText);
    if (!params.valid || params.count != 3 || (final != 'M' && final != 'm')) return Drop(used);
    const int code = params.values[0];
    KeyEvent event = MakeKey(Key::kMouse);
    event.motion = (code & kMouseMotion) != 0;
    // Every value these bits can take is a MouseButton.
    event.button = static_cast<MouseButton>(code & (kMouseWheel | kMouseButtonBits));
    event.shift = (code & kMouseShift) != 0;
    event.alt = (code & kMouseAlt) != 0;
    event.ctrl = (code & kMouseCtrl) != 0;
    event.x = std::max(params.values[1] - 1, 0);
    event.y = std::max(params.values[2] - 1, 0);
    event.press = final == 'M' && !event.motion;
    return Emit(used, event);
}

// Alt with a key whose byte happens to start a sequence ('[' or 'O'), or a sequence cut short.
Step DecodeUnfinished(std::string_view s) {
    if (s.size() > 2) return Drop(s.size());
    KeyEvent event = MakeText(s.substr(1, 1));
    event.alt = true;
    return Emit(2, event);
}

Step DecodeCsi(std::string_view s, bool final) {
    const Sequence seq = ScanSequence(s, 2);
    if (seq.state == Sequence::kIncomplete) return final ? DecodeUnfinished(s) : Wait();
    if (seq.state == Sequence::kBroken || seq.hasIntermediate) return Drop(seq.end);
    const std::string_view paramText = s.substr(2, seq.paramsEnd - 2);
    const char last = s[seq.end - 1];
    if (!paramText.empty() && paramText[0] == '<') {
        return DecodeSgrMouse(paramText.substr(1), last, seq.end);
    }
    if (paramText.empty() && last == 'M') {
        // An old-style mouse report whose three raw bytes would otherwise pass for text.
        if (s.size() < seq.end + kX10MousePayload) return final ? Drop(s.size()) : Wait();
        return Drop(seq.end + kX10MousePayload);
    }
    const Params params = ParseParams(paramText);
    // A cursor position report that came after the width probe stopped waiting: F3 with
    // modifiers takes this form too, but always with row 1.
    if (last == kCursorReport && params.count == 2 && params.values[0] != 1) return Drop(seq.end);
    KeyEvent event;
    const bool known = params.valid &&
                       (last == '~' ? TildeKey(params.values[0], &event) : LetterKey(last, &event));
    if (!known) return Drop(seq.end);
    if (params.count >= 2) ApplyModifier(params.values[1], &event);
    return Emit(seq.end, event);
}

// ESC O final, sent for arrows, Home/End and F1-F4 in the terminal's application mode; some
// terminals put a modifier before the final byte.
Step DecodeSs3(std::string_view s, bool final) {
    const Sequence seq = ScanSequence(s, 2);
    if (seq.state == Sequence::kIncomplete) return final ? DecodeUnfinished(s) : Wait();
    if (seq.state == Sequence::kBroken || seq.hasIntermediate) return Drop(seq.end);
    const Params params = ParseParams(s.substr(2, seq.paramsEnd - 2));
    const char last = s[seq.end - 1];
    KeyEvent event;
    if (last == 'M') {
        event = MakeKey(Key::kEnter);  // keypad Enter
    } else if (!params.valid || !LetterKey(last, &event)) {
        return Drop(seq.end);
    }
    if (params.count >= 1) ApplyModifier(params.values[params.count - 1], &event);
    return Emit(seq.end, event);
}

Step DecodeUtf8(std::string_view s, bool final) {
    const size_t length = Utf8Length(static_cast<unsigned char>(s[0]));
    if (length == 0) return Drop(1);
    for (size_t i = 1; i < length; ++i) {
        if (i == s.size()) return final ? Drop(i) : Wait();
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return Drop(i);
    }
    return Emit(length, MakeText(s.substr(0, length)));
}

// A key that is not an escape sequence: a control byte, ASCII or a UTF-8 character.
Step DecodePlain(std::string_view s, bool final) {
    const auto byte = static_cast<unsigned char>(s[0]);
    switch (byte) {
        case '\r':
        case '\n':
            return Emit(1, MakeKey(Key::kEnter));
        case '\t':
            return Emit(1, MakeKey(Key::kTab));
        case kBackspaceByte:
        case kCtrlH:
            return Emit(1, MakeKey(Key::kBackspace));
        default:
            break;
    }
    if (byte < kFirstPrintable) return Emit(1, MakeControl(byte | kControlToLetter));
    if (byte < kFirstNonAscii) return Emit(1, MakeText(s.substr(0, 1)));
    return DecodeUtf8(s, final);
}

Step DecodeEscape(std::string_view s, bool final) {
    if (s.size() == 1) return final ? Emit(1, MakeKey(Key::kEscape)) : Wait();
    if (s[1] == '[') return DecodeCsi(s, final);
    if (s[1] == 'O') return DecodeSs3(s, final);
    if (s[1] == kEsc) return Emit(1, MakeKey(Key::kEscape));
    // ESC before a key is how terminals send Alt with it.
    Step step = DecodePlain(s.substr(1), final);
    if (step.used == 0) return Wait();
    if (!step.hasEvent) return Emit(1, MakeKey(Key::kEscape));  // the bad byte goes next
    step.used += 1;
    step.event.alt = true;
    return step;
}

}  // namespace

void TerminalInput::Feed(const char* bytes, size_t n) {
    pending_.append(bytes, n);
    DecodePending(false);
}

bool TerminalInput::Next(KeyEvent* event) {
    if (ready_.empty()) return false;
    *event = std::move(ready_.front());
    ready_.pop_front();
    return true;
}

void TerminalInput::Flush() { DecodePending(true); }

void TerminalInput::DecodePending(bool final) {
    size_t at = 0;
    while (at < pending_.size()) {
        const std::string_view rest = std::string_view(pending_).substr(at);
        const Step step = rest[0] == kEsc ? DecodeEscape(rest, final) : DecodePlain(rest, final);
        if (step.used == 0) break;  // the rest of a sequence is still on its way
        if (step.hasEvent) ready_.push_back(step.event);
        at += step.used;
    }
    pending_.erase(0, at);
}
