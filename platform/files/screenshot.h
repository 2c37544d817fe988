// Print Screen: the frame saved as a PNG file in the user's pictures folder.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "png_file.h"
#include "status.h"

// What a saved picture says of itself, as tEXt chunks: Title "Krivon v1.2", Description
// `description` (the view's readout; left out when empty), Software "krivon 1.2", Creation Time
// `when` (RFC 1123, as PNG recommends).
std::vector<PngText> picture_texts(const std::string& description, std::time_t when);

// The folder the XDG_PICTURES_DIR line of a user-dirs.dirs file names: a double-quoted value with
// backslash escapes, "$HOME" as a whole word at its start replaced by `home`, absolute once
// expanded; the last such line holds. Empty when there is none.
std::string user_dirs_pictures_folder(const std::string& text, const std::string& home);

// Where screenshots go: $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line of user-dirs.dirs in
// $XDG_CONFIG_HOME (else in ~/.config), read only if it is a regular file of at most 64 KiB, else
// ~/Pictures; the current directory ("") when HOME is unset, empty or relative. A relative
// XDG_PICTURES_DIR or XDG_CONFIG_HOME is ignored, as the XDG base directory rules say.
// `getenv` looks up the environment (replaceable in tests).
std::string pictures_folder(const std::function<const char*(const char*)>& getenv);

// What a save came to, as data for whoever reports it.
struct ScreenshotResult {
    std::string folder;  // where it was to go, "" for the current directory
    std::string path;    // the file written, empty when none was
    Status status;       // ok, or why nothing was saved

    bool saved() const { return status.ok(); }
    // The one line that tells the user: "krivon: screenshot saved as <path>", or "krivon: could
    // not save a screenshot in <folder>: <reason>"; paths quoted as printable() writes them.
    std::string report() const;
};

// How a screenshot's file is made before it gets its name. Neither ever leaves a partial file
// under a krivon-*.png name; after a crash, an unnamed file leaves nothing at all, a temporary one
// a hidden .krivon-*.part file.
enum class ScreenshotFile {
    unnamed_first,   // an unnamed file in the folder (O_TMPFILE), else as temporary_name
    temporary_name,  // a hidden ".krivon-<pid>-<n>.part" file, the way of file systems without unnamed ones
};

// Saves the SURFACE_WIDTH x SURFACE_HEIGHT frame as `folder`/krivon-YYYYMMDD-HHMMSS.png (local
// time). The folder and its missing parents are created first, each new one mode 0700, unless
// the path cannot hold the file's name (a NUL byte, a name over NAME_MAX, a whole over PATH_MAX);
// folders this save made are removed again when it fails. The file is written completely, synced,
// and only then given its name, -2, -3, ... up to -1000 added before ".png" while a name is taken:
// no existing file or link is ever replaced or followed. Signals that would end the program (all
// but the faults) are held in the calling thread during the save, so that it ends with the file
// named or removed.
// The file's tEXt chunks say what it shows: Title "Krivon v1.2", Description `description` (the
// view's readout; left out when empty), Software "krivon 1.2", Creation Time `when` (RFC 1123).
ScreenshotResult save_screenshot(const uint8_t* pixels, const std::string& folder, std::time_t when,
                                 const std::string& description = "",
                                 ScreenshotFile file = ScreenshotFile::unnamed_first);

// The same for any picture (the report picture with its rulers, say), its texts replaced by the
// screenshot's.
ScreenshotResult save_screenshot(PngPicture picture, const std::string& folder, std::time_t when,
                                 const std::string& description = "",
                                 ScreenshotFile file = ScreenshotFile::unnamed_first);
