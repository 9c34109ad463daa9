#pragma once

#include <sys/stat.h>

// Who is to own an output.
enum class OutputOwner {
    kLogs,     // the log's owner and group, where the process may give them (as root may)
    kProcess,  // the process's own user, never changed (an output named with -o)
};

enum class ReadersGiven {
    kGiven,
    kFailed,     // errno says why
    kAclNotHeld  // the log has an access ACL that the output's file system cannot hold
};

// Gives a new, still empty output `out` its owner and the readers of its log (open as `logFd`,
// described by `log`), so that no one may read the output who may not read the log:
// - the owner: the log's owner and group where the process may give them, else the process's
//   own user with the log's group where it may (OutputOwner::kLogs); never changed for
//   OutputOwner::kProcess;
// - the mode: the log's read bits and the owner's write bit, narrowed by the umask; never
//   group or other write, never set-user-ID, set-group-ID or sticky; where the output's group
//   is not the log's, group and other read only where the log's mode lets every member read;
// - the log's access ACL, narrowed alike; an ACL the folder's default ACL gave the new file is
//   replaced, so that it cannot widen the readers.
// Nothing of an earlier output is carried over. A log that is no regular file (a pipe) limits
// nothing: the output gets what the umask allows, as any new file.
ReadersGiven GiveLogsReaders(int out, int logFd, const struct stat& log, OutputOwner owner);
