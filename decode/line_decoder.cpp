#include "decode/line_decoder.h"

#include "decode/decode_flags.h"
#include "decode/escape.h"
#include "decode/euc_reader.h"
#include "decode/sjis_reader.h"
#include "decode/utf8_reader.h"

namespace {

constexpr int kEscapeBytes = 3;

bool EndsValue(unsigned char c) {
    return c == '&' || c == ' ' || c == '"' || c == '\r' || c == '\n';
}

// Decodes the escape at p when something takes it: a reserved escape, else the readers in
// their fixed order. Returns 0 when nothing does.
int DecodeEscape(const unsigned char* p, unsigned char* out, char outCode, ReaderResult* result) {
    if (p[1] != 0 && IsReservedEscape(p[1], p[2])) {
        out[0] = static_cast<unsigned char>(EscapeByte(p));
        *result = {kEscapeBytes, 1};
        return 1;
    }
    if (ProbeUtf8Run(p) && ReadUtf8Run(p, out, outCode, result)) return 1;
    return ReadEucRun(p, out, outCode, result) || ReadSjisRun(p, out, outCode, result);
}

}  // namespace

void DecodeLine(const unsigned char* in, unsigned char* out, char outCode) {
    int i = 0;
    int o = 0;
    bool inValue = false;
    for (unsigned char c; (c = in[i]) != 0;) {
        if (c == '%') {
            ReaderResult taken{};
            if (DecodeEscape(in + i, out + o, outCode, &taken)) {
                i += taken.consumed;
                o += taken.produced;
                // A "+" right after an escape is a space, inside a value or not.
                if (in[i] == '+') {
                    out[o++] = ' ';
                    ++i;
                }
            } else {
                out[o++] = '%';
                ++i;
            }
            continue;
        }
        if (inValue) {
            out[o++] = c == '+' ? ' ' : c;
            inValue = !EndsValue(c);
        } else {
            out[o++] = c;
            inValue = c == '=';
        }
        ++i;
    }
    g_bLineDone = 1;
}
