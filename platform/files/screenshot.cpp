#include "screenshot.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "graphics.h"
#include "krivon_version.h"
#include "message_text.h"
#include "png_file.h"
#include "temporary_file.h"

namespace {

constexpr int most_names_a_second = 1000;

// Whether `folder` can hold a file called `longest_name`, asked before anything is made: a NUL
// byte (which no file name can hold, and which would cut the name short), a part of the path over
// NAME_MAX bytes or a whole path over PATH_MAX fail here, where the system would refuse them
// half-way.
Status check_path(const std::string& folder, const std::string& longest_name) {
    if (folder.find('\0') != std::string::npos) return Status::failure("a file name cannot hold a NUL byte");
    for (size_t start = 0; start <= folder.size();) {
        size_t end = folder.find('/', start);
        if (end == std::string::npos) end = folder.size();
        if (end - start > NAME_MAX) return Status::from_errno(ENAMETOOLONG);
        start = end + 1;
    }
    if (folder.size() + 1 + longest_name.size() + 1 > PATH_MAX) return Status::from_errno(ENAMETOOLONG);
    return {};
}

// Creates `folder` and whatever of its parents is missing, each new one for the user alone (0700),
// adding each folder it made to `made`, parents first. Fails when that fails or the path names
// something else.
Status make_folders(const std::string& folder, std::vector<std::string>& made) {
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        if (!part.empty()) {
            if (mkdir(part.c_str(), 0700) == 0) {
                made.push_back(part);
            } else if (errno != EEXIST) {
                return Status::from_errno(errno);
            }
        }
        if (end == std::string::npos) break;
    }
    struct stat s {};
    if (stat(folder.c_str(), &s) != 0) return Status::from_errno(errno);
    if (!S_ISDIR(s.st_mode)) return Status::failure("not a folder");
    return {};
}

// Removes the folders a failed save made, children first (each only if it is still empty).
void remove_folders(const std::vector<std::string>& made) {
    for (auto it = made.rbegin(); it != made.rend(); ++it) rmdir(it->c_str());
}

// The name of the n-th try: krivon-<stamp>.png, then krivon-<stamp>-<n>.png.
std::string file_name(const char* stamp, int n) {
    std::string name = std::string("krivon-") + stamp;
    if (n > 1) name.append("-").append(std::to_string(n));
    return name.append(".png");
}

// Gives the complete file its first free name; `give_name` is one way to give a name that fails
// with EEXIST, never replacing, when the name is taken. Returns the name, or the reason nothing
// was named.
template <typename GiveName>
Status name_file(const char* stamp, GiveName give_name, std::string& name) {
    for (int n = 1; n <= most_names_a_second; ++n) {
        name = file_name(stamp, n);
        const Status named = give_name(name.c_str());
        if (named.ok()) return {};
        if (named.error_number != EEXIST) return named;
    }
    name.clear();
    return Status::failure("every name for this second is taken");
}

}  // namespace

std::vector<PngText> picture_texts(const std::string& description, std::time_t when) {
    std::vector<PngText> texts = {{"Title", krivon_title}};
    if (!description.empty()) texts.push_back({"Description", description});
    texts.push_back({"Software", std::string("krivon ") + krivon_version});
    std::tm utc{};
    gmtime_r(&when, &utc);
    char created[64];
    static constexpr const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::snprintf(created, sizeof created, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[utc.tm_wday % 7], utc.tm_mday,
                  months[utc.tm_mon % 12], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    texts.push_back({"Creation Time", created});
    return texts;
}

namespace {

// Writes the frame to `fd`, complete and on the disk, before it gets a name.
Status write_frame(int fd, const PngPicture& picture) {
    Status status = write_png_to(fd, picture);
    if (status.ok() && fsync(fd) != 0) status = Status::from_errno(errno);
    return status;
}

// An unnamed file in `dir`: nothing is left of it when the program ends before it is named.
// False when the file system makes no unnamed files (the caller then takes a temporary name).
bool save_unnamed(int dir, const PngPicture& picture, const char* stamp, Status& status, std::string& name) {
    const int fd = openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    status = write_frame(fd, picture);
    if (status.ok()) {
        char self[64];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
        status = name_file(stamp, [&](const char* n) {
            int linked = linkat(AT_FDCWD, self, dir, n, AT_SYMLINK_FOLLOW);
            if (linked != 0 && errno == ENOENT) linked = linkat(fd, "", dir, n, AT_EMPTY_PATH);  // no /proc: the system may still link it
            return linked == 0 ? Status{} : Status::from_errno(errno);
        }, name);
    }
    close(fd);
    return true;
}

// Holds every signal that could end the program (all but the faults) for as long as it lives.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigfillset(&held);
        for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS}) sigdelset(&held, fault);
        pthread_sigmask(SIG_BLOCK, &held, &before_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_;
};

