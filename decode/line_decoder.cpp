#include "decode/line_decoder.h"

#include <cstring>

#include "decode/double_escapes.h"
#include "decode/escape_decoder.h"
#include "decode/output_writers.h"
#include "decode/stop_search.h"

namespace {

constexpr unsigned char kCr = '\r';
constexpr unsigned char kLf = '\n';

// The decoder stops at escapes, at "+" and at the record's end; everything between is copied.
// With "\x" or JSON's escapes read, a backslash starts one too; with raw bytes read, a byte
// 80-FF starts a run of them.
// Indexed by whether raw bytes are read, then whether backslash escapes are.
constexpr StopBytes kStops[2][2] = {
    {WithLowNibbleTable({{'%', '+', kLf, '%'}}), WithLowNibbleTable({{'%', '+', kLf, '\\'}})},
    {WithLowNibbleTable({{'%', '+', kLf, '%'}, true}),
     WithLowNibbleTable({{'%', '+', kLf, '\\'}, true})},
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

    // The record goes on at `to`, another copy of it, from the place `from`: what holds at
    // `from` holds there.
    void MoveTo(const unsigned char* from, const unsigned char* to) {
        InsideAt(from);
        known_ = to;
    }

  private:
    const unsigned char* known_;  // inside_ holds there
    bool inside_ = false;         // a record starts outside any value
};

// Where the record at p, in a text that ends at `end`, ends: after its LF, or at `end`.
const unsigned char* EndOfRecord(const unsigned char* p, const unsigned char* end) {
    const auto* lf =
        static_cast<const unsigned char*>(std::memchr(p, kLf, static_cast<size_t>(end - p)));
    return lf != nullptr ? lf + 1 : end;
}

// Goes on reading the record from its doubled escape at *p in context->undone, undone up to the
// record's end, which it returns. In the undone rest "%25" is "%" again, so this happens once.
[[gnu::noinline]] const unsigned char* ReadRestUndone(const unsigned char** p,
                                                      const unsigned char** end,
                                                      DecodeContext* context, ValueTracker* value) {
    const unsigned char* const recordEnd = EndOfRecord(*p, *end);
    const auto rest = static_cast<size_t>(recordEnd - *p);
    *end = context->undone + UndoDoubleEscapes(*p, rest, context->undone, context->readUEscapes);
    value->MoveTo(*p, context->undone);
    *p = context->undone;
    context->readDoubledEscapes = false;
    return recordEnd;
}

// The record's LF is written as CR LF when kCrLf.
template <bool kCrLf, class Writer>
int DecodeRecordAs(Writer writer, const StopBytes& stops, CopySearch copyUntilStop,
                   const unsigned char* in, const unsigned char* end, unsigned char* out,
                   DecodeContext* context, const unsigned char** next) {
    ValueTracker value(in);
    const unsigned char* p = in;
    unsigned char* o = out;
    const unsigned char* recordEnd = nullptr;  // set once the rest is read undone
    while (p != end) {
        // The output has room for the rest of the record as it is, which the copy may fill.
        // Escape runs often follow one another ("%E6%9D%B1+%E4%BA%AC"): a run at p needs no
        // search.
        const unsigned char* const stop = *p == '%' ? p : copyUntilStop(p, end, o, stops);
        o += stop - p;
        p = stop;
        if (p == end) break;

        const unsigned char c = *p;
        if (c == kLf) {
            if constexpr (kCrLf) *o++ = kCr;
            *o++ = c;
            ++p;
            break;
        }
        if (c == '+') {
            *o++ = value.InsideAt(p) ? ' ' : '+';
            ++p;
            continue;
        }
        ReaderResult taken;
        const EscapeOutcome outcome = DecodeEscape(writer, p, end, o, context, &taken);
        if (outcome == EscapeOutcome::kDoubled) {
            recordEnd = ReadRestUndone(&p, &end, context, &value);
            continue;
        }
        p += taken.consumed;
        o += taken.produced;
        // A "+" right after a decoded escape is a space, inside a value or not.
        if (outcome == EscapeOutcome::kDecoded && p != end && *p == '+') {
            *o++ = ' ';
            ++p;
        }
    }
    *next = p;
    if (recordEnd != nullptr) {
        *next = recordEnd;
        context->readDoubledEscapes = true;
    }
    return static_cast<int>(o - out);
}

template <class Writer>
size_t DecodeRecordsAs(Writer writer, const unsigned char* in, const unsigned char* end,
                       unsigned char* out, size_t room, DecodeContext* context,
                       const unsigned char** next, int64_t* records) {
    const StopBytes& stops = StopsFor(*context);
    const CopySearch copyUntilStop = CopySearchFor(stops);
    const unsigned char* p = in;
    unsigned char* o = out;
    unsigned char* const outEnd = out + room;
    int64_t count = 0;
    // A record fits when the rest of the text would, decoded, with a CR before its LF.
    while (p != end && MaxDecodedLength(static_cast<size_t>(end - p), *context) <
                           static_cast<size_t>(outEnd - o)) {
        o += DecodeRecordAs<true>(writer, stops, copyUntilStop, p, end, o, context, &p);
        context->kanjiSeen = false;
        ++count;
    }
    *next = p;
    *records += count;
    return static_cast<size_t>(o - out);
}

}  // namespace

int DecodeRecord(const unsigned char* in, const unsigned char* end, unsigned char* out,
                 DecodeContext* context, const unsigned char** next) {
    return WithWriterFor(*context->encoding, [&](auto writer) {
        const StopBytes& stops = StopsFor(*context);
        return DecodeRecordAs<false>(writer, stops, CopySearchFor(stops), in, end, out, context,
                                     next);
    });
}

size_t DecodeRecordsWithCrLf(const unsigned char* in, const unsigned char* end, unsigned char* out,
                             size_t room, DecodeContext* context, const unsigned char** next,
                             int64_t* records) {
    return WithWriterFor(*context->encoding, [&](auto writer) {
        return DecodeRecordsAs(writer, in, end, out, room, context, next, records);
    });
}

int DecodeRecordThroughPointers(const unsigned char* in, const unsigned char* end,
                                unsigned char* out, DecodeContext* context,
                                const unsigned char** next) {
    const StopBytes& stops = StopsFor(*context);
    return DecodeRecordAs<false>(AnyWriter{context->encoding}, stops, CopySearchFor(stops), in, end,
                                 out, context, next);
}

int DecodeLine(const unsigned char* in, size_t length, unsigned char* out, DecodeContext* context) {
    const unsigned char* const end = in + length;
    int written = 0;
    for (const unsigned char* p = in; p != end;) {
        written += DecodeRecord(p, end, out + written, context, &p);
        context->kanjiSeen = false;
    }
    return written;
}
