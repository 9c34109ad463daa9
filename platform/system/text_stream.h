#pragma once

#include <cstddef>
#include <cstdint>

// Streams with the original platform's text-mode translation, on POSIX file descriptors.
// Reading drops a CR that comes right before an LF (also across refills) and keeps every other
// CR; a byte 0x1A is data, but as the very last byte of the input it is the old end-of-file
// mark of text files and is dropped. Writing turns every LF into CR LF. Opening takes no lock, so
// other readers and writers are never shut out.

class TextInput {
  public:
    TextInput() = default;
    ~TextInput();
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    // Opens a file of this system (a POSIX path) for reading. False with errno set on failure.
    bool Open(const char* path);
    // Reads standard input instead of a file; it is not closed by Close.
    void OpenStandardInput();
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // The translated bytes ready to read, refilling the buffer when it is empty; *available is
    // never 0 when the result is not null. Null at the end of the input and after a read error
    // (Failed()).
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
    void Attach(int fd, bool owns);
    bool Refill();

    static constexpr size_t kBufferSize = 1 << 16;
    int fd_ = -1;
    bool ownsFd_ = false;
    bool ended_ = false;  // end of file seen: no more raw reads
    char held_ = 0;       // a CR or 0x1A that ended the last raw read; what follows decides
    int error_ = 0;
    int64_t raw_ = 0;
    int64_t size_ = -1;
    char buffer_[kBufferSize + 1];
    size_t begin_ = 0;
    size_t end_ = 0;
};

class TextOutput {
  public:
    TextOutput() = default;
    ~TextOutput();  // closes without reporting; call Close to learn of errors
    TextOutput(const TextOutput&) = delete;
    TextOutput& operator=(const TextOutput&) = delete;

    // Creates a file of this system, or empties it when it exists. False with errno set.
    bool Create(const char* path);
    // Writes to standard output instead of a file; it is not closed by Close.
    void OpenStandardOutput();
    bool IsOpen() const { return fd_ >= 0; }

    // Buffers the bytes, each LF as CR LF, writing to the system when the buffer fills.
    // False once any write has failed (a full disk): Error() then says why.
    bool Write(const char* bytes, size_t n);
    // Hands every buffered byte to the system. False on failure.
    bool Flush();
    // Flushes and closes. False when the flush or the close failed.
    bool Close();

    int Error() const { return error_; }

  private:
    void Attach(int fd, bool owns);
    bool Append(const char* bytes, size_t n);
    bool WriteAll(const char* bytes, size_t n);

    static constexpr size_t kBufferSize = 1 << 16;
    int fd_ = -1;
    bool ownsFd_ = false;
    int error_ = 0;
    char buffer_[kBufferSize];
    size_t used_ = 0;
};

// Reads up to `capacity` bytes of a file in binary, with no translation. Returns 0 and the
// count in *got, or the errno of the open or of the read that failed (ENOENT: no such file).
int ReadBinaryFile(const char* path, unsigned char* buffer, size_t capacity, size_t* got);
