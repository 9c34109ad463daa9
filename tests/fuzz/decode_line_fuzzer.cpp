// Fuzzes DecodeLine with each output encoding, the katakana rule, the "\x", "%u" and "\u"
// escapes, raw bytes and doubled escapes on and off. The first two input bytes pick the
// options; the rest, without its NULs (the pipeline drops them), is the record, held in an
// exactly sized buffer so that a read past its end is caught by AddressSanitizer, and decoded
// into a buffer of exactly MaxDecodedLength bytes so that a write past it is caught too. A
// record of ASCII bytes, whose only non-ASCII bytes come from escapes, must give text of the
// output encoding, and so must any record when raw bytes are read; neither may give a
// character that changes how the line is shown. Every way of the decoder's stop search and of
// its decoding of escape runs ahead (each instruction set the processor has) must find what the
// scalar one finds in the record, and the decoder compiled for each output encoding, which
// reads runs of UTF-8 escapes decoded ahead, must write what its twin that writes through the
// encoding's pointers and reads escape by escape writes. The records decoded in runs, as the
// batch converter decodes them, must give what DecodeLine gives with each LF written as CR LF.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "decode/code_table.h"
#include "decode/escape_run.h"
#include "decode/line_decoder.h"
#include "decode/output_encoding.h"
#include "decode/stop_search.h"

