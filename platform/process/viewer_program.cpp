/*
 * Finds the running program's own folder through /proc/self/exe and tries execv on two paths built
 * from it, so control comes back only after both have failed.
 */
#include "viewer_program.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

Status exec_viewer_program(char* const argv[]) {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return Status::from_errno(n < 0 ? errno : ENOENT);
    const std::string path(self, static_cast<size_t>(n));
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    int error = ENOENT;
    for (const std::string& viewer : {folder + "krivon-viewer", folder + KRIVON_VIEWER_FROM_BINDIR "/krivon-viewer"}) {
        execv(viewer.c_str(), argv);
        // ENOENT never replaces an earlier error: EACCES from the first path survives a second
        // path that is missing.
        if (errno != ENOENT) error = errno;
    }
    return {std::string(std::strerror(error)) + " (krivon-viewer, beside " + path + " or in " + folder +
                KRIVON_VIEWER_FROM_BINDIR ")",
            error};
}
