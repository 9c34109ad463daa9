// Fuzzes the batch engine against the window's way of converting the same log: the log read
// one record at a time by RecordReader (the reading the window's run does, one record per
// message), each record converted alone by RecordConverter in a buffer of its exact size. The two
// must give the same bytes and the same number of records, whatever the settings, the number of
// threads and the chunk size (small here, so that chunk, read, vector and thread boundaries fall
// everywhere).
// Input: an options byte, a chunk size byte, an escapes byte, then the log.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "decode/code_table.h"
#include "run/batch_engine.h"
#include "run/byte_buffer.h"
#include "run/log_source.h"
#include "run/record_converter.h"
#include "run/record_reader.h"

namespace {

const CodeTable& LoadTable() {
    static const std::unique_ptr<CodeTable> index = [] {
        std::ifstream file(MAROVANE_SOURCE_DATA_DIR "/CodeTable.txt", std::ios::binary);
        const std::string table((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
        if (table.size() != static_cast<size_t>(kCodeTableBytes)) {
            std::fprintf(stderr, "cannot load data/CodeTable.txt\n");
            std::abort();
        }
        auto loaded = std::make_unique<CodeTable>();
        IndexCodeTable(reinterpret_cast<const unsigned char*>(table.data()), table.size(),
                       loaded.get());
        return loaded;
    }();
    return *index;
}

void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Options byte: bits 0-1 the output encoding, bit 2 the page filter, bit 3 the katakana rule,
// bits 4-5 the number of threads less one.
// Escapes byte: bit 0 "\x" escapes, bit 1 "%u" escapes, bit 2 doubled escapes, bit 3 JSON's
// escapes, bit 4 raw bytes.
RecordSettings SettingsOf(uint8_t options, uint8_t escapes) {
    static const Encoding kEncodings[] = {Encoding::kShiftJis, Encoding::kEucJp, Encoding::kUtf8,
                                          Encoding::kShiftJis};
    RecordSettings settings;
    settings.encoding = kEncodings[options & 3];
    settings.filter = (options & 4) != 0 ? RecordFilter::kPagesOnly : RecordFilter::kDropWorms;
    settings.eucKana = (options & 8) != 0;
    settings.hexEscapes = (escapes & 1) != 0;
    settings.uEscapes = (escapes & 2) != 0;
    settings.doubleDecode = (escapes & 4) != 0;
    settings.jsonEscapes = (escapes & 8) != 0;
    settings.rawBytes = (escapes & 16) != 0;
    return settings;
}

// A log in a file in memory, read from its start.
int LogInMemory(const unsigned char* log, size_t size) {
    const int fd = memfd_create("log", MFD_CLOEXEC);
    if (fd < 0) Fail("memfd_create failed");
    if (size > 0 && write(fd, log, size) != static_cast<ssize_t>(size)) Fail("write failed");
    lseek(fd, 0, SEEK_SET);
    return fd;
}

// The window's way: one record at a time, each converted alone.
std::string ConvertRecordByRecord(const unsigned char* log, size_t size,
                                  const RecordSettings& settings, int64_t* records) {
    const int in = LogInMemory(log, size);
    SourceError error;
    std::unique_ptr<LogSource> source = OpenLogSource(in, &error);
    if (!source) Fail("the log could not be opened");
    RecordReader reader(*source);
    RecordConverter converter(settings, LoadTable());
    ByteBuffer record;
    ByteBuffer out;
    for (RecordStep step; (step = reader.Next(&record)) != RecordStep::kEndOfLog;) {
        if (step == RecordStep::kPartial) continue;
        if (step != RecordStep::kComplete) Fail("the record reader failed");
        // Each record in a buffer of its own exact size, so that the sanitizer sees any read
        // past its end, which the chunk's next record would hide.
        const auto exact = std::make_unique<unsigned char[]>(record.Length());
        std::copy(record.Data(), record.Data() + record.Length(), exact.get());
        if (!converter.Convert(exact.get(), record.Length(), &out, records)) Fail("out of memory");
        record.Clear();
    }
    close(in);
    return std::string(reinterpret_cast<const char*>(out.Data()), out.Length());
}

// The batch converter's way, through files in memory.
std::string ConvertInBatch(const unsigned char* log, size_t size, const RecordSettings& settings,
                           const BatchShape& shape, int64_t* records) {
    const int in = LogInMemory(log, size);
    const int out = memfd_create("out", MFD_CLOEXEC);
    if (out < 0) Fail("memfd_create failed");
    SourceError error;
    std::unique_ptr<LogSource> source = OpenLogSource(in, &error);
    // A log that starts with a compressed format's magic is read, or refused, as one: the
    // comparison is for plain logs.
    const bool plain = source && source->Format() == LogFormat::kPlain;
    const BatchOutcome outcome =
        plain ? RunBatch(*source, out, settings, LoadTable(), shape, nullptr) : BatchOutcome{};
    if (!plain) {
        close(in);
        close(out);
        *records = -1;
        return std::string();
    }
    if (outcome.failure != BatchOutcome::Failure::kNone) Fail("the batch engine failed");
    *records = outcome.records;
    std::string written(static_cast<size_t>(lseek(out, 0, SEEK_CUR)), '\0');
    if (pread(out, written.data(), written.size(), 0) != static_cast<ssize_t>(written.size()))
        Fail("read back failed");
    close(in);
    close(out);
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kHeaderBytes = 3;
    if (size < kHeaderBytes) return 0;
    const RecordSettings settings = SettingsOf(data[0], data[2]);
    const BatchShape shape{1u + ((data[0] >> 4) & 3u), 1u + size_t{data[1]}};
    const unsigned char* log = data + kHeaderBytes;
    const size_t length = size - kHeaderBytes;

    int64_t batchRecords = 0;
    const std::string batch = ConvertInBatch(log, length, settings, shape, &batchRecords);
    if (batchRecords < 0) return 0;
    int64_t referenceRecords = 0;
    const std::string reference = ConvertRecordByRecord(log, length, settings, &referenceRecords);
    if (batch != reference)
        Fail("the batch engine wrote other bytes than the window's record-at-a-time path");
    if (batchRecords != referenceRecords) Fail("the batch engine counted other records");
    return 0;
}
