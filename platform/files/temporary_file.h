// A file written whole under a hidden temporary name in its folder and only then given its name,
// so that a write that fails or is cut short never leaves a partial file under that name.
#pragma once

#include <functional>
#include <string>

#include "status.h"

// What giving a name does when the name is taken already.
enum class WhenTaken {
    fail,     // fails with EEXIST and leaves the file there as it was
    replace,  // the new file takes the name in one step (rename(2)): a reader sees the old file or the new one
};

// Creates a new file for writing, mode 0644 less the umask, in the folder open as `dir`, under a
// name no other file has: ".krivon-<pid>-<n>.part" (never following a link). Sets `name` and `fd`.
Status open_temporary_file(int dir, std::string& name, int& fd);

// Gives the file `temporary` in `dir` the name `name` in the same folder, as `taken` says; the
// temporary name is gone when this succeeds. A symbolic link under `name` is replaced itself, never
// followed. On failure (EEXIST when the name is taken and `taken` is fail) the temporary file
// stays, for the caller to remove.
Status give_file_its_name(int dir, const std::string& temporary, const std::string& name, WhenTaken taken);

// Whether a file is on the disk before it takes its name.
enum class Durability {
    synced,         // fsync first: after a crash of the system the name holds the new file or the old one
    system_writes,  // as the system writes it (as cp does): quicker by the disk's round trip, whole for
                    // every reader while the system runs, after a crash as the file system keeps it
};

// Writes the file `path` with `write`, which is handed the descriptor of a new temporary file in
// the same folder (open_temporary_file); once `write` succeeded (and the file is on the disk, when
// `durability` is synced) it takes its name as `taken` says (give_file_its_name). A failure leaves
// whatever was at `path` as it was and no file of this call's behind; a `path` that names no file
// ("", a trailing slash, "." or "..") is EISDIR.
Status write_file(const std::string& path, WhenTaken taken, const std::function<Status(int fd)>& write,
                  Durability durability = Durability::synced);
