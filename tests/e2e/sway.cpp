/*
 * Runs sway without a display and lets tests see its screen and type into it. The constructor
 * prepares a folder, starts sway, waits for its socket, then starts the lasting keyboard and asks
 * for a first screenshot. The socket's name, once found, feeds environment(), and through it
 * tool(), which runs grim and wtype for the public methods. None of these can reach the compositor
 * before that name is known.
 */
#include "sway.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "png_file.h"

namespace {

// The setpriv arguments in the constructor repeat this number as text; the two must change
// together, or sway would not own its runtime folder.
constexpr uid_t unprivileged_id = 65534;

std::string file_text(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

SwayServer::SwayServer(int width, int height) {
    for (const char* tool : {"sway", "grim", "wtype", "setpriv"}) {
        if (run_tool({"sh", "-c", std::string("command -v ") + tool}, "").status != 0) {
            error_ = std::string(tool) + " is not installed (tools/install-deps --test installs it)";
            return;
        }
    }
    char dir_template[] = "/tmp/krivon-sway-XXXXXX";
    if (!mkdtemp(dir_template)) {
        error_ = "no temporary folder";
        return;
    }
    dir_ = dir_template;
    runtime_ = dir_ + "/runtime";
    const bool root = geteuid() == 0;
    // The compositor's user must own its runtime folder, mode 0700; root reaches it all the same.
    if (mkdir(runtime_.c_str(), 0700) != 0 || chmod(dir_.c_str(), 0755) != 0 ||
        (root && chown(runtime_.c_str(), unprivileged_id, unprivileged_id) != 0)) {
        error_ = "cannot make the compositor's runtime folder " + runtime_;
        return;
    }
    const std::string config = dir_ + "/config";
    std::ofstream(config) << "xwayland disable\n"
                          << "output HEADLESS-1 resolution " << width << "x" << height << "\n"
                          << "default_border none\nfocus_follows_mouse no\n";
    // User 65534 must be able to read this whatever the umask is. The chmod to 0755 above serves
    // the same end, as mkdtemp makes its folder 0700.
    chmod(config.c_str(), 0644);
    std::vector<std::string> argv = {"sway", "-c", config};
    if (root) {
        // The parent-death signal is cleared when the user changes: setpriv sets it again.
        argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--pdeathsig=KILL"});
    }
    const std::string log = dir_ + "/sway.log";
    // The headless backend needs no screen, pixman draws without a GPU, and no input device is
    // required. The emptied display variables keep sway from using the display of whoever runs the
    // tests.
    sway_ = Process(argv,
                    {"XDG_RUNTIME_DIR=" + runtime_, "HOME=" + dir_, "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1",
                     "WLR_RENDERER=pixman", "DISPLAY=", "WAYLAND_DISPLAY="},
                    dir_ + "/sway.out", log);
    const auto start = std::chrono::steady_clock::now();
    while (socket_.empty()) {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(runtime_, ignored)) {
            const std::string name = entry.path().filename();
            // sway picks the name itself, so the folder is searched for it: "wayland-1" matches,
            // while its lock file "wayland-1.lock" is ruled out by the dot.
            if (name.rfind("wayland-", 0) == 0 && name.find('.') == std::string::npos && entry.is_socket()) socket_ = name;
        }
        if (!socket_.empty()) break;
        // A sway that has exited will never make a socket, so its log is reported at once rather
        // than after 30 seconds.
        if (!sway_.running() || std::chrono::steady_clock::now() - start > std::chrono::seconds(30)) {
            error_ = "sway did not start: " + file_text(log);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The keyboard that stays: one harmless key press gives it a keymap, then it waits an hour.
    std::vector<std::string> hold = {"env"};
    for (const std::string& e : environment()) hold.push_back(e);
    for (const char* a : {"wtype", "-k", "Shift_L", "-s", "3600000"}) hold.push_back(a);
    keyboard_ = Process(hold, {}, dir_ + "/keyboard.out", dir_ + "/keyboard.err");
    // Ready once the seat has it: a screenshot works and the keyboard is still there.
    Screenshot shot;
    std::string why;
    if (!wait_for_screen(30, shot, [](const Screenshot& s) { return s.width > 0; }) || !keyboard_.running()) {
        error_ = "sway does not answer: " + file_text(log) + file_text(dir_ + "/keyboard.err");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

SwayServer::~SwayServer() {
    // The keyboard is a client of sway, so it ends before the compositor, and both end before
    // their folder goes.
    keyboard_ = Process();
    sway_ = Process();
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

std::vector<std::string> SwayServer::environment() const {
    return {"XDG_RUNTIME_DIR=" + runtime_, "WAYLAND_DISPLAY=" + socket_, "DISPLAY="};
}

ToolResult SwayServer::tool(const std::vector<std::string>& argv) const {
    // Here DISPLAY is removed, not just empty. The "DISPLAY=" entry must be left out below,
    // because env would set the variable again after -u.
    std::vector<std::string> command = {"env", "-u", "DISPLAY"};
    for (const std::string& e : environment()) {
        if (e != "DISPLAY=") command.push_back(e);
    }
    command.insert(command.end(), argv.begin(), argv.end());
    return run_tool(command, "");
}

bool SwayServer::screenshot(Screenshot& shot, std::string& error) const {
    // Each call overwrites the same file, so two screenshots of one server must not be taken at
    // the same time.
    const std::string path = dir_ + "/shot.png";
    const ToolResult grim = tool({"grim", path});
    if (grim.status != 0) {
        error = "grim failed";
        return false;
    }
    RgbImage image;
    const Status read = read_png_rgb(path, image);
    if (!read.ok()) {
        error = "grim's picture: " + read.reason;
        return false;
    }
    shot.width = image.width;
    shot.height = image.height;
    shot.rgb.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    for (size_t i = 0; i < shot.rgb.size(); ++i) {
        // Packs three bytes into 0xRRGGBB: 0x55, 0xFF, 0x00 become 0x55FF00. Pixel i starts at
        // byte 3 * i.
        shot.rgb[i] = uint32_t{image.rgb[3 * i]} << 16 | uint32_t{image.rgb[3 * i + 1]} << 8 | image.rgb[3 * i + 2];
    }
    return true;
}

bool SwayServer::wait_for_screen(double timeout_s, Screenshot& shot,
                                 const std::function<bool(const Screenshot&)>& matches) const {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        std::string error;
        // A screenshot that fails counts as no match and is tried again, its reason dropped. The
        // time is checked only afterwards, so even a timeout of 0 gets one try, and a slow grim
        // can overrun the limit.
        if (screenshot(shot, error) && matches(shot)) return true;
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(timeout_s)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void SwayServer::keys(const std::vector<std::string>& names) const {
    // Each key is a wtype run of its own, in order. Its status is not looked at: a key that did
    // not arrive shows only as a screen that stays the same.
    for (const std::string& name : names) tool({"wtype", "-k", name});
}
