#pragma once

#include <cstddef>
#include <cstdint>

// Streams with the original platform's text-mode translation, on POSIX file descriptors.
// Reading drops a CR that comes right before an LF (also across refills), keeps every other
// CR, and ends the input at a byte 0x1A: nothing after it is read. Writing turns every LF into
// CR LF. Opening takes no lock, so other readers and writers are never shut out.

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
    // never 0 when the result is not null. Null at the end of the input (the end of the file
    // or a 0x1A) and after a read error (Failed()).
    const char* Peek(size_t* available);
    // Takes n bytes of what Peek offered.
    void Consume(size_t n);

    bool Failed() const { return error_ != 0; }
    int Error() const { return error_; }        // errno of the read that failed, else 0
    int64_t BytesRead() const { return raw_; }  // bytes taken from the file so far
    int64_t Size() const { return size_; }      // the file's size, -1 when unknown (a pipe)

  private:
    void Attach(int fd, bool owns);
    bool Refill();

    static constexpr size_t kBufferSize = 1 << 16;
    int fd_ = -1;
    bool ownsFd_ = false;
    bool ended_ = false;      // end of file or 0x1A seen: no more raw reads
    bool pendingCr_ = false;  // a CR ended the last raw read; the next byte decides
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
