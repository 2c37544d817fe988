/*
 * Builds a file out of sight and gives it its final name only after its content has been written
 * and its descriptor closed. write_file opens the target's folder once and passes that descriptor
 * to the other two functions, so creating, renaming and removing all act in one folder even if its
 * path changes meaning meanwhile. The caller's callback supplies the data between those steps.
 */
#include "temporary_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

Status open_temporary_file(int dir, std::string& name, int& fd) {
    // The count is shared by the threads of this process and the pid tells processes apart. A file
    // left by an earlier process with the same pid gives EEXIST, and the loop moves on to the next
    // number.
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

Status write_file(const std::string& path, WhenTaken taken, const std::function<Status(int fd)>& write,
                  Durability durability) {
    const size_t slash = path.rfind('/');
    // "a/b" splits into "a" and "b", "/b" into "/" and "b", and a bare "b" into "." and "b".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return Status::from_errno(EISDIR);
    const int dir = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return Status::from_errno(errno);
    std::string temporary;
    int fd = -1;
    Status status = open_temporary_file(dir, temporary, fd);
    if (status.ok()) {
        status = write(fd);
        if (status.ok() && durability == Durability::synced && fsync(fd) != 0) status = Status::from_errno(errno);
        // The descriptor is closed even after a failed write, but an error from close counts only
        // when no earlier one is held.
        if (close(fd) != 0 && status.ok()) status = Status::from_errno(errno);
        if (status.ok()) status = give_file_its_name(dir, temporary, name, taken);
        if (!status.ok()) unlinkat(dir, temporary.c_str(), 0);  // no half-written file is left behind
    }
    close(dir);
    return status;
}
