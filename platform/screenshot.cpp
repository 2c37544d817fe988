#include "screenshot.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "graphics.h"
#include "png_file.h"

namespace {

bool is_directory(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: "$HOME/..." or an absolute path.
std::string folder_from_user_dirs(const std::string& file, const std::string& home) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) value.replace(0, 5, home);
        if (!value.empty() && value[0] == '/') return value;
    }
    return "";
}

}  // namespace

std::string pictures_folder(const std::function<const char*(const char*)>& getenv) {
    const char* xdg = getenv("XDG_PICTURES_DIR");
    if (xdg && *xdg) return xdg;
    const char* home_env = getenv("HOME");
    const std::string home = home_env ? home_env : "";
    if (home.empty()) return "";
    const char* config = getenv("XDG_CONFIG_HOME");
    const std::string config_home = config && *config ? config : home + "/.config";
    const std::string from_file = folder_from_user_dirs(config_home + "/user-dirs.dirs", home);
    if (!from_file.empty()) return from_file;
    if (is_directory(home + "/Pictures")) return home + "/Pictures";
    return "";
}

std::string save_screenshot(const uint8_t* pixels, const std::string& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = (folder.empty() ? "" : folder + "/") + "krivon-" + stamp;
    std::string error;
    for (int n = 1; n <= 1000; ++n) {
        std::string path = base;
        if (n > 1) path.append("-").append(std::to_string(n));
        path.append(".png");
        if (access(path.c_str(), F_OK) == 0) continue;  // taken: the file is created exclusively anyway
        if (write_palette_png(path, pixels, SURFACE_WIDTH, SURFACE_HEIGHT, true, error)) {
            return "krivon: screenshot saved as " + path;
        }
        break;
    }
    if (error.empty()) error = "every name for this second is taken";
    std::string report = "krivon: could not save a screenshot in ";
    report.append(folder.empty() ? std::string("the current directory") : folder).append(": ").append(error);
    return report;
}
