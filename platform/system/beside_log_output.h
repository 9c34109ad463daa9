#pragma once

#include <sys/stat.h>

// What opening an output beside its log found.
enum class BesideLogOpened {
    kOpened,
    kLink,        // a symbolic link stands at the name: it is not followed
    kNotAFile,    // a FIFO, a socket, a device or a folder stands at the name
    kAclNotHeld,  // the log's access ACL cannot be given to a file in the output's folder
    kFailed,      // errno says why
};

struct BesideLogOutput {
    BesideLogOpened opened;
    int fd;           // the output, open for writing from its start, when kOpened; else -1
    mode_t existing;  // what stood at the name, for kLink and kNotAFile
};

// Opens the output of the log open as `logFd` (fstat described it in `log`) at `path`, a name
// in a folder that others may write, to be written from its start. Only a regular file is
// written, and never through a link: an output of the process's own is emptied, any other
// regular file at the name is removed and the output made anew with O_EXCL. Either way it gets
// the log's owner and readers (GiveLogsReaders), nothing of what stood there before.
BesideLogOutput OpenOutputBesideLog(const char* path, int logFd, const struct stat& log);
