#include "screenshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "graphics.h"
#include "message_text.h"
#include "png_file.h"

namespace {

// Creates `folder` and whatever of its parents is missing, each new one for the user alone (0700).
// False, with the system's reason in `error`, when that fails or the path names something else.
bool make_folders(const std::string& folder, std::string& error) {
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = std::strerror(errno);
            return false;
        }
        if (end == std::string::npos) break;
    }
    struct stat s {};
    if (stat(folder.c_str(), &s) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(s.st_mode)) error = "not a folder";
    return S_ISDIR(s.st_mode);
}

// The text of a file that is a regular file of at most `limit` bytes, read without waiting: a FIFO,
// a device or a huge file is no configuration. Empty when there is no such file.
std::string read_small_file(const std::string& path, size_t limit) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return "";
    std::string text;
    struct stat s {};
    if (fstat(fd, &s) == 0 && S_ISREG(s.st_mode) && static_cast<uint64_t>(s.st_size) <= limit) {
        text.resize(limit + 1);
        size_t got = 0;
        for (ssize_t n; got < text.size() && (n = read(fd, text.data() + got, text.size() - got)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            got += static_cast<size_t>(n);
        }
        text.resize(got <= limit ? got : 0);  // grown since fstat: not trusted
    }
    close(fd);
    return text;
}

}  // namespace

std::string user_dirs_pictures_folder(const std::string& text, const std::string& home) {
    std::string found;
    size_t line_start = 0;
    while (line_start < text.size()) {
        size_t line_end = text.find('\n', line_start);
        if (line_end == std::string::npos) line_end = text.size();
        const std::string_view line(text.data() + line_start, line_end - line_start);
        line_start = line_end + 1;
        constexpr std::string_view key = "XDG_PICTURES_DIR=\"";
        if (line.substr(0, key.size()) != key) continue;
        // The value runs to the closing quote; a backslash takes the next character as it is.
        std::string value;
        bool closed = false;
        for (size_t i = key.size(); i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value += line[i];
            }
        }
        if (!closed) continue;
        // $HOME counts only as a whole word: followed by '/' or by nothing.
        const bool at_home = value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/');
        if (at_home && !home.empty()) value.replace(0, 5, home);
        if (!value.empty() && value[0] == '/') found = value;  // the last such line holds
    }
    return found;
}

std::string pictures_folder(const std::function<const char*(const char*)>& getenv) {
    const char* xdg = getenv("XDG_PICTURES_DIR");
    if (xdg && *xdg) return xdg;
    const char* home_env = getenv("HOME");
    const std::string home = home_env ? home_env : "";
    if (home.empty()) return "";
    const char* config = getenv("XDG_CONFIG_HOME");
    const std::string config_home = config && *config ? config : home + "/.config";
    constexpr size_t largest_user_dirs = 64 * 1024;
    const std::string from_file =
        user_dirs_pictures_folder(read_small_file(config_home + "/user-dirs.dirs", largest_user_dirs), home);
    if (!from_file.empty()) return from_file;
    return home + "/Pictures";
}

std::string save_screenshot(const uint8_t* pixels, const std::string& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = (folder.empty() ? "" : folder + "/") + "krivon-" + stamp;
    std::string error;
    if (!folder.empty() && !make_folders(folder, error)) {
        return "krivon: could not save a screenshot in " + printable(folder) + ": " + error;
    }
    for (int n = 1; n <= 1000; ++n) {
        std::string path = base;
        if (n > 1) path.append("-").append(std::to_string(n));
        path.append(".png");
        // The file is created exclusively, never through a link: a name that is taken, by a file,
        // a dangling link or another program's screenshot of this second, passes to the next one.
        int error_number = 0;
        if (write_palette_png(path, pixels, SURFACE_WIDTH, SURFACE_HEIGHT, true, error, &error_number)) {
            return "krivon: screenshot saved as " + printable(path);
        }
        if (error_number != EEXIST) break;
        error.clear();
    }
    if (error.empty()) error = "every name for this second is taken";
    std::string report = "krivon: could not save a screenshot in ";
    report.append(folder.empty() ? std::string("the current directory") : printable(folder)).append(": ").append(error);
    return report;
}