// A hidden file in `dir` under a temporary name, given its name when complete and removed when not.
Status save_temporary(int dir, const PngPicture& picture, const char* stamp, std::string& name) {
    std::string temporary;
    int fd = -1;
    if (Status opened = open_temporary_file(dir, temporary, fd); !opened.ok()) return opened;
    Status status = write_frame(fd, picture);
    if (close(fd) != 0 && status.ok()) status = Status::from_errno(errno);
    if (status.ok()) {
        status = name_file(stamp, [&](const char* n) { return give_file_its_name(dir, temporary, n, WhenTaken::fail); }, name);
    }
    unlinkat(dir, temporary.c_str(), 0);  // renamed away already, or failed
    return status;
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
    // A relative value is ignored, as if it were unset: it would depend on the current directory.
    const auto absolute = [&](const char* name) -> std::string {
        const char* value = getenv(name);
        return value && value[0] == '/' ? value : "";
    };
    const std::string xdg = absolute("XDG_PICTURES_DIR");
    if (!xdg.empty()) return xdg;
    const std::string home = absolute("HOME");
    if (home.empty()) return "";
    const std::string config = absolute("XDG_CONFIG_HOME");
    const std::string config_home = config.empty() ? home + "/.config" : config;
    constexpr size_t largest_user_dirs = 64 * 1024;
    const std::string from_file =
        user_dirs_pictures_folder(read_small_file(config_home + "/user-dirs.dirs", largest_user_dirs), home);
    if (!from_file.empty()) return from_file;
    return home + "/Pictures";
}

std::string ScreenshotResult::report() const {
    if (saved()) return "krivon: screenshot saved as " + printable(path);
    const std::string where = folder.empty() ? std::string("the current directory") : printable(folder);
    return "krivon: could not save a screenshot in " + where + ": " + printable(status.reason);
}

ScreenshotResult save_screenshot(const uint8_t* pixels, const std::string& folder, std::time_t when,
                                 const std::string& description, ScreenshotFile file) {
    return save_screenshot(PngPicture{.pixels = pixels, .width = SURFACE_WIDTH, .height = SURFACE_HEIGHT}, folder, when,
                           description, file);
}

ScreenshotResult save_screenshot(PngPicture picture, const std::string& folder, std::time_t when,
                                 const std::string& description, ScreenshotFile file) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    ScreenshotResult result;
    result.folder = folder;
    // A signal that would end the program waits until what this save made is named or removed.
    const SignalsHeld held;
    result.status = check_path(folder, file_name(stamp, most_names_a_second));
    if (!result.status.ok()) return result;
    std::vector<std::string> made;
    if (!folder.empty()) result.status = make_folders(folder, made);
    int dir = -1;
    if (result.status.ok()) {
        dir = open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) result.status = Status::from_errno(errno);
    }
    std::string name;
    if (dir >= 0) {
        picture.texts = picture_texts(description, when);
        if (file == ScreenshotFile::temporary_name || !save_unnamed(dir, picture, stamp, result.status, name)) {
            result.status = save_temporary(dir, picture, stamp, name);
        }
        close(dir);
    }
    if (!result.status.ok()) {
        remove_folders(made);
        return result;
    }
    result.path = folder.empty() ? name : folder + "/" + name;
    return result;
}
