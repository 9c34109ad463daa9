#include "run/log_source.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

constexpr unsigned char kGzipMagic[] = {0x1F, 0x8B};
constexpr int kGzipWindowBits = 15 + 16;  // the largest window, with a gzip header and trailer
constexpr size_t kCompressedBlock = 256 * 1024;

class PlainSource : public LogSource {
  public:
    PlainSource(int fd, const unsigned char* head, size_t headLength)
        : LogSource(fd, head, headLength) {}
    ssize_t Read(unsigned char* buffer, size_t n) override { return ReadFile(buffer, n); }
    bool IsGzip() const override { return false; }
};

class GzipSource : public LogSource {
  public:
    GzipSource(int fd, const unsigned char* head, size_t headLength)
        : LogSource(fd, head, headLength) {}
    ~GzipSource() override {
        if (initialised_) inflateEnd(&stream_);
    }
    bool Init() {
        compressed_.reset(new (std::nothrow) unsigned char[kCompressedBlock]);
        initialised_ = compressed_ && inflateInit2(&stream_, kGzipWindowBits) == Z_OK;
        return initialised_;
    }
    ssize_t Read(unsigned char* buffer, size_t n) override;
    bool IsGzip() const override { return true; }

  private:
    bool initialised_ = false;
    bool ended_ = false;     // the file is read to its end
    bool midMember_ = true;  // inside a member: its end must still come
    z_stream stream_{};
    std::unique_ptr<unsigned char[]> compressed_;
};

ssize_t GzipSource::Read(unsigned char* buffer, size_t n) {
    const uInt room = static_cast<uInt>(std::min<size_t>(n, UINT32_MAX));
    stream_.next_out = buffer;
    stream_.avail_out = room;
    while (stream_.avail_out == room) {
        if (stream_.avail_in == 0 && !ended_) {
            const ssize_t got = ReadFile(compressed_.get(), kCompressedBlock);
            if (got < 0) return -1;
            ended_ = got == 0;
            stream_.next_in = compressed_.get();
            stream_.avail_in = static_cast<uInt>(got);
        }
        if (stream_.avail_in == 0) {
            if (midMember_) return Fail(0, "the gzip data is truncated");
            return 0;
        }
        midMember_ = true;
        const int result = inflate(&stream_, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            midMember_ = false;  // another member may follow
            inflateReset(&stream_);
        } else if (result == Z_MEM_ERROR) {
            return Fail(ENOMEM, nullptr);
        } else if (result != Z_OK && result != Z_BUF_ERROR) {
            return Fail(0, "the gzip data is corrupt");
        }
    }
    return static_cast<ssize_t>(room - stream_.avail_out);
}

}  // namespace

LogSource::LogSource(int fd, const unsigned char* head, size_t headLength)
    : fd_(fd), headLength_(headLength) {
    std::memcpy(head_, head, headLength);
}

ssize_t LogSource::ReadFile(unsigned char* buffer, size_t n) {
    if (headTaken_ < headLength_ && n > 0) {
        const size_t take = std::min(n, headLength_ - headTaken_);
        std::memcpy(buffer, head_ + headTaken_, take);
        headTaken_ += take;
        return static_cast<ssize_t>(take);
    }
    ssize_t got;
    do got = read(fd_, buffer, n);
    while (got < 0 && errno == EINTR);
    if (got < 0) return Fail(errno, nullptr);
    bytesRead_ += got;
    return got;
}

ssize_t LogSource::Fail(int errnum, const char* message) {
    error_ = {errnum, message};
    return -1;
}

std::unique_ptr<LogSource> OpenLogSource(int fd, SourceError* error) {
    unsigned char head[sizeof kGzipMagic];
    size_t length = 0;
    int64_t bytes = 0;
    while (length < sizeof head) {
        const ssize_t got = read(fd, head + length, sizeof head - length);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            *error = {errno, nullptr};
            return nullptr;
        }
        if (got == 0) break;
        length += static_cast<size_t>(got);
        bytes += got;
    }
    std::unique_ptr<LogSource> source;
    if (length == sizeof head && std::memcmp(head, kGzipMagic, sizeof head) == 0) {
        std::unique_ptr<GzipSource> gzip(new (std::nothrow) GzipSource(fd, head, length));
        if (gzip && gzip->Init()) source = std::move(gzip);
    } else {
        source.reset(new (std::nothrow) PlainSource(fd, head, length));
    }
    if (!source) {
        *error = {ENOMEM, nullptr};
        return nullptr;
    }
    source->bytesRead_ = bytes;
    return source;
}
