#include "platform/system/output_readers.h"

#include <acl/libacl.h>
#include <sys/acl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/system/file_io.h"

namespace {

constexpr uid_t kSameOwner = static_cast<uid_t>(-1);

struct AclFree {
    void operator()(void* acl) const { acl_free(acl); }
};
using AclOwner = std::unique_ptr<std::remove_pointer_t<acl_t>, AclFree>;

mode_t Umask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

bool IsUnsupported(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

// Gives the output the log's owner and group, or the group alone, as far as the process may;
// what it may not give stays the process's, and the readers are narrowed to match.
bool GiveOwner(int out, const struct stat& log, OutputOwner owner) {
    if (owner == OutputOwner::kProcess) return true;
    if (fchown(out, log.st_uid, log.st_gid) == 0) return true;
    if (errno != EPERM) return false;
    return fchown(out, kSameOwner, log.st_gid) == 0 || errno == EPERM;
}

// The mode bits the output may have: the log's readers, the owner's write bit, the umask. The
// group and the others may read only where they may read the log; members of another group
// than the log's may be in the log's group too, and its group bits may shut them out even where
// the others may read it.
mode_t OutputMode(const struct stat& log, gid_t outputGroup) {
    const bool groupReads = (log.st_mode & S_IRGRP) != 0;
    const bool othersRead = (log.st_mode & S_IROTH) != 0;
    const bool sameGroup = log.st_gid == outputGroup;
    mode_t mode = (log.st_mode & S_IRUSR) | S_IWUSR;
    if (sameGroup ? groupReads : othersRead && groupReads) mode |= S_IRGRP;
    if (othersRead && (groupReads || sameGroup)) mode |= S_IROTH;
    return mode & ~Umask();
}

// Sets one ACL entry's permissions to reading (where `reads`) and, for the owner, writing.
bool SetEntry(acl_entry_t entry, bool reads, bool writes) {
    acl_permset_t permissions;
    if (acl_get_permset(entry, &permissions) != 0 || acl_clear_perms(permissions) != 0)
        return false;
    if (reads && acl_add_perm(permissions, ACL_READ) != 0) return false;
    if (writes && acl_add_perm(permissions, ACL_WRITE) != 0) return false;
    return acl_set_permset(entry, permissions) == 0;
}

// The log's access ACL made the output's: everyone it names keeps reading where `mode` lets
// the class they belong to read; no one writes but the owner; the owning group's entry reads
// only where the output's group is the log's.
AclOwner OutputAcl(int logFd, mode_t mode, bool sameGroup) {
    AclOwner acl(acl_get_fd(logFd));
    if (!acl) return nullptr;
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl.get(), which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        acl_permset_t permissions;
        if (acl_get_tag_type(entry, &tag) != 0 || acl_get_permset(entry, &permissions) != 0)
            return nullptr;
        const bool read = acl_get_perm(permissions, ACL_READ) == 1;
        bool ok = true;
        switch (tag) {
            case ACL_USER_OBJ:
                ok = SetEntry(entry, (mode & S_IRUSR) != 0, (mode & S_IWUSR) != 0);
                break;
            case ACL_GROUP_OBJ:
                ok = SetEntry(entry, read && sameGroup, false);
                break;
            case ACL_MASK:
                ok = SetEntry(entry, read && (mode & S_IRGRP) != 0, false);
                break;
            case ACL_OTHER:
                ok = SetEntry(entry, read && (mode & S_IROTH) != 0, false);
                break;
            default:  // named users and groups, limited by the mask
                ok = SetEntry(entry, read, false);
                break;
        }
        if (!ok) return nullptr;
    }
    return acl;
}

// 1 when the file has an ACL beyond its mode bits, 0 when not (or its file system has none),
// -1 on failure.
int HasExtendedAcl(int fd) {
    const int extended = acl_extended_fd(fd);
    return extended < 0 && IsUnsupported(errno) ? 0 : extended;
}

ReadersGiven SetMode(int out, mode_t mode) {
    if (fchmod(out, mode) != 0) return ReadersGiven::kFailed;
    // A folder's default ACL gave the new file entries of its own; the mode bits alone would
    // leave them readers.
    const int inherited = HasExtendedAcl(out);
    if (inherited < 0) return ReadersGiven::kFailed;
    if (inherited == 0) return ReadersGiven::kGiven;
    const AclOwner plain(acl_from_mode(mode));
    return plain && acl_set_fd(out, plain.get()) == 0 ? ReadersGiven::kGiven
                                                      : ReadersGiven::kFailed;
}

}  // namespace

ReadersGiven GiveLogsReaders(int out, int logFd, const struct stat& log, OutputOwner owner) {
    if (!S_ISREG(log.st_mode)) {
        return fchmod(out, kNewFileMode & ~Umask()) == 0 ? ReadersGiven::kGiven
                                                         : ReadersGiven::kFailed;
    }
    struct stat now;
    if (!GiveOwner(out, log, owner) || fstat(out, &now) != 0) return ReadersGiven::kFailed;
    const mode_t mode = OutputMode(log, now.st_gid);
    const int extended = HasExtendedAcl(logFd);
    if (extended < 0) return ReadersGiven::kFailed;
    if (extended == 0) return SetMode(out, mode);
    const AclOwner acl = OutputAcl(logFd, mode, log.st_gid == now.st_gid);
    if (!acl) return ReadersGiven::kFailed;
    if (acl_set_fd(out, acl.get()) == 0) return ReadersGiven::kGiven;
    return IsUnsupported(errno) ? ReadersGiven::kAclNotHeld : ReadersGiven::kFailed;
}
