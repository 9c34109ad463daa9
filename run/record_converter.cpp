#include "run/record_converter.h"

#include <cstring>

#include "decode/line_decoder.h"
#include "platform/system/sleep.h"

namespace {

constexpr unsigned char kCr = '\r';
constexpr unsigned char kLf = '\n';

// Writes the decoded record's line end as CR LF. A record holds one LF at most, as its last
// byte, and the decoder neither adds an LF nor moves it (the fuzzer checks both), so only the
// last byte needs a look. Returns the new length.
size_t ExpandLineEnd(unsigned char* text, size_t n) {
    if (n == 0 || text[n - 1] != kLf) return n;
    text[n - 1] = kCr;
    text[n] = kLf;
    return n + 1;
}

}  // namespace

bool RecordConverter::Convert(const unsigned char* text, size_t length, ByteBuffer* out,
                              int64_t* records) {
    // Enough for most texts at once; a record that needs more makes the buffer grow.
    if (!out->ReserveMore(length + length / 16)) return false;
    const unsigned char* const end = text + length;
    BufferRecordFilter filter(reinterpret_cast<const char*>(text), length, settings_.filter);
    for (const unsigned char* record = text; record != end;) {
        const auto* lf = static_cast<const unsigned char*>(
            std::memchr(record, kLf, static_cast<size_t>(end - record)));
        const unsigned char* const next = lf != nullptr ? lf + 1 : end;
        const auto recordLength = static_cast<size_t>(next - record);
        ++*records;
        if (filter.Passes(reinterpret_cast<const char*>(record), recordLength) &&
            !ConvertRecord(record, recordLength, out))
            return false;
        context_.bKanjiSeen = 0;  // the katakana rule looks within one record
        record = next;
    }
    return true;
}

bool RecordConverter::ConvertRecord(const unsigned char* record, size_t length, ByteBuffer* out) {
    // Room for the decoded record and a CR before its LF.
    if (!out->ReserveMore(MaxDecodedLength(length) + 1)) return false;
    const int decoded = DecodeLine(record, length, out->End(), &context_);
    out->SetLength(out->Length() + ExpandLineEnd(out->End(), static_cast<size_t>(decoded)));
    if (settings_.pauseMs > 0) Sleep(settings_.pauseMs);
    return true;
}
