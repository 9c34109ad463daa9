// Fuzzes the reading of compressed logs: the log is compressed in one of the formats read, then
// the stream is cut, a bit of it flipped, or bytes added after it, and the batch engine reads
// it. A cut stream must give a prefix of the plain log's reading and fail as truncated; a
// flipped or padded one must give the plain reading, or fail as a read (a decoder hands out
// what it decoded before the check that catches a flip). lzma alone has no check: a flip there
// only has to end in one of the two ways.
// Input: a format byte, two bytes of position (little-endian), a detail byte, then the log.
// MAROVANE_FUZZ_FORMAT (gzip, xz, bzip2, zstd or lzma) holds every input to one format.
#include <bzlib.h>
#include <lzma.h>
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>
#include <zstd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "decode/code_table.h"
#include "run/batch_engine.h"
#include "run/log_format.h"
#include "run/log_source.h"

namespace {

using Bytes = std::string;

void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

const CodeTable& LoadTable() {
    static const std::unique_ptr<CodeTable> index = [] {
        std::ifstream file(MAROVANE_SOURCE_DATA_DIR "/CodeTable.txt", std::ios::binary);
        const std::string table((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
        if (table.size() != static_cast<size_t>(kCodeTableBytes)) Fail("cannot load the table");
        auto loaded = std::make_unique<CodeTable>();
        IndexCodeTable(reinterpret_cast<const unsigned char*>(table.data()), table.size(),
                       loaded.get());
        return loaded;
    }();
    return *index;
}

const unsigned char* BytesOf(const Bytes& bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

Bytes Gzip(const Bytes& log) {
    z_stream stream{};
    constexpr int kGzipWindowBits = 15 + 16;
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        Fail("deflateInit2 failed");
    Bytes out(deflateBound(&stream, log.size()), '\0');
    stream.next_in = const_cast<Bytef*>(BytesOf(log));
    stream.avail_in = static_cast<uInt>(log.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) Fail("deflate failed");
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

Bytes Xz(const Bytes& log) {
    Bytes out(lzma_stream_buffer_bound(log.size()), '\0');
    size_t length = 0;
    if (lzma_easy_buffer_encode(0, LZMA_CHECK_CRC64, nullptr, BytesOf(log), log.size(),
                                reinterpret_cast<uint8_t*>(out.data()), &length,
                                out.size()) != LZMA_OK)
        Fail("lzma_easy_buffer_encode failed");
    out.resize(length);
    return out;
}

Bytes Lzma(const Bytes& log) {
    lzma_options_lzma options;
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_lzma_preset(&options, 0) || lzma_alone_encoder(&stream, &options) != LZMA_OK)
        Fail("lzma_alone_encoder failed");
    Bytes out(lzma_stream_buffer_bound(log.size()) + 64, '\0');
    stream.next_in = BytesOf(log);
    stream.avail_in = log.size();
    stream.next_out = reinterpret_cast<uint8_t*>(out.data());
    stream.avail_out = out.size();
    if (lzma_code(&stream, LZMA_FINISH) != LZMA_STREAM_END) Fail("lzma alone encoding failed");
    out.resize(stream.total_out);
    lzma_end(&stream);
    return out;
}

Bytes Bzip2(const Bytes& log) {
    unsigned length = static_cast<unsigned>(log.size() + log.size() / 100 + 600);
    Bytes out(length, '\0');
    if (BZ2_bzBuffToBuffCompress(out.data(), &length, const_cast<char*>(log.data()),
                                 static_cast<unsigned>(log.size()), 1, 0, 0) != BZ_OK)
        Fail("BZ2_bzBuffToBuffCompress failed");
    out.resize(length);
    return out;
}

// With a checksum, as the zstd tool writes it.
Bytes Zstd(const Bytes& log) {
    ZSTD_CCtx* context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 1);
    Bytes out(ZSTD_compressBound(log.size()), '\0');
    const size_t length = ZSTD_compress2(context, out.data(), out.size(), log.data(), log.size());
    ZSTD_freeCCtx(context);
    if (ZSTD_isError(length)) Fail("ZSTD_compress2 failed");
    out.resize(length);
    return out;
}

struct Format {
    const char* name;
    LogFormat format;
    Bytes (*compress)(const Bytes& log);
    bool checked;  // a flip is caught by a check, before the stream's end
};

const Format kFormats[] = {
    {"gzip", LogFormat::kGzip, Gzip, true},    {"xz", LogFormat::kXz, Xz, true},
    {"bzip2", LogFormat::kBzip2, Bzip2, true}, {"zstd", LogFormat::kZstd, Zstd, true},
    {"lzma", LogFormat::kLzma, Lzma, false},
};
constexpr size_t kFormatCount = sizeof kFormats / sizeof kFormats[0];

// The format that MAROVANE_FUZZ_FORMAT holds every input to; kFormatCount when none.
size_t PinnedFormat() {
    static const size_t pinned = [] {
        const char* name = std::getenv("MAROVANE_FUZZ_FORMAT");
        for (size_t k = 0; name != nullptr && k < kFormatCount; ++k)
            if (std::strcmp(name, kFormats[k].name) == 0) return k;
        if (name != nullptr) Fail("MAROVANE_FUZZ_FORMAT: not a format read");
        return kFormatCount;
    }();
    return pinned;
}

enum class Change { kNone, kCut, kFlip, kPad };

// lzma alone's header: a properties byte, the dictionary's size, then the length.
constexpr size_t kLzmaDictionaryAt = 1;
constexpr size_t kLzmaDictionaryEnd = kLzmaDictionaryAt + 4;

// What a run of the batch engine gave.
struct Reading {
    BatchOutcome outcome;
    Bytes written;
};

Reading Read(const Bytes& stored, LogFormat byName, size_t chunkBytes, unsigned jobs) {
    const int in = memfd_create("log", MFD_CLOEXEC);
    const int out = memfd_create("out", MFD_CLOEXEC);
    if (in < 0 || out < 0) Fail("memfd_create failed");
    if (!stored.empty() &&
        write(in, stored.data(), stored.size()) != static_cast<ssize_t>(stored.size()))
        Fail("write failed");
    lseek(in, 0, SEEK_SET);
    SourceError error;
    std::unique_ptr<LogSource> source = OpenLogSource(in, &error, byName);
    if (!source) Fail("a compressed log was not opened");
    Reading reading;
    reading.outcome = RunBatch(*source, out, RecordSettings{}, LoadTable(),
                               BatchShape{jobs, chunkBytes}, nullptr);
    reading.written.resize(static_cast<size_t>(lseek(out, 0, SEEK_CUR)));
    if (pread(out, reading.written.data(), reading.written.size(), 0) !=
        static_cast<ssize_t>(reading.written.size()))
        Fail("read back failed");
    close(in);
    close(out);
    return reading;
}

// Whether the changed stream is still told as the format; one that is not is another log.
bool StillOfFormat(const Bytes& stored, LogFormat format) {
    const FormatMatch match =
        IdentifyFormat(BytesOf(stored), std::min(stored.size(), kFormatHeadBytes));
    return match.format == (format == LogFormat::kLzma ? LogFormat::kPlain : format);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kHeaderBytes = 4;
    if (size < kHeaderBytes) return 0;
    const size_t pinned = PinnedFormat();
    const Format& f = kFormats[pinned < kFormatCount ? pinned : (data[0] & 7) % kFormatCount];
    const Change change = static_cast<Change>((data[0] >> 3) & 3);
    const unsigned jobs = 1 + ((data[0] >> 5) & 1);
    const size_t position = data[1] | size_t{data[2]} << 8;
    const uint8_t detail = data[3];
    const size_t chunkBytes = 1 + detail;
    const Bytes log(reinterpret_cast<const char*>(data + kHeaderBytes), size - kHeaderBytes);

    const Bytes whole = f.compress(log);
    Bytes stored = whole;
    Bytes plain = log;
    switch (change) {
        case Change::kNone:
            break;
        case Change::kCut:
            stored.resize(position % whole.size());
            break;
        case Change::kFlip: {
            const size_t at = position % whole.size();
            // lzma alone's dictionary size, unchecked, may ask for 4 GiB: memory, not a fault.
            if (f.format == LogFormat::kLzma && at >= kLzmaDictionaryAt && at < kLzmaDictionaryEnd)
                return 0;
            stored[at] ^= static_cast<char>(1u << (detail & 7));
            break;
        }
        case Change::kPad:
            // NULs, bytes of the log, or another stream of it (read on where the format has a
            // signature to tell the next stream by).
            switch ((data[0] >> 6) & 3) {
                case 0:
                    stored.append(detail % 17, '\0');
                    break;
                case 1:
                    stored += log.substr(0, detail % 17);
                    break;
                default:
                    stored += whole;
                    if (f.format != LogFormat::kLzma) plain += log;
                    break;
            }
            break;
    }
    if (!StillOfFormat(stored, f.format)) return 0;

    const Reading expected = Read(plain, LogFormat::kPlain, chunkBytes, jobs);
    if (expected.outcome.failure != BatchOutcome::Failure::kNone) Fail("the plain log failed");
    const Reading got = Read(stored, f.format, chunkBytes, jobs);
    const BatchOutcome::Failure failure = got.outcome.failure;
    switch (change) {
        case Change::kNone:
            if (failure != BatchOutcome::Failure::kNone) Fail("a whole stream failed");
            if (got.written != expected.written) Fail("a whole stream gave other bytes");
            break;
        case Change::kCut:
            if (failure != BatchOutcome::Failure::kRead || !got.outcome.readError.truncated)
                Fail("a cut stream was not truncated");
            if (expected.written.compare(0, got.written.size(), got.written) != 0)
                Fail("a cut stream gave more than a prefix of the log");
            break;
        case Change::kFlip:
        case Change::kPad:
            if (failure == BatchOutcome::Failure::kRead) break;
            if (failure != BatchOutcome::Failure::kNone) Fail("a changed stream failed otherwise");
            if (got.written != expected.written && (change == Change::kPad || f.checked))
                Fail("a changed stream was read to other bytes");
            break;
    }
    return 0;
}
