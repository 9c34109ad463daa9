#pragma once

#include <string>

// The output file of one log, written where no one sees it until it is whole: a temporary file
// in the output's folder, renamed over the output only when the whole log was converted. Until
// then an earlier output stays as it was; on a failure, and on SIGINT, SIGTERM or SIGHUP, the
// temporary file is removed. A link to the output is kept and the file it points to replaced;
// a device or a FIFO is written to directly.
class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile() { Abandon(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the temporary file for `path`. False with errno set.
    bool Create(const std::string& path);
    int Fd() const { return fd_; }
    // Closes the temporary file and puts it in the output's place. False with errno set (the
    // temporary file is then removed).
    bool Commit();
    // Removes the temporary file, if any.
    void Abandon();

  private:
    std::string path_;
    std::string temporary_;
    int fd_ = -1;
};

// Has SIGINT, SIGTERM and SIGHUP remove the temporary file under way before the program ends
// as the signal would end it.
void RemoveTemporaryFilesOnSignals();
