/*
 * Writes the new content beside the target and swaps it in with a rename, which can be one step
 * because both names lie in the same folder.
 */
#include "whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

Status write_whole_file(const std::string& path, const std::function<Status(int fd)>& write) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    static std::atomic<unsigned> count{0};
    std::string temporary;
    int fd = -1;
    while (fd < 0) {
        temporary = folder + "/.krivon-" + std::to_string(getpid()) + "-" + std::to_string(count++) + ".part";
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0 && errno != EEXIST) return Status::from_errno(errno);
    }
    // Each later step runs only while the status is ok, so the first error is the one returned.
    // The fsync comes before the rename so that the name never moves to content the disk does not
    // hold yet.
    Status status = write(fd);
    if (status.ok() && fsync(fd) != 0) status = Status::from_errno(errno);
    if (close(fd) != 0 && status.ok()) status = Status::from_errno(errno);
    if (status.ok() && std::rename(temporary.c_str(), path.c_str()) != 0) status = Status::from_errno(errno);
    if (!status.ok()) unlink(temporary.c_str());
    return status;
}
