#include "decode/u_escape_reader.h"

#include "decode/code_point_run.h"
#include "decode/escape.h"
#include "decode/hex_digits.h"
#include "decode/output_writers.h"

namespace {

constexpr int kUEscapeBytes = 6;  // "%u" and four hex digits
constexpr int kUnitDigits = 4;
constexpr int kFirstReadUnit = 0xA0;  // below: ASCII and the C1 controls
constexpr int kFirstHighSurrogate = 0xD800;
constexpr int kFirstLowSurrogate = 0xDC00;
constexpr int kLastLowSurrogate = 0xDFFF;
// The first code point past the 16-bit range; a surrogate pair adds its 20 bits to it.
constexpr unsigned kFirstSupplementary = 0x10000;
constexpr int kSurrogateBits = 10;

bool IsHighSurrogate(int unit) { return unit >= kFirstHighSurrogate && unit < kFirstLowSurrogate; }
bool IsLowSurrogate(int unit) { return unit >= kFirstLowSurrogate && unit <= kLastLowSurrogate; }

// The two forms of a unit's escape: JavaScript's "%uXXXX" (escape() wrote "u"; "%U" is read too)
// and JSON's "\uXXXX" (a lower-case "u" only). What is not written as a character stays as
// written, as escapes of their introducer's family do.
struct PercentU {
    using Escape = PercentEscape;
    static bool Probe(const unsigned char* p, const unsigned char* end) {
        return ProbeUEscapeRun(p, end);
    }
};
struct JsonU {
    using Escape = HexEscape;
    static bool Probe(const unsigned char* p, const unsigned char* end) {
        return ProbeJsonEscapeRun(p, end);
    }
};

// The unit of the escape at p, or -1.
template <class Form>
int UnitAt(const unsigned char* p, const unsigned char* end) {
    // Fewer than six bytes, or a wrong introducer, gives -1, which ReadCharacter then rejects as
    // below kFirstReadUnit.
    if (end - p < kUEscapeBytes || !Form::Probe(p, end)) return -1;
    // The four digits start after the two-byte introducer.
    return ParseHex(p + 2, kUnitDigits, false);
}

// The character at p, one unit or a surrogate pair of the same form; of length 0 when p holds
// none.
template <class Form>
InputCharacter ReadCharacter(const unsigned char* p, const unsigned char* end) {
    constexpr InputCharacter kNone{0, 0};
    const int unit = UnitAt<Form>(p, end);
    // A unit below 00A0, a failed parse's -1 and a lone low surrogate all end the run at p.
    if (unit < kFirstReadUnit || IsLowSurrogate(unit)) return kNone;
    // A unit that is not a surrogate is itself the code point, and takes one six-byte escape.
    if (!IsHighSurrogate(unit)) return {kUEscapeBytes, static_cast<unsigned>(unit)};
    const int low = UnitAt<Form>(p + kUEscapeBytes, end);
    if (!IsLowSurrogate(low)) return kNone;
    // For "%uD83D%uDE00": 0x10000 + (0x3D << 10 | 0x200) = 0x1F600, taking 12 input bytes.
    return {
        2 * kUEscapeBytes,
        kFirstSupplementary + (static_cast<unsigned>(unit - kFirstHighSurrogate) << kSurrogateBits |
                               static_cast<unsigned>(low - kFirstLowSurrogate))};
}

template <class Form, class Writer>
ReaderResult ReadRun(Writer writer, const unsigned char* p, const unsigned char* end,
                     unsigned char* out, const DecodeContext& context) {
    // Form::Escape is passed along so that a character the encoding cannot write is kept in its
    // own escape family.
    return ReadCodePointRun(
        writer, typename Form::Escape{}, p, end, out, context,
        [](const unsigned char* at, const unsigned char* e) { return ReadCharacter<Form>(at, e); });
}

}  // namespace

bool ProbeUEscapeRun(const unsigned char* p, const unsigned char* end) {
    // Checks only the two-byte introducer; UnitAt checks the length and digits later.
    return end - p >= 2 && p[0] == '%' && (p[1] == 'u' || p[1] == 'U');
}

bool ProbeJsonEscapeRun(const unsigned char* p, const unsigned char* end) {
    // Only a lower-case "u" is taken here, unlike the percent form, which takes either case.
    return end - p >= 2 && p[0] == '\\' && p[1] == 'u';
}

template <class Writer>
ReaderResult ReadUEscapeRunAs(Writer writer, const unsigned char* p, const unsigned char* end,
                              unsigned char* out, DecodeContext* context) {
    return ReadRun<PercentU>(writer, p, end, out, *context);
}

template <class Writer>
ReaderResult ReadJsonEscapeRunAs(Writer writer, const unsigned char* p, const unsigned char* end,
                                 unsigned char* out, DecodeContext* context) {
    return ReadRun<JsonU>(writer, p, end, out, *context);
}

#define MAROVANE_READ_U_ESCAPE_RUNS_AS(Writer)                                                    \
    template ReaderResult ReadUEscapeRunAs(Writer, const unsigned char*, const unsigned char*,    \
                                           unsigned char*, DecodeContext*);                       \
    template ReaderResult ReadJsonEscapeRunAs(Writer, const unsigned char*, const unsigned char*, \
                                              unsigned char*, DecodeContext*);
MAROVANE_FOR_EACH_WRITER(MAROVANE_READ_U_ESCAPE_RUNS_AS)

ReaderResult ReadUEscapeRun(const unsigned char* p, const unsigned char* end, unsigned char* out,
                            DecodeContext* context) {
    // The writer is picked from the context's output encoding, as the other readers pick theirs.
    return ReadUEscapeRunAs(AnyWriter{context->encoding}, p, end, out, context);
}

ReaderResult ReadJsonEscapeRun(const unsigned char* p, const unsigned char* end, unsigned char* out,
                               DecodeContext* context) {
    // The same as above, for the JSON form.
    return ReadJsonEscapeRunAs(AnyWriter{context->encoding}, p, end, out, context);
}
