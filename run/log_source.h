#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "run/log_format.h"

// Why reading a log failed: a system error (errno), or a fault of the data itself.
struct SourceError {
    int errnum = 0;                 // errno, when the system failed
    const char* message = nullptr;  // otherwise what is wrong with the data (kept by the source)
    bool truncated = false;         // compressed data that ends early: all before the cut was read
    bool corrupt = false;           // compressed data that is damaged: all before it was read
    bool shrank = false;            // the file was cut while it was read: its end is lost

    // What was read before the fault is the log's own start, worth keeping.
    bool Salvaged() const { return truncated || corrupt; }
};

// The bytes of a log for the batch converter, from a file or a pipe. A log whose first bytes
// are those of gzip, xz, bzip2 or zstd is read through that format's library, whatever its
// name, and so is one in lzma alone; streams are read one after the other, as the format's own
// tool writes them.
class LogSource {
  public:
    virtual ~LogSource() = default;

    // Reads up to n bytes of the log. Returns how many, 0 at its end, -1 on failure. A file that
    // ends before the size it had when it was opened, or shorter than what was read of it, was
    // cut while it was read: a failure. One that grew is read to the end seen.
    virtual ssize_t Read(unsigned char* buffer, size_t n) = 0;

    LogFormat Format() const { return format_; }
    const SourceError& Error() const { return error_; }
    // What was ignored once the log was read to its end (bytes after the last stream); null
    // when nothing was.
    const char* Warning() const { return warning_; }
    int64_t BytesRead() const { return bytesRead_; }  // bytes taken from the file so far
    // True when the log comes from a pipe, a terminal or a socket that has nothing more to read
    // at this moment: what was read so far is best handed on before the next read waits.
    bool InputPaused() const;
    // True for a log in a regular file: a read never waits for anyone to write.
    bool IsRegularFile() const { return isRegularFile_; }

  protected:
    LogSource(int fd, LogFormat format, const unsigned char* head, size_t headLength);

    // Reads from the file, the bytes read to tell the kind of log coming first.
    ssize_t ReadFile(unsigned char* buffer, size_t n);
    ssize_t Fail(const SourceError& error);
    void Warn(const char* warning) { warning_ = warning; }

  private:
    friend std::unique_ptr<LogSource> OpenLogSource(int fd, SourceError* error, LogFormat byName);
    bool Shrank() const;

    int fd_;
    int64_t sizeAtOpen_;  // -1 when the log is not a regular file
    bool isRegularFile_;
    LogFormat format_;
    unsigned char head_[kFormatHeadBytes];
    size_t headLength_;
    size_t headTaken_ = 0;
    int64_t bytesRead_ = 0;
    SourceError error_;
    const char* warning_ = nullptr;
};

// Reads the first bytes of the open file to tell a plain log from a compressed one; `byName` is
// what the log's name says it is, which counts for lzma alone only, a format with no signature
// (kPlain when the name says nothing). The file stays the caller's. Null when that read failed,
// the log is compressed in a format that is not read, or memory ran out; *error says which.
std::unique_ptr<LogSource> OpenLogSource(int fd, SourceError* error,
                                         LogFormat byName = LogFormat::kPlain);
