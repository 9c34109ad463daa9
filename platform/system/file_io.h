#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

// Files on POSIX descriptors. Opening takes no lock, so other readers and writers are never
// shut out; reads and writes go on after a signal interrupts them (a FIFO can block in either).

// The mode a new file is made with, narrowed by the umask, as for any new file.
constexpr mode_t kNewFileMode = 0666;

// open() again while a signal interrupts it; O_CLOEXEC is added. -1 with errno on failure.
int OpenRetrying(const char* path, int flags, mode_t mode = 0);

// read() again while a signal interrupts it. What read() returns otherwise.
ssize_t ReadRetrying(int fd, void* buffer, size_t n);

// Writes all n bytes, again after an interruption or a short write. 0, or the errno of the
// write that failed (EIO for one that wrote nothing).
int WriteAll(int fd, const void* bytes, size_t n);

// The size of a regular file, -1 for anything else (a pipe, a terminal) or when unknown.
int64_t RegularFileSize(int fd);

// Reads up to `capacity` bytes of a file as they are. Returns 0 and the count in *got, or the
// errno of the open or of the read that failed (ENOENT: no such file).
int ReadBinaryFile(const char* path, unsigned char* buffer, size_t capacity, size_t* got);

// A file written through a buffer, byte for byte.
class FileOutput {
  public:
    FileOutput() = default;
    ~FileOutput();  // closes without reporting; call Close to learn of errors
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    // Creates a file of this system, or empties it when it exists. False with errno set.
    bool Create(const char* path);
    // Writes to a file opened elsewhere, which Close closes.
    void Adopt(int fd);
    bool IsOpen() const { return fd_ >= 0; }

    // Buffers the bytes, writing to the system when the buffer fills. False once any write has
    // failed (a full disk): Error() then says why.
    bool Write(const char* bytes, size_t n);
    // Hands every buffered byte to the system. False on failure.
    bool Flush();
    // Flushes and closes. False when the flush or the close failed.
    bool Close();

    int Error() const { return error_; }

  private:
    static constexpr size_t kBufferSize = 1 << 16;
    int fd_ = -1;
    int error_ = 0;
    char buffer_[kBufferSize];
    size_t used_ = 0;
};
