// A file that is complete or absent: written under a temporary name in its folder, then renamed
// over the name asked for.
#pragma once

#include <functional>
#include <string>

#include "status.h"

// Writes a file at `path` with `write`, which is handed the descriptor of a new hidden file
// ".krivon-<pid>-<n>.part" in the same folder. Once `write` succeeded and the file is on the disk
// it takes the name `path` in one step, replacing whatever was there (a symbolic link is replaced
// itself, never followed); until then the older file stays as it was. A failure leaves no file of
// this call's behind. Mode 0644 less the umask.
Status write_whole_file(const std::string& path, const std::function<Status(int fd)>& write);
