#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>

// Why reading a log failed: a system error (errno), or a fault of the data itself.
struct SourceError {
    int errnum = 0;                 // errno, when the system failed
    const char* message = nullptr;  // otherwise what is wrong with the data
};

// The bytes of a log for the batch converter, from a file or a pipe. A log whose first bytes
// are the gzip magic is read through zlib, whatever its name; members are read one after the
// other, as gzip writes them.
class LogSource {
  public:
    virtual ~LogSource() = default;

    // Reads up to n bytes of the log. Returns how many, 0 at its end, -1 on failure.
    virtual ssize_t Read(unsigned char* buffer, size_t n) = 0;
    virtual bool IsGzip() const = 0;

    const SourceError& Error() const { return error_; }
    int64_t BytesRead() const { return bytesRead_; }  // bytes taken from the file so far

  protected:
    // Reads from the file, the bytes read to tell the kind of log coming first.
    ssize_t ReadFile(unsigned char* buffer, size_t n);
    ssize_t Fail(int errnum, const char* message);

    LogSource(int fd, const unsigned char* head, size_t headLength);

  private:
    friend std::unique_ptr<LogSource> OpenLogSource(int fd, SourceError* error);
    int fd_;
    unsigned char head_[2];
    size_t headLength_;
    size_t headTaken_ = 0;
    int64_t bytesRead_ = 0;
    SourceError error_;
};

// Reads the first bytes of the open file to tell a plain log from a gzip'd one. The file stays
// the caller's. Null when even that read failed (*error says why) or memory ran out.
std::unique_ptr<LogSource> OpenLogSource(int fd, SourceError* error);