namespace {

const CodeTable& LoadTable() {
    static const std::unique_ptr<CodeTable> index = std::make_unique<CodeTable>();
    std::ifstream file(MAROVANE_SOURCE_DATA_DIR "/CodeTable.txt", std::ios::binary);
    static const std::string table((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
    if (table.size() != static_cast<size_t>(kCodeTableBytes)) {
        std::fprintf(stderr, "cannot load data/CodeTable.txt\n");
        std::abort();
    }
    IndexCodeTable(reinterpret_cast<const unsigned char*>(table.data()), table.size(), index.get());
    return *index;
}

void Fail(const char* what, const unsigned char* record, size_t length) {
    std::fprintf(stderr, "%s\nrecord (%zu bytes):", what, length);
    for (size_t k = 0; k < length; ++k) std::fprintf(stderr, " %02X", record[k]);
    std::fprintf(stderr, "\n");
    std::abort();
}

// Options byte: bit 0 EUC-JP output, else bit 2 UTF-8 output, else Shift_JIS; bit 1 the
// katakana rule; bits 3 and 4 the "\x" and "%u" escapes; bit 5 clears the top bit of every
// record byte, so that the checks of ASCII records run often.
constexpr uint8_t kEucBit = 1;
constexpr uint8_t kKanaBit = 2;
constexpr uint8_t kUtf8Bit = 4;
constexpr uint8_t kHexEscapesBit = 8;
constexpr uint8_t kUEscapesBit = 16;
constexpr uint8_t kAsciiBit = 32;
// Second options byte: bit 0 doubled escapes, bit 1 JSON's escapes, bit 2 raw bytes.
constexpr uint8_t kDoubledBit = 1;
constexpr uint8_t kJsonEscapesBit = 2;
constexpr uint8_t kRawBytesBit = 4;
constexpr size_t kOptionBytes = 2;

const OutputEncoding& EncodingOf(uint8_t options) {
    if (options & kEucBit) return kEucJpOutput;
    return (options & kUtf8Bit) ? kUtf8Output : kShiftJisOutput;
}

bool IsAscii(const unsigned char* bytes, size_t length) {
    for (size_t k = 0; k < length; ++k)
        if (bytes[k] >= 0x80) return false;
    return true;
}

bool InRange(unsigned char b, unsigned first, unsigned last) { return b >= first && b <= last; }

// Strict UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF, and no C1 controls
// (U+0080-U+009F), which some terminals obey.
bool IsValidUtf8(const unsigned char* s, size_t length) {
    for (size_t k = 0; k < length;) {
        const unsigned char lead = s[k];
        size_t size = 1;
        unsigned first = 0x80;
        unsigned last = 0xBF;
        if (lead < 0x80) {
            ++k;
            continue;
        } else if (InRange(lead, 0xC2, 0xDF)) {
            size = 2;
        } else if (InRange(lead, 0xE0, 0xEF)) {
            size = 3;
            if (lead == 0xE0) first = 0xA0;
            if (lead == 0xED) last = 0x9F;
        } else if (InRange(lead, 0xF0, 0xF4)) {
            size = 4;
            if (lead == 0xF0) first = 0x90;
            if (lead == 0xF4) last = 0x8F;
        } else {
            return false;
        }
        if (lead == 0xC2) first = 0xA0;
        if (k + size > length || !InRange(s[k + 1], first, last)) return false;
        for (size_t c = 2; c < size; ++c)
            if (!InRange(s[k + c], 0x80, 0xBF)) return false;
        k += size;
    }
    return true;
}

// The characters that change how a line is shown, besides the C1 controls that IsValidUtf8
// refuses: bidirectional controls, invisible characters, separators, the byte order mark and
// the noncharacters.
bool ChangesTheLine(unsigned c) {
    static const unsigned kRanges[][2] = {
        {0x00AD, 0x00AD}, {0x061C, 0x061C}, {0x115F, 0x1160}, {0x200B, 0x200B},
        {0x200E, 0x200F}, {0x2028, 0x202E}, {0x2060, 0x2064}, {0x2066, 0x206F},
        {0x3164, 0x3164}, {0xFDD0, 0xFDEF}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB},
    };
    for (const auto& range : kRanges)
        if (c >= range[0] && c <= range[1]) return true;
    return (c & 0xFFFE) == 0xFFFE;
}

// Whether valid UTF-8 holds such a character.
bool HoldsLineChanger(const unsigned char* s, size_t length) {
    for (size_t k = 0; k < length;) {
        const unsigned char lead = s[k];
        if (lead < 0x80) {
            ++k;
            continue;
        }
        const size_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        unsigned c = lead & (0x7F >> size);
        for (size_t m = 1; m < size; ++m) c = c << 6 | (s[k + m] & 0x3F);
        if (ChangesTheLine(c)) return true;
        k += size;
    }
    return false;
}

bool IsKana(unsigned char b) { return InRange(b, 0xA1, 0xDF); }

// CP932 as the converter writes it: ASCII, half-width katakana and pairs the code table holds.
bool IsTableShiftJis(const CodeTable& table, const unsigned char* s, size_t length) {
    for (size_t k = 0; k < length;) {
        const unsigned char b = s[k];
        if (b < 0x80 || IsKana(b)) {
            ++k;
            continue;
        }
        if (k + 1 == length || !HoldsSjis(table, b, s[k + 1])) return false;
        k += 2;
    }
    return true;
}

// EUC-JP as the converter writes it: ASCII, 8E and a half-width katakana, and pairs A1-FE
// whose JIS code the code table holds.
bool IsTableEucJp(const CodeTable& table, const unsigned char* s, size_t length) {
    for (size_t k = 0; k < length;) {
        const unsigned char b = s[k];
        if (b < 0x80) {
            ++k;
            continue;
        }
        if (k + 1 == length) return false;
        const unsigned char next = s[k + 1];
        const bool valid = b == 0x8E ? IsKana(next)
                                     : InRange(b, 0xA1, 0xFE) && InRange(next, 0xA1, 0xFE) &&
                                           HoldsJis(table, static_cast<unsigned char>(b & 0x7F),
                                                    static_cast<unsigned char>(next & 0x7F));
        if (!valid) return false;
        k += 2;
    }
    return true;
}

// Whether the output is text of its encoding.
bool IsTextOf(const OutputEncoding& encoding, const CodeTable& table, const unsigned char* s,
              size_t length) {
    if (&encoding == &kUtf8Output) return IsValidUtf8(s, length);
    if (&encoding == &kEucJpOutput) return IsTableEucJp(table, s, length);
    return IsTableShiftJis(table, s, length);
}

// Searches the record from each place with every way, into an output of the record's size.
void CheckStopSearches(const unsigned char* record, size_t length, bool highBytes) {
    const StopBytes kStops = {{'%', '+', '\n', '\\'}, highBytes};
    const std::unique_ptr<unsigned char[]> out(new unsigned char[length]);
    const std::unique_ptr<unsigned char[]> scalarOut(new unsigned char[length]);
    const unsigned char* const end = record + length;
    for (const unsigned char* from = record; from < end; from += 7) {
        const unsigned char* const stop =
            CopyUntilStopWith(StopSearch::kScalar, from, end, scalarOut.get(), kStops);
        for (const StopSearch search : {StopSearch::kSse2, StopSearch::kAvx2}) {
            if (!HasStopSearch(search)) continue;
            if (CopyUntilStopWith(search, from, end, out.get(), kStops) != stop ||
                std::memcmp(out.get(), scalarOut.get(), static_cast<size_t>(stop - from)) != 0 ||
                FindStopWith(search, from, end, kStops) != stop)
                Fail("a vector stop search differs from the scalar one", record, length);
        }
    }
}

// Decodes the escape run at each "%" of the record with every way.
void CheckEscapeRunDecoding(const unsigned char* record, size_t length) {
    const unsigned char* const end = record + length;
    unsigned char scalar[kMaxDecodedEscapes + kDecodedEscapesSlack];
    unsigned char bytes[kMaxDecodedEscapes + kDecodedEscapesSlack];
    for (const unsigned char* p = record; p < end; ++p) {
        if (*p != '%') continue;
        const int count = DecodeEscapeRunWith(StopSearch::kScalar, p, end, scalar);
        for (const StopSearch search : {StopSearch::kSse2, StopSearch::kAvx2}) {
            if (!HasStopSearch(search)) continue;
            if (DecodeEscapeRunWith(search, p, end, bytes) != count ||
                std::memcmp(bytes, scalar, static_cast<size_t>(count)) != 0)
                Fail("a vector decoding of escapes differs from the scalar one", record, length);
        }
    }
}

// DecodeLine through DecodeRecordThroughPointers, from a context as DecodeLine's was.
std::vector<unsigned char> DecodeThroughPointers(const unsigned char* record, size_t length,
                                                 DecodeContext context, size_t room) {
    std::vector<unsigned char> out(room);
    std::vector<unsigned char> undone(length);
    context.undone = undone.data();
    const unsigned char* const end = record + length;
    int written = 0;
    for (const unsigned char* p = record; p != end;) {
        written += DecodeRecordThroughPointers(p, end, out.data() + written, &context, &p);
        context.kanjiSeen = false;
    }
    out.resize(static_cast<size_t>(written));
    return out;
}

// DecodeLine's records through DecodeRecordsWithCrLf, each call given an exactly sized buffer
// with the least room it takes, so that runs stop early too; the records must number the lines.
std::vector<unsigned char> DecodeInRuns(const unsigned char* record, size_t length,
                                        DecodeContext context) {
    std::vector<unsigned char> undone(length);
    context.undone = undone.data();
    std::vector<unsigned char> decoded;
    const unsigned char* const end = record + length;
    int64_t records = 0;
    for (const unsigned char* p = record; p != end;) {
        const size_t room = MaxDecodedLength(static_cast<size_t>(end - p), context) + 1;
        const std::unique_ptr<unsigned char[]> out(new unsigned char[room]);
        const size_t written =
            DecodeRecordsWithCrLf(p, end, out.get(), room, &context, &p, &records);
        if (written > room) Fail("a run wrote past its room", record, length);
        decoded.insert(decoded.end(), out.get(), out.get() + written);
    }
    const auto lines = static_cast<int64_t>(std::count(record, end, '\n'));
    if (records != lines + (length > 0 && end[-1] != '\n'))
        Fail("the records of a run are miscounted", record, length);
    return decoded;
}

// The bytes with each LF written as CR LF.
std::vector<unsigned char> WithCrLf(const unsigned char* bytes, size_t length) {
    std::vector<unsigned char> expanded;
    for (size_t k = 0; k < length; ++k) {
        if (bytes[k] == '\n') expanded.push_back('\r');
        expanded.push_back(bytes[k]);
    }
    return expanded;
}

size_t CountOf(const unsigned char* bytes, size_t length, unsigned char c) {
    size_t n = 0;
    for (size_t k = 0; k < length; ++k) n += bytes[k] == c;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const CodeTable& table = LoadTable();
    if (size < kOptionBytes) return 0;
    const OutputEncoding& encoding = EncodingOf(data[0]);
    DecodeContext context{&encoding,
                          &table,
                          (data[0] & kKanaBit) != 0,
                          (data[0] & kHexEscapesBit) != 0,
                          (data[0] & kUEscapesBit) != 0,
                          (data[1] & kJsonEscapesBit) != 0,
                          (data[1] & kRawBytesBit) != 0};
    const uint8_t byteMask = (data[0] & kAsciiBit) != 0 ? 0x7F : 0xFF;

    std::vector<unsigned char> bytes;
    for (size_t k = kOptionBytes; k < size; ++k)
        if ((data[k] & byteMask) != 0) bytes.push_back(data[k] & byteMask);
    const size_t length = bytes.size();
    const std::unique_ptr<unsigned char[]> record(new unsigned char[length]);
    std::copy(bytes.begin(), bytes.end(), record.get());
    // Room for the rest of the record read undone, exactly the record's size.
    const std::unique_ptr<unsigned char[]> undone(new unsigned char[length]);
    context.readDoubledEscapes = (data[1] & kDoubledBit) != 0;
    context.undone = undone.get();
    const size_t room = MaxDecodedLength(length, context);
    const std::unique_ptr<unsigned char[]> out(new unsigned char[room]);

    CheckStopSearches(record.get(), length, context.readRawBytes);
    CheckEscapeRunDecoding(record.get(), length);
    const std::vector<unsigned char> twin =
        DecodeThroughPointers(record.get(), length, context, room);
    const std::vector<unsigned char> inRuns = DecodeInRuns(record.get(), length, context);
    const int written = DecodeLine(record.get(), length, out.get(), &context);
    if (written < 0 || static_cast<size_t>(written) > room)
        Fail("the length returned is out of bounds", record.get(), length);
    const auto produced = static_cast<size_t>(written);
    if (!std::equal(twin.begin(), twin.end(), out.get(), out.get() + produced))
        Fail("the decoder for the encoding differs from its twin", record.get(), length);
    if (inRuns != WithCrLf(out.get(), produced))
        Fail("the records decoded in runs differ from DecodeLine's", record.get(), length);
    if (std::memchr(out.get(), 0, produced) != nullptr)
        Fail("a NUL in the output would cut the record", record.get(), length);

    if (&encoding != &kUtf8Output && !context.readRawBytes && produced > length)
        Fail("output longer than the record", record.get(), length);
    if (length > 0 && record[length - 1] == '\n' && (produced == 0 || out[produced - 1] != '\n'))
        Fail("the line end was lost", record.get(), length);
    for (unsigned char c = 1; c < 0x20; ++c)
        if (CountOf(out.get(), produced, c) > CountOf(record.get(), length, c))
            Fail("a control byte appeared that the record did not hold", record.get(), length);
    // Escapes never produce what is no text of the output encoding: only a record's own raw
    // bytes can, unless they are read. Shift_JIS and EUC-JP output write characters of the code
    // table only, which holds none that changes the line.
    if (!IsAscii(record.get(), length) && !context.readRawBytes) return 0;
    if (!IsTextOf(encoding, table, out.get(), produced))
        Fail("no text of the output encoding", record.get(), length);
    if (&encoding == &kUtf8Output && HoldsLineChanger(out.get(), produced))
        Fail("a decoded character changes how the line is shown", record.get(), length);
    return 0;
}
