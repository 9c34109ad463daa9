#include "run/log_source.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/system/file_io.h"
#include "run/decompressor.h"

namespace {

constexpr size_t kCompressedBlock = 256 * 1024;
constexpr char kShrank[] = "file shrank while it was read";
constexpr char kTrailingGarbage[] = "trailing garbage ignored";

class PlainSource : public LogSource {
  public:
    PlainSource(int fd, const unsigned char* head, size_t headLength)
        : LogSource(fd, LogFormat::kPlain, head, headLength) {}
    ssize_t Read(unsigned char* buffer, size_t n) override { return ReadFile(buffer, n); }
};

// A compressed log, decoded stream after stream. Bytes after the last whole stream that do not
// start another (nor pad it, where the format allows) are ignored with a warning, as the formats'
// own tools ignore them. What was decoded before a fault is handed out first; the fault is
// reported by the next Read.
class CompressedSource : public LogSource {
  public:
    CompressedSource(int fd, const FormatMatch& format, const unsigned char* head,
                     size_t headLength)
        : LogSource(fd, format.format, head, headLength), texts_(format) {}

    bool Init();
    ssize_t Read(unsigned char* buffer, size_t n) override;

  private:
    bool ReadAtLeast(size_t wanted);
    bool SkipPadding();
    bool BeginStream();
    ssize_t Stop(size_t produced, const SourceError& error);

    FormatMatch texts_;
    std::unique_ptr<Decompressor> decompressor_;
    std::unique_ptr<unsigned char[]> compressed_;
    const unsigned char* next_ = nullptr;  // the compressed bytes not yet decoded
    size_t left_ = 0;
    bool fileEnded_ = false;
    bool midStream_ = false;
    bool firstStream_ = true;  // the log's start, whose format is already known
    bool done_ = false;        // the log's end, or the bytes after its last stream, was reached
    bool failed_ = false;
    SourceError pending_;  // a fault found after some bytes were decoded in the same Read
};

std::unique_ptr<Decompressor> MakeDecompressor(LogFormat format) {
    switch (format) {
        case LogFormat::kGzip:
            return MakeGzipDecompressor();
        case LogFormat::kXz:
            return MakeXzDecompressor();
        case LogFormat::kBzip2:
            return MakeBzip2Decompressor();
        case LogFormat::kZstd:
            return MakeZstdDecompressor();
        case LogFormat::kLzma:
            return MakeLzmaDecompressor();
        case LogFormat::kPlain:
        case LogFormat::kUnread:
            break;
    }
    return nullptr;
}

bool CompressedSource::Init() {
    compressed_.reset(new (std::nothrow) unsigned char[kCompressedBlock]);
    decompressor_ = MakeDecompressor(Format());
    next_ = compressed_.get();
    return compressed_ && decompressor_;
}

ssize_t CompressedSource::Read(unsigned char* buffer, size_t n) {
    if (failed_) return Fail(pending_);
    if (n == 0) return 0;
    Decompressor::Buffers io{nullptr, 0, buffer, n};
    while (io.outLeft == n && !done_) {
        if (!ReadAtLeast(midStream_ ? 1 : kFormatHeadBytes)) return Stop(n - io.outLeft, Error());
        if (!midStream_ && SkipPadding()) continue;
        if (!midStream_ && !BeginStream()) break;
        io.in = next_;
        io.inLeft = left_;
        const size_t outBefore = io.outLeft;
        const Decompressor::Step step = decompressor_->Decode(&io, fileEnded_);
        const bool progressed = io.inLeft != left_ || io.outLeft != outBefore;
        next_ = io.in;
        left_ = io.inLeft;
        switch (step) {
            case Decompressor::Step::kEnd:
                midStream_ = false;
                break;
            case Decompressor::Step::kCorrupt:
                return Stop(n - io.outLeft, {0, texts_.corrupt, false, true});
            case Decompressor::Step::kNoMemory:
                return Stop(n - io.outLeft, {ENOMEM, nullptr, false});
            case Decompressor::Step::kRefused:
                return Stop(n - io.outLeft, {0, decompressor_->Refusal(), false});
            case Decompressor::Step::kGoOn:
                if (progressed) break;
                if (fileEnded_) return Stop(n - io.outLeft, {0, texts_.truncated, true});
                // The libraries take what input they are given while they have room to write;
                // one stuck on a full buffer would otherwise loop here for ever.
                if (left_ == kCompressedBlock)
                    return Stop(n - io.outLeft, {0, texts_.corrupt, false, true});
                if (!ReadAtLeast(left_ + 1)) return Stop(n - io.outLeft, Error());
                break;
        }
    }
    return static_cast<ssize_t>(n - io.outLeft);
}

// Between streams: drops the padding that the next bytes read start with. True when there was
// some, and more may follow.
bool CompressedSource::SkipPadding() {
    const size_t padding = decompressor_->PaddingAt(next_, left_);
    next_ += padding;
    left_ -= padding;
    return padding > 0;
}

// Between streams, with the next bytes read: another stream of the log's format, or the log's
// end, or bytes after its last stream. The first stream was told when the log was opened (or by
// its name), and is read even when it holds no more than that.
bool CompressedSource::BeginStream() {
    if (firstStream_ || (left_ > 0 && IdentifyFormat(next_, left_).format == Format())) {
        firstStream_ = false;
        midStream_ = true;
        return true;
    }
    if (left_ > 0) Warn(kTrailingGarbage);
    done_ = true;
    return false;
}

// Reads until `wanted` compressed bytes wait to be decoded, or the file ends. False on failure.
bool CompressedSource::ReadAtLeast(size_t wanted) {
    if (left_ >= wanted || fileEnded_) return true;
    std::memmove(compressed_.get(), next_, left_);
    next_ = compressed_.get();
    while (left_ < wanted && !fileEnded_) {
        const ssize_t got = ReadFile(compressed_.get() + left_, kCompressedBlock - left_);
        if (got < 0) return false;
        fileEnded_ = got == 0;
        left_ += static_cast<size_t>(got);
    }
    return true;
}

// Ends the reading with a fault: at once when nothing was decoded in this Read, else after
// handing out what was.
ssize_t CompressedSource::Stop(size_t produced, const SourceError& error) {
    failed_ = true;
    pending_ = error;
    done_ = true;
    if (produced > 0) return static_cast<ssize_t>(produced);
    return Fail(error);
}

}  // namespace

