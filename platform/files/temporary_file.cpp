#include "temporary_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

Status open_temporary_file(int dir, std::string& name, int& fd) {
    static std::atomic<unsigned> count{0};
    for (;;) {
        name = ".krivon-" + std::to_string(getpid()) + "-" + std::to_string(count++) + ".part";
        fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) return {};
        if (errno != EEXIST) return Status::from_errno(errno);
    }
}

Status give_file_its_name(int dir, const std::string& temporary, const std::string& name, WhenTaken taken) {
    if (taken == WhenTaken::replace) {
        return renameat(dir, temporary.c_str(), dir, name.c_str()) == 0 ? Status{} : Status::from_errno(errno);
    }
    if (renameat2(dir, temporary.c_str(), dir, name.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS) return Status::from_errno(errno);
    // No rename that refuses to replace on this file system: a hard link refuses too.
    if (linkat(dir, temporary.c_str(), dir, name.c_str(), 0) != 0) return Status::from_errno(errno);
    unlinkat(dir, temporary.c_str(), 0);
    return {};
}
