#pragma once

#include <sys/stat.h>

#include <string>

// The output file of one log, written where no one sees it until it is whole: a temporary file
// in the output's folder, named after the output (.access.log.txt.XXXXXX), renamed over the
// output only when the whole log was converted. Until then an earlier output stays as it was;
// on a failure, and on SIGINT, SIGTERM or SIGHUP, the temporary file is removed. A link to the
// output is kept and the file it points to replaced; a device or a FIFO is written to directly.
//
// Who may read the output: never anyone who may not read the log. A new output gets the log's
// group where the process may give it; an output replaced keeps its owner, its group (where
// the process may keep them, as root may) and its mode. Neither ever carries the set-user-ID,
// set-group-ID or sticky bit.
class OutputFile {
  public:
    enum class Created {
        kCreated,
        kReadOnly,     // the output is read-only, and replacing it was not forced
        kNoTemporary,  // no file could be made in Folder(); errno says why
        kFailed,       // errno says why
    };

    OutputFile() = default;
    ~OutputFile() { Abandon(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the temporary file for `path`. `log` is what fstat said of the log: only a
    // regular file's permissions limit the output's. `force` replaces a read-only output.
    Created Create(const std::string& path, const struct stat& log, bool force);
    int Fd() const { return fd_; }
    // The folder where the temporary file is made.
    const std::string& Folder() const { return folder_; }
    // Closes the temporary file and puts it in the output's place. False with errno set (the
    // temporary file is then removed).
    bool Commit();
    // Removes the temporary file, if any.
    void Abandon();

  private:
    bool SettleOwnerAndMode(const struct stat* existing, const struct stat& log);

    std::string path_;
    std::string folder_;
    std::string temporary_;
    int fd_ = -1;
};

// Has SIGINT, SIGTERM and SIGHUP remove the temporary file under way before the program ends
// as the signal would end it.
void RemoveTemporaryFilesOnSignals();
