// Fuzzes the code table's check and index with tables that are not the shipped one. Each image
// is held in an exactly sized buffer, so that a read past its end is caught by AddressSanitizer
// whether the check refuses it or not, and every lookup writes into a buffer exactly as large
// as the most it may write. A table the check accepts must then answer every key as a
// first-match scan of its records does; any other image is indexed too (the index reads only
// what it is given), and the lookups of the keys its own records name must stay in bounds and
// never write a NUL.
//
// The first input byte picks where the table comes from. With bit 0 clear the rest of the input
// is the image as it stands. With it set, the image is the shipped table with the rest of the
// input written over it: three bytes give the offset, one byte makes the image up to a record
// shorter or longer (zero bytes), and the bytes after them are the patch. Random bytes seldom
// make a table the check accepts; a patched shipped table often does, with duplicate keys.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "decode/code_table.h"
#include "decode/code_table_check.h"

namespace {

constexpr uint8_t kPatchBit = 1;
constexpr size_t kPatchHeader = 4;  // the offset's three bytes and the size byte
constexpr int kKeys = 0x10000;
constexpr int kAbsent = -1;
constexpr int kEucTopBits = 0x8080;
constexpr int kLongestUtf8 = 3;  // table code points are 16-bit
constexpr int kPairBytes = 2;

const uint8_t* g_input;
size_t g_inputSize;

// Names the key, record or count that showed the fault, and dumps the input.
void Fail(const char* what, int detail) {
    std::fprintf(stderr, "%s (%04X)\ninput (%zu bytes):", what, detail, g_inputSize);
    for (size_t k = 0; k < g_inputSize; ++k) std::fprintf(stderr, " %02X", g_input[k]);
    std::fprintf(stderr, "\n");
    std::abort();
}

const std::string& ShippedTable() {
    static const std::string table = [] {
        std::ifstream file(MAROVANE_SOURCE_DATA_DIR "/CodeTable.txt", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    }();
    if (table.size() != static_cast<size_t>(kCodeTableBytes)) {
        std::fprintf(stderr, "cannot load data/CodeTable.txt\n");
        std::abort();
    }
    return table;
}

std::vector<unsigned char> PatchedShippedTable(const uint8_t* data, size_t size) {
    if (size < kPatchHeader) return {};
    const size_t offset = (size_t{data[0]} << 16 | size_t{data[1]} << 8 | data[2]) %
                          static_cast<size_t>(kCodeTableBytes);
    const size_t imageSize =
        kCodeTableBytes - kCodeTableRecordSize + data[3] % (2 * kCodeTableRecordSize + 1);
    std::vector<unsigned char> image(ShippedTable().begin(), ShippedTable().end());
    image.resize(imageSize, 0);
    for (size_t k = kPatchHeader; k < size && offset + k - kPatchHeader < imageSize; ++k)
        image[offset + k - kPatchHeader] = data[k];
    return image;
}

// A column of four hex digits of either case, or kAbsent.
int Column(const unsigned char* p) {
    int value = 0;
    for (int k = 0; k < 4; ++k) {
        const unsigned char c = p[k];
        int digit = kAbsent;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (digit == kAbsent) return kAbsent;
        value = value * 16 + digit;
    }
    return value;
}

// What each lookup answers for each key, by a scan of the records in order: the first record
// with a key gives its answer. Only for tables the check accepted: every column is hex.
struct Expected {
    int unicodeToEuc[kKeys];
    int unicodeToSjis[kKeys];
    int jisToSjis[kKeys];
    int jisToUnicode[kKeys];
    int sjisToUnicode[kKeys];
};

void ScanRecords(const unsigned char* image, Expected* expected) {
    std::memset(expected, 0xFF, sizeof *expected);  // every entry kAbsent
    for (int r = 0; r < kCodeTableRecords; ++r) {
        const unsigned char* record = image + r * kCodeTableRecordSize;
        const int unicode = Column(record);
        const int jis = Column(record + 4);
        const int sjis = Column(record + 8);
        if (expected->unicodeToEuc[unicode] == kAbsent) {
            expected->unicodeToEuc[unicode] = jis | kEucTopBits;
            expected->unicodeToSjis[unicode] = sjis;
        }
        if (expected->jisToSjis[jis] == kAbsent) {
            expected->jisToSjis[jis] = sjis;
            expected->jisToUnicode[jis] = unicode;
        }
        if (expected->sjisToUnicode[sjis] == kAbsent) expected->sjisToUnicode[sjis] = unicode;
    }
}

// What a lookup wrote, or should write.
struct Answer {
    int length = 0;
    unsigned char bytes[kLongestUtf8] = {};
};

// Compared byte by byte: these run for every key, and memcmp and memchr are slow under the
// fuzzer's interceptors.
bool operator==(const Answer& a, const Answer& b) {
    if (a.length != b.length) return false;
    for (int k = 0; k < a.length; ++k)
        if (a.bytes[k] != b.bytes[k]) return false;
    return true;
}
bool operator!=(const Answer& a, const Answer& b) { return !(a == b); }

Answer Bytes(std::initializer_list<int> bytes) {
    Answer answer;
    for (const int b : bytes) answer.bytes[answer.length++] = static_cast<unsigned char>(b);
    return answer;
}

// A pair, or the UTF-8 of a code point beyond ASCII.
Answer PairAnswer(int pair) { return pair == kAbsent ? Answer() : Bytes({pair >> 8, pair & 0xFF}); }

Answer Utf8Answer(int codePoint) {
    if (codePoint == kAbsent) return {};
    if (codePoint < 0x800) return Bytes({0xC0 | codePoint >> 6, 0x80 | (codePoint & 0x3F)});
    return Bytes(
        {0xE0 | codePoint >> 12, 0x80 | (codePoint >> 6 & 0x3F), 0x80 | (codePoint & 0x3F)});
}

using Lookup = bool (*)(const CodeTable&, unsigned char, unsigned char, unsigned char*, int*);

// The index under test, rebuilt for every input.
CodeTable& Index() {
    static const std::unique_ptr<CodeTable> index(new CodeTable);
    return *index;
}

// Runs one lookup into a buffer of exactly `room` bytes and returns what it wrote. The count
// it adds must agree with its result, and no lookup writes a NUL, which would cut a record.
Answer Written(Lookup lookup, int key, int room) {
    static const std::unique_ptr<unsigned char[]> pair(new unsigned char[kPairBytes]);
    static const std::unique_ptr<unsigned char[]> utf8(new unsigned char[kLongestUtf8]);
    unsigned char* out = room == kPairBytes ? pair.get() : utf8.get();
    int produced = 0;
    const int found = lookup(Index(), static_cast<unsigned char>(key >> 8),
                             static_cast<unsigned char>(key & 0xFF), out, &produced);
    if (found != (produced > 0) || produced < 0 || produced > room)
        Fail("a lookup's count disagrees with its result", key);
    Answer answer;
    for (; answer.length < produced; ++answer.length) {
        answer.bytes[answer.length] = out[answer.length];
        if (out[answer.length] == 0) Fail("a lookup wrote a NUL", key);
    }
    return answer;
}

// Every lookup of the key; with `expected`, each answer must be the one expected.
void CheckLookups(int key, const Expected* expected) {
    const Answer euc = Written(UnicodeToEuc, key, kPairBytes);
    const Answer sjis = Written(UnicodeToSjis, key, kPairBytes);
    const Answer jisSjis = Written(JisToSjis, key, kPairBytes);
    const Answer jisUtf8 = Written(JisToUtf8, key, kLongestUtf8);
    const Answer sjisUtf8 = Written(SjisToUtf8, key, kLongestUtf8);
    if (expected == nullptr) return;
    if (euc != PairAnswer(expected->unicodeToEuc[key])) Fail("UnicodeToEuc differs", key);
    if (sjis != PairAnswer(expected->unicodeToSjis[key])) Fail("UnicodeToSjis differs", key);
    if (jisSjis != PairAnswer(expected->jisToSjis[key])) Fail("JisToSjis differs", key);
    if (jisUtf8 != Utf8Answer(expected->jisToUnicode[key])) Fail("JisToUtf8 differs", key);
    if (sjisUtf8 != Utf8Answer(expected->sjisToUnicode[key])) Fail("SjisToUtf8 differs", key);
}

// The keys a refused image's index may answer from its own records: the columns, where they
// are hex, of every record that differs from the shipped table's record in its place (the
// shipped records' answers are sound).
void CheckLookupsOfChangedRecords(const unsigned char* image, int records) {
    const auto* shipped = reinterpret_cast<const unsigned char*>(ShippedTable().data());
    for (int r = 0; r < records; ++r) {
        const unsigned char* record = image + r * kCodeTableRecordSize;
        if (std::memcmp(record, shipped + r * kCodeTableRecordSize, kCodeTableRecordSize) == 0)
            continue;
        for (int column = 0; column < kCodeTableRecordSize; column += 4) {
            const int key = Column(record + column);
            if (key != kAbsent) CheckLookups(key, nullptr);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    g_input = data;
    g_inputSize = size;
    const std::vector<unsigned char> source =
        (data[0] & kPatchBit) ? PatchedShippedTable(data + 1, size - 1)
                              : std::vector<unsigned char>(data + 1, data + size);
    // An exactly sized copy: a vector's spare capacity would hide a read past the end.
    const size_t imageSize = source.size();
    const std::unique_ptr<unsigned char[]> image(new unsigned char[imageSize]);
    std::copy(source.begin(), source.end(), image.get());

    const CodeTableCheck check = CheckCodeTable(image.get(), imageSize);
    const bool accepted = check.sound;
    const int badRecord = check.badRecord;
    if (accepted && imageSize < static_cast<size_t>(kCodeTableBytes))
        Fail("a table short of records was accepted", 0);
    if (!accepted && (badRecord < 1 || badRecord > kCodeTableRecords))
        Fail("the bad record's number is out of range", badRecord);
    if (!accepted && static_cast<size_t>(badRecord - 1) * kCodeTableRecordSize > imageSize)
        Fail("the bad record lies beyond the first missing one", badRecord);

    ClearCodeTable(&Index());
    const int records = IndexCodeTable(image.get(), imageSize, &Index());
    const size_t whole = imageSize / kCodeTableRecordSize;
    if (records != static_cast<int>(std::min(whole, static_cast<size_t>(kCodeTableRecords))))
        Fail("the index counts other records than the image holds", records);

    if (!accepted) {
        CheckLookupsOfChangedRecords(image.get(), records);
        return 0;
    }
    static Expected expected;
    ScanRecords(image.get(), &expected);
    for (int key = 0; key < kKeys; ++key) CheckLookups(key, &expected);
    return 0;
}
