#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/system/output_readers.h"

// Where an output's name came from, which decides what may stand at that name.
enum class OutputPlace {
    // LOG.txt beside its log, in a folder others may write: only ever a regular file, reached
    // by its own entry, never through a link.
    kBesideLog,
    // A name given with -o, on purpose: written where it points, a FIFO or a terminal as it is
    // (as cp and tee write).
    kNamed,
};

// The output file of one log, written where no one sees it until it is whole: a temporary file
// in the output's folder, named after the output (.access.log.txt.XXXXXX), renamed over the
// output's own entry only when the whole log was converted. Until then an earlier output stays
// as it was; on a failure, and on the signals that end a program without a core dump, the
// temporary file is removed. The folder is opened once and everything after is done in it, so
// that no one can swap it between the checks and the rename.
//
// Who may read the output: never anyone who may not read the log (see GiveLogsReaders).
class OutputFile {
  public:
    enum class Created {
        kCreated,
        kReadOnly,     // the output is read-only, and replacing it was not forced
        kLink,         // a link stands at the output's name beside the log, and it was not forced
        kNotAFile,     // a FIFO, a socket, a device or a folder stands at the name; see Existing()
        kNoTemporary,  // no file could be made in Folder(), or it cannot be opened; errno says
                       // why
        kAclNotHeld,   // the log's ACL cannot be given to a file in the output's folder
        kFailed,       // errno says why
    };

    OutputFile() = default;
    ~OutputFile() { Abandon(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the temporary file for `path`, or opens a FIFO or a terminal named with -o. `log`
    // is the log open as `logFd`, as fstat described it. `force` replaces a read-only output,
    // and beside the log a link's own entry (never the file it points to).
    Created Create(const std::string& path, OutputPlace place, int logFd, const struct stat& log,
                   bool force);
    int Fd() const { return fd_; }
    // The folder where the temporary file is made.
    const std::string& Folder() const { return folder_; }
    // What stands at the output's name when Create refused it: "a FIFO", "a symbolic link", ...
    const char* Existing() const { return existing_; }
    // Closes the output and, for a temporary file, puts it in the output's place. False with
    // errno set (the temporary file is then removed).
    bool Commit();
    // Removes the temporary file, if any.
    void Abandon();

  private:
    Created Refuse(Created why, mode_t existing);
    Created CreateTemporary(int logFd, const struct stat& log, OutputOwner owner);
    bool OpenTemporary();
    void CloseFolder();

    std::string folder_;
    std::string name_;       // the output's name in its folder
    std::string temporary_;  // the temporary file's name in the folder, while there is one
    int folderFd_ = -1;
    int fd_ = -1;
    const char* existing_ = "";
};

// Has the signals that end a program without a core dump (SIGINT, SIGTERM, SIGHUP, SIGPIPE,
// SIGALRM, SIGUSR1 and the like) remove the temporary file under way, then end the program as
// the signal would have. The signals that a crash raises stay untouched, for the sanitizers.
void RemoveTemporaryFilesOnSignals();
