#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>

#include "run/text_scanner.h"

// The window's log, read as text a block at a time (see TextScanner): what a block holds ready
// is offered, and the reader takes of it what it wants.
class TextInput {
  public:
    TextInput() = default;
    ~TextInput();
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    // Opens a file of this system (a POSIX path) for reading. False with errno set on failure.
    bool Open(const char* path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    // What fstat said of the file when it was opened.
    const struct stat& Info() const { return info_; }

    // The text ready to read, refilling the buffer when it is empty; *available is never 0 when
    // the result is not null. Null at the end of the input and after a read error (Failed()).
    const char* Peek(size_t* available);
    // Takes n bytes of what Peek offered.
    void Consume(size_t n);

    bool Failed() const { return error_ != 0; }
    int Error() const { return error_; }  // errno of the read that failed, else 0
    // Bytes of the file that the reader has taken so far: what a refill read ahead and is still
    // waiting in the buffer is not counted, so a run's share read follows its records.
    int64_t BytesRead() const { return raw_ - static_cast<int64_t>(end_ - begin_); }
    int64_t Size() const { return size_; }  // the file's size, -1 when unknown (a pipe)

  private:
    bool Refill();

    static constexpr size_t kBufferSize = 1 << 16;
    int fd_ = -1;
    bool ended_ = false;  // end of file seen: no more raw reads
    int error_ = 0;
    int64_t raw_ = 0;
    int64_t size_ = -1;
    struct stat info_ {};
    TextScanner scanner_;
    unsigned char buffer_[kBufferSize + 1];  // and a byte the scanner holds back
    size_t begin_ = 0;
    size_t end_ = 0;
};