LogSource::LogSource(int fd, LogFormat format, const unsigned char* head, size_t headLength)
    : fd_(fd),
      sizeAtOpen_(RegularFileSize(fd)),
      isRegularFile_(sizeAtOpen_ >= 0),
      format_(format),
      headLength_(headLength) {
    std::memcpy(head_, head, headLength);
}

ssize_t LogSource::ReadFile(unsigned char* buffer, size_t n) {
    if (headTaken_ < headLength_ && n > 0) {
        const size_t take = std::min(n, headLength_ - headTaken_);
        std::memcpy(buffer, head_ + headTaken_, take);
        headTaken_ += take;
        // A regular file never makes a read wait: the first read fills what it was asked for,
        // as it would have without the head read ahead. A pipe hands on what came.
        if (!isRegularFile_ || take == n) return static_cast<ssize_t>(take);
        const ssize_t more = ReadFile(buffer + take, n - take);
        return more < 0 ? static_cast<ssize_t>(take) : static_cast<ssize_t>(take) + more;
    }
    const ssize_t got = ReadRetrying(fd_, buffer, n);
    if (got < 0) return Fail({errno, nullptr, false});
    if (got == 0 && n > 0 && Shrank()) {
        SourceError shrank{0, kShrank};
        shrank.shrank = true;
        return Fail(shrank);
    }
    bytesRead_ += got;
    return got;
}

// True when the file, read to its end, ended before the size it had when it was opened, or is
// now shorter than where reading got to: it was cut (logrotate's copytruncate) and the
// conversion would silently lose its end. A file that grew was read to the end seen.
bool LogSource::Shrank() const {
    struct stat info;
    if (!isRegularFile_ || fstat(fd_, &info) != 0) return false;
    const off_t position = lseek(fd_, 0, SEEK_CUR);
    return position >= 0 && (position < sizeAtOpen_ || info.st_size < position);
}

bool LogSource::InputPaused() const {
    if (headTaken_ < headLength_ || isRegularFile_) return false;
    pollfd ready{fd_, POLLIN, 0};
    return poll(&ready, 1, 0) == 0;
}

ssize_t LogSource::Fail(const SourceError& error) {
    error_ = error;
    return -1;
}

std::unique_ptr<LogSource> OpenLogSource(int fd, SourceError* error, LogFormat byName) {
    // Before anything is read, so that a cut made from now on is seen.
    const int64_t sizeAtOpen = RegularFileSize(fd);
    unsigned char head[kFormatHeadBytes];
    size_t length = 0;
    while (length < sizeof head) {
        const ssize_t got = ReadRetrying(fd, head + length, sizeof head - length);
        if (got < 0) {
            *error = {errno, nullptr, false};
            return nullptr;
        }
        if (got == 0) break;
        length += static_cast<size_t>(got);
    }
    FormatMatch format = IdentifyFormat(head, length);
    if (format.format == LogFormat::kPlain && byName == LogFormat::kLzma) format = LzmaFormat();
    std::unique_ptr<LogSource> source;
    if (format.format == LogFormat::kUnread) {
        *error = {0, format.refusal, false};
        return nullptr;
    }
    if (format.format == LogFormat::kPlain) {
        source.reset(new (std::nothrow) PlainSource(fd, head, length));
    } else {
        std::unique_ptr<CompressedSource> compressed(
            new (std::nothrow) CompressedSource(fd, format, head, length));
        if (compressed && compressed->Init()) source = std::move(compressed);
    }
    if (!source) {
        *error = {ENOMEM, nullptr, false};
        return nullptr;
    }
    source->sizeAtOpen_ = sizeAtOpen;
    source->bytesRead_ = static_cast<int64_t>(length);
    return source;
}
