/*
 * Reads the log through one descriptor into a fixed buffer. Refill reads raw bytes after any byte
 * the TextScanner holds back, and the scanner writes its output from the buffer's start. Peek
 * hands out that ready span and Consume steps through it. Open resets every counter and the
 * scanner, so one object can read several files in turn.
 */
#include "app/run/text_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>

#include "platform/system/file_io.h"

TextInput::~TextInput() { Close(); }

bool TextInput::Open(const char* path) {
    Close();
    const int fd = OpenRetrying(path, O_RDONLY);
    if (fd < 0) return false;
    fd_ = fd;
    ended_ = false;
    error_ = 0;
    raw_ = 0;
    size_ = RegularFileSize(fd);
    // A failed fstat leaves Info() zeroed rather than describing a file opened earlier.
    if (fstat(fd, &info_) != 0) info_ = {};
    scanner_ = TextScanner();
    return true;
}

void TextInput::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    begin_ = end_ = 0;
}

const char* TextInput::Peek(size_t* available) {
    while (begin_ == end_) {
        if (!Refill()) {
            *available = 0;
            return nullptr;
        }
    }
    *available = end_ - begin_;
    return reinterpret_cast<const char*>(buffer_ + begin_);
}

void TextInput::Consume(size_t n) {
    assert(n <= end_ - begin_);
    begin_ += n;
}

bool TextInput::Refill() {
    begin_ = end_ = 0;
    if (fd_ < 0 || ended_ || error_ != 0) return false;
    const size_t held = scanner_.Held();
    // The read lands after the held byte, and the extra byte in buffer_ makes room for it.
    const ssize_t got = ReadRetrying(fd_, buffer_ + held, kBufferSize);
    if (got < 0) {
        error_ = errno;
        return false;
    }
    raw_ += got;
    // A read of zero bytes marks the end, and the scanner then flushes whatever it still held.
    ended_ = got == 0;
    end_ = ended_ ? scanner_.Finish(buffer_)
                  : scanner_.Scan(buffer_ + held, static_cast<size_t>(got), buffer_);
    // A read of one held byte, or of NULs, yields nothing yet, but the input goes on.
    return end_ > 0 || !ended_;
}
