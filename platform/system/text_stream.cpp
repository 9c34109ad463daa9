/*
 * Buffered text-mode streams on file descriptors. TextInput reads raw chunks in Refill, cuts them
 * at 0x1A, holds back a trailing CR until the next chunk shows whether an LF follows, and strips
 * each CR before an LF; callers then loop Peek and Consume over the translated buffer. TextOutput
 * splits writes at each LF and appends each line and a CR LF to a 64 KiB buffer through Append,
 * and WriteAll drains that buffer. Its first error sticks until a Create succeeds or
 * OpenStandardOutput is called. Descriptors opened here are closed by Close; standard input and
 * output are left open.
 */
#include "platform/system/text_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kCrLf[] = {kCr, kLf};
constexpr char kEndOfText = 0x1A;      // Ctrl-Z, the old end mark of text files
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as for any new file

// open() and read() again when a signal interrupts them; a FIFO can block in either.
int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do fd = open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

ssize_t ReadRetrying(int fd, void* buffer, size_t n) {
    ssize_t got;
    do got = read(fd, buffer, n);
    while (got < 0 && errno == EINTR);
    return got;
}

int64_t RegularFileSize(int fd) {
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return info.st_size;
}

// Removes each CR that comes right before an LF in data[0, n) and returns the new length. Only
// the spans between CRs are moved, so a buffer without a CR costs one memchr.
size_t DropCrBeforeLf(char* data, size_t n) {
    char* const end = data + n;
    char* in = static_cast<char*>(memchr(data, kCr, n));
    if (in == nullptr) return n;
    char* out = in;
    while (in != end) {  // `in` is at a CR
        // A CR at the very end is kept; Refill passes one here only once the input has ended.
        // Example: "a\r\nb\r", 5 bytes, becomes "a\nb\r", 4 bytes.
        const bool beforeLf = in + 1 != end && in[1] == kLf;
        if (!beforeLf) *out++ = kCr;
        ++in;
        char* next = static_cast<char*>(memchr(in, kCr, static_cast<size_t>(end - in)));
        if (next == nullptr) next = end;
        const size_t span = static_cast<size_t>(next - in);
        memmove(out, in, span);
        out += span;
        in = next;
    }
    return static_cast<size_t>(out - data);
}

}  // namespace

TextInput::~TextInput() { Close(); }

bool TextInput::Open(const char* path) {
    Close();
    const int fd = OpenRetrying(path, O_RDONLY);
    if (fd < 0) return false;
    Attach(fd, true);
    return true;
}

void TextInput::OpenStandardInput() {
    Close();
    Attach(STDIN_FILENO, false);
}

void TextInput::Close() {
    if (ownsFd_ && fd_ >= 0) close(fd_);
    fd_ = -1;
    ownsFd_ = false;
    begin_ = end_ = 0;
}

const char* TextInput::Peek(size_t* available) {
    // This loops because Refill can succeed with nothing to show, when a read held back its only
    // byte, a CR.
    while (begin_ == end_) {
        if (!Refill()) {
            *available = 0;
            return nullptr;
        }
    }
    *available = end_ - begin_;
    return buffer_ + begin_;
}

void TextInput::Consume(size_t n) {
    assert(n <= end_ - begin_);
    begin_ += n;
}

void TextInput::Attach(int fd, bool owns) {
    fd_ = fd;
    ownsFd_ = owns;
    ended_ = false;
    pendingCr_ = false;
    error_ = 0;
    raw_ = 0;
    // Fixed when the descriptor is attached; -1 for anything but a regular file.
    size_ = RegularFileSize(fd);
    begin_ = end_ = 0;
}

