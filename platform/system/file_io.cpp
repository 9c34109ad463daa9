/*
 * Wraps POSIX descriptor calls so that a call a signal interrupted is made again. FileOutput
 * gathers bytes in a 64 KiB buffer and hands them to WriteAll whenever the buffer fills, and at
 * Flush or Close. FileOutput keeps the first errno in error_, and every later Write or Flush
 * returns false until Create or Adopt resets it. Create and Adopt first Close any file already
 * held, so that file's buffer is flushed.
 */
#include "platform/system/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

int OpenRetrying(const char* path, int flags, mode_t mode) {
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

int WriteAll(int fd, const void* bytes, size_t n) {
    const char* next = static_cast<const char*>(bytes);
    while (n > 0) {
        const ssize_t put = write(fd, next, n);
        if (put < 0 && errno == EINTR) continue;
        // A write that reports zero bytes would repeat forever, so it is recorded as EIO.
        if (put <= 0) return put < 0 ? errno : EIO;
        next += put;
        n -= static_cast<size_t>(put);
    }
    return 0;
}

int64_t RegularFileSize(int fd) {
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return info.st_size;
}

int ReadBinaryFile(const char* path, unsigned char* buffer, size_t capacity, size_t* got) {
    *got = 0;
    const int fd = OpenRetrying(path, O_RDONLY);
    if (fd < 0) return errno;
    int error = 0;
    // The loop stops at capacity or at end of file, so a longer file is cut at capacity and 0 is
    // still returned; on a read error, *got keeps the bytes read before it.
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

FileOutput::~FileOutput() { Close(); }

bool FileOutput::Create(const char* path) {
    Close();
    const int fd = OpenRetrying(path, O_WRONLY | O_CREAT | O_TRUNC, kNewFileMode);
    if (fd < 0) return false;
    Adopt(fd);
    return true;
}

void FileOutput::Adopt(int fd) {
    Close();
    fd_ = fd;
    error_ = 0;
}

bool FileOutput::Write(const char* bytes, size_t n) {
    if (fd_ < 0 && error_ == 0) error_ = EBADF;
    if (error_ != 0) return false;
    while (n > 0) {
        if (used_ == kBufferSize && !Flush()) return false;
        const size_t take = std::min(n, kBufferSize - used_);
        std::memcpy(buffer_ + used_, bytes, take);
        used_ += take;
        bytes += take;
        n -= take;
    }
    return true;
}

bool FileOutput::Flush() {
    if (error_ != 0) return false;
    error_ = WriteAll(fd_, buffer_, used_);
    // The buffer is emptied even when the write failed, and the error stays in error_.
    used_ = 0;
    return error_ == 0;
}

bool FileOutput::Close() {
    if (fd_ < 0) return error_ == 0;
    bool closed = Flush();
    if (close(fd_) != 0 && closed) {
        error_ = errno;  // a network file system may report a failed write only here
        closed = false;
    }
    fd_ = -1;
    used_ = 0;
    return closed;
}
