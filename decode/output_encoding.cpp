/*
 * Builds one OutputEncoding from each writer type's static functions, so the pointer path writes
 * what the inline writers write, and maps an Encoding to it.
 */
#include "decode/output_encoding.h"

#include "decode/output_writers.h"

namespace {

template <class Writer>
constexpr OutputEncoding OutputOf(Encoding encoding) {
    return {encoding, Writer::CodePoint, Writer::Jis, Writer::Sjis, Writer::Kana};
}

}  // namespace

const OutputEncoding kShiftJisOutput = OutputOf<ShiftJisWriter>(Encoding::kShiftJis);
const OutputEncoding kEucJpOutput = OutputOf<EucJpWriter>(Encoding::kEucJp);
const OutputEncoding kUtf8Output = OutputOf<Utf8Writer>(Encoding::kUtf8);

const OutputEncoding& OutputEncodingFor(Encoding encoding) {
    switch (encoding) {
        case Encoding::kEucJp:
            return kEucJpOutput;
        case Encoding::kUtf8:
            return kUtf8Output;
        case Encoding::kShiftJis:
            break;
    }
    // Shift_JIS also answers for any other value.
    return kShiftJisOutput;
}
