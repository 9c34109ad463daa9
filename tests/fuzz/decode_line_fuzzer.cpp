// Fuzzes DecodeLine with both output encodings and the katakana rule on and off.
// The first input byte picks the options; the rest is the record, held in an exactly sized
// buffer so that a read past the record's NUL is caught by AddressSanitizer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "decode/code_table.h"
#include "decode/decode_flags.h"
#include "decode/line_decoder.h"
#include "decode/run_settings.h"

namespace {

void LoadTable() {
    std::ifstream file(MAROVANE_SOURCE_DATA_DIR "/CodeTable.txt", std::ios::binary);
    static const std::string table((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
    if (table.size() != static_cast<size_t>(kCodeTableBytes)) {
        std::fprintf(stderr, "cannot load data/CodeTable.txt\n");
        std::abort();
    }
    IndexCodeTable(reinterpret_cast<const unsigned char*>(table.data()), table.size());
}

void Fail(const char* what, const unsigned char* record, size_t length) {
    std::fprintf(stderr, "%s\nrecord (%zu bytes):", what, length);
    for (size_t k = 0; k < length; ++k) std::fprintf(stderr, " %02X", record[k]);
    std::fprintf(stderr, "\n");
    std::abort();
}

size_t CountOf(const unsigned char* bytes, size_t length, unsigned char c) {
    size_t n = 0;
    for (size_t k = 0; k < length; ++k) n += bytes[k] == c;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool loaded = (LoadTable(), true);
    (void)loaded;
    if (size == 0) return 0;
    const char outCode = (data[0] & 1) ? kOutCodeEuc : kOutCodeSjis;
    g_RunSettings.bEucKana = (data[0] & 2) != 0;
    g_bKanjiSeen = 0;

    std::vector<unsigned char> record(data + 1, data + size);
    record.push_back(0);
    const size_t length = std::strlen(reinterpret_cast<const char*>(record.data()));
    std::vector<unsigned char> out(length + 1, 0);

    g_bLineDone = 0;
    const int written = DecodeLine(record.data(), out.data(), outCode);
    const size_t produced = std::strlen(reinterpret_cast<const char*>(out.data()));
    if (written < 0 || static_cast<size_t>(written) != produced)
        Fail("the length returned is not the output's", record.data(), length);

    if (g_bLineDone != 1) Fail("g_bLineDone not set", record.data(), length);
    if (produced > length) Fail("output longer than the record", record.data(), length);
    if (length > 0 && record[length - 1] == '\n' && (produced == 0 || out[produced - 1] != '\n'))
        Fail("the line end was lost", record.data(), length);
    for (unsigned char c = 1; c < 0x20; ++c)
        if (CountOf(out.data(), produced, c) > CountOf(record.data(), length, c))
            Fail("a control byte appeared that the record did not hold", record.data(), length);
    return 0;
}
