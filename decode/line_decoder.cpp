#include "decode/line_decoder.h"

#include "decode/escape_decoder.h"
#include "decode/stop_search.h"

namespace {

constexpr unsigned char kLf = '\n';

// The decoder stops at escapes, at "+" and at the record's end; everything between is copied.
// With "\x" or JSON's escapes read, a backslash starts one too; with raw bytes read, a byte
// 80-FF starts a run of them.
// Indexed by whether raw bytes are read, then whether backslash escapes are.
constexpr StopBytes kStops[2][2] = {
    {{{'%', '+', kLf, '%'}}, {{'%', '+', kLf, '\\'}}},
    {{{'%', '+', kLf, '%'}, true}, {{'%', '+', kLf, '\\'}, true}},
};

const StopBytes& StopsFor(const DecodeContext& context) {
    return kStops[context.readRawBytes][ReadsBackslashEscapes(context)];
}

// The bytes that end a form value ("q=a+b&page=2 HTTP/1.1"). A value starts after "=".
bool ClosesValue(unsigned char c) {
    return c == '&' || c == ' ' || c == '"' || c == '\r' || c == kLf;
}

// Whether a "+" stands inside a form value, where it is a space. The nearest "=" or closer
// before it tells: values are rare enough that looking back beats following every one of them
// on the way. Each byte is looked at once, however many "+" the record holds; the bytes of
// escapes are hex digits, never an "=" or a closer.
class ValueTracker {
  public:
    explicit ValueTracker(const unsigned char* recordStart) : known_(recordStart) {}

    bool InsideAt(const unsigned char* plus) {
        for (const unsigned char* q = plus; q != known_;) {
            const unsigned char c = *--q;
            if (c == '=' || ClosesValue(c)) {
                inside_ = c == '=';
                break;
            }
        }
        known_ = plus;
        return inside_;
    }

  private:
    const unsigned char* known_;  // inside_ holds there
    bool inside_ = false;         // a record starts outside any value
};

}  // namespace

int DecodeRecord(const unsigned char* in, const unsigned char* end, unsigned char* out,
                 DecodeContext* context, const unsigned char** next) {
    const StopBytes& stops = StopsFor(*context);
    ValueTracker value(in);
    const unsigned char* p = in;
    unsigned char* o = out;
    while (p != end) {
        // The output has room for the rest of the record as it is, which the copy may fill.
        const unsigned char* const stop = CopyUntilStop(p, end, o, stops);
        o += stop - p;
        p = stop;
        if (p == end) break;

        const unsigned char c = *p;
        if (c == kLf) {
            *o++ = c;
            ++p;
            break;
        }
        if (c == '+') {
            *o++ = value.InsideAt(p) ? ' ' : '+';
            ++p;
            continue;
        }
        ReaderResult taken{};
        const bool decoded = DecodeEscape(p, end, o, context, &taken);
        p += taken.consumed;
        o += taken.produced;
        // A "+" right after a decoded escape is a space, inside a value or not.
        if (decoded && p != end && *p == '+') {
            *o++ = ' ';
            ++p;
        }
    }
    *next = p;
    return static_cast<int>(o - out);
}

int DecodeLine(const unsigned char* in, size_t length, unsigned char* out, DecodeContext* context) {
    const unsigned char* const end = in + length;
    int written = 0;
    for (const unsigned char* p = in; p != end;)
        written += DecodeRecord(p, end, out + written, context, &p);
    return written;
}