bool TextInput::Refill() {
    begin_ = end_ = 0;
    if (fd_ < 0 || ended_ || error_ != 0) return false;

    // A CR held back from the last read goes first; the byte after it decides whether it stays.
    const size_t held = pendingCr_ ? 1 : 0;
    if (pendingCr_) buffer_[0] = kCr;
    pendingCr_ = false;
    // Reads at most kBufferSize bytes after the held CR, which is why buffer_ has one extra byte.
    const ssize_t got = ReadRetrying(fd_, buffer_ + held, kBufferSize);
    if (got < 0) {
        error_ = errno;
        return false;
    }
    raw_ += got;
    const size_t fresh = static_cast<size_t>(got);
    size_t n = held + fresh;
    ended_ = fresh == 0;
    // Only the fresh bytes are searched. n is cut at the mark, so the mark and everything after it
    // are dropped, and no further read follows.
    if (const void* mark = memchr(buffer_ + held, kEndOfText, fresh)) {
        n = static_cast<size_t>(static_cast<const char*>(mark) - buffer_);
        ended_ = true;
    }
    // Example: when a read ends "x\r", only "x" is offered now. If the next read starts with an
    // LF, the pair becomes one LF; otherwise the CR is put back first. At the end of the input the
    // CR is kept as it is.
    if (!ended_ && buffer_[n - 1] == kCr) {
        pendingCr_ = true;
        --n;
    }
    end_ = DropCrBeforeLf(buffer_, n);
    // A read of a lone CR yields nothing yet, but the input goes on.
    return end_ > 0 || !ended_;
}

TextOutput::~TextOutput() { Close(); }

bool TextOutput::Create(const char* path) {
    Close();
    const int fd = OpenRetrying(path, O_WRONLY | O_CREAT | O_TRUNC, kNewFileMode);
    if (fd < 0) return false;
    Attach(fd, true);
    return true;
}

void TextOutput::OpenStandardOutput() {
    Close();
    Attach(STDOUT_FILENO, false);
}

bool TextOutput::Write(const char* bytes, size_t n) {
    if (fd_ < 0 && error_ == 0) error_ = EBADF;
    if (error_ != 0) return false;
    const char* const end = bytes + n;
    while (bytes != end) {
        // Each LF is replaced, not added to: the text before it goes in, then CR LF, so "a\nb"
        // buffers "a\r\nb".
        const char* lf =
            static_cast<const char*>(memchr(bytes, kLf, static_cast<size_t>(end - bytes)));
        const char* lineEnd = lf != nullptr ? lf : end;
        if (!Append(bytes, static_cast<size_t>(lineEnd - bytes))) return false;
        if (lf == nullptr) break;
        if (!Append(kCrLf, sizeof kCrLf)) return false;
        bytes = lf + 1;
    }
    return true;
}

bool TextOutput::Flush() {
    if (error_ != 0) return false;
    const bool written = WriteAll(buffer_, used_);
    used_ = 0;
    return written;
}

bool TextOutput::Close() {
    if (fd_ < 0) return error_ == 0;
    bool closed = Flush();
    // Standard output is flushed but never closed.
    if (ownsFd_ && close(fd_) != 0 && closed) {
        error_ = errno;  // a network file system may report a failed write only here
        closed = false;
    }
    fd_ = -1;
    ownsFd_ = false;
    used_ = 0;
    return closed;
}

void TextOutput::Attach(int fd, bool owns) {
    fd_ = fd;
    ownsFd_ = owns;
    error_ = 0;
    used_ = 0;
}

bool TextOutput::Append(const char* bytes, size_t n) {
    while (n > 0) {
        if (used_ == kBufferSize && !Flush()) return false;
        const size_t take = std::min(n, kBufferSize - used_);
        memcpy(buffer_ + used_, bytes, take);
        used_ += take;
        bytes += take;
        n -= take;
    }
    return true;
}

bool TextOutput::WriteAll(const char* bytes, size_t n) {
    while (n > 0) {
        const ssize_t put = write(fd_, bytes, n);
        if (put < 0 && errno == EINTR) continue;
        // A write of zero bytes would repeat forever, so it is recorded as EIO.
        if (put <= 0) {
            error_ = put < 0 ? errno : EIO;
            return false;
        }
        bytes += put;
        n -= static_cast<size_t>(put);
    }
    return true;
}

int ReadBinaryFile(const char* path, unsigned char* buffer, size_t capacity, size_t* got) {
    *got = 0;
    const int fd = OpenRetrying(path, O_RDONLY);
    if (fd < 0) return errno;
    int error = 0;
    // The loop stops at capacity or at end of file, keeping in *got the bytes read before an
    // error.
    while (*got < capacity) {
        const ssize_t n = ReadRetrying(fd, buffer + *got, capacity - *got);
        if (n <= 0) {
            if (n < 0) error = errno;
            break;
        }
        *got += static_cast<size_t>(n);
    }
    close(fd);
    return error;
}
