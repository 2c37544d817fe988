#include "desktop.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "krivon_version.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The variable's name with its '=': "DISPLAY=".
std::string name_of(const std::string& entry) { return entry.substr(0, entry.find('=') + 1); }

// This process's environment with `extra` set over it.
std::vector<std::string> environment_with(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e, name = name_of(entry);
        const bool replaced = std::any_of(extra.begin(), extra.end(), [&](const auto& x) { return name_of(x) == name; });
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// Starts argv with its standard streams on the given descriptors. The child is killed when this
// process ends, however it ends (a crash, or a test runner's time-out): nothing is left running.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int out_fd, int err_fd,
            int in_fd) {
    std::vector<std::string> args = argv, vars = env;
    std::vector<char*> c_args, c_env;
    for (auto& a : args) c_args.push_back(a.data());
    c_args.push_back(nullptr);
    for (auto& v : vars) c_env.push_back(v.data());
    c_env.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    // Where the test itself runs without standard input (or output), a descriptor given here may be
    // 0, 1 or 2 itself: each is moved above them first, so that no dup2 below overwrites another.
    for (int* fd : {&in_fd, &out_fd, &err_fd}) {
        if (*fd >= 0 && *fd <= 2) *fd = fcntl(*fd, F_DUPFD_CLOEXEC, 3);
    }
    // A descriptor of -1 leaves that stream closed.
    for (const auto& [from, to] : {std::pair{in_fd, 0}, std::pair{out_fd, 1}, std::pair{err_fd, 2}}) {
        if (from >= 0) {
            dup2(from, to);
        } else {
            close(to);
        }
    }
    signal(SIGPIPE, SIG_DFL);  // as a shell starts it: whatever the program needs, it sets itself
    execvpe(c_args[0], c_args.data(), c_env.data());
    _exit(127);
}

// openbox names itself on the root window before it handles the map requests of new windows: a
// window mapped meanwhile is never shown, and SDL waits for it for good. It is ready once it has
// mapped a window of ours; a request it dropped is made again.
bool window_manager_maps_a_window(Display* x, int requests, int wait_ms) {
    const Window probe = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(x, probe, StructureNotifyMask);
    bool mapped = false;
    for (int request = 0; request < requests && !mapped; ++request) {
        XMapWindow(x, probe);
        XFlush(x);
        for (int waited = 0; waited < wait_ms && !mapped; waited += 50) {
            XEvent event;
            while (XCheckTypedWindowEvent(x, probe, MapNotify, &event)) mapped = true;
            if (!mapped) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    XDestroyWindow(x, probe);
    XSync(x, False);
    return mapped;
}

}  // namespace

ToolResult run_tool(const std::vector<std::string>& argv, const std::string& display, double timeout_s) {
    ToolResult result;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return result;
    const int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
    std::vector<std::string> extra;
    if (!display.empty()) extra.push_back("DISPLAY=" + display);
    const pid_t pid = spawn(argv, environment_with(extra), out[1], null_fd, null_fd);
    close(out[1]);
    close(null_fd);
    if (pid < 0) {
        close(out[0]);
        return result;
    }
    const auto start = Clock::now();
    char buffer[65536];
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        const int remaining_ms = static_cast<int>((timeout_s - seconds_since(start)) * 1000);
        if (remaining_ms <= 0) break;
        if (poll(&p, 1, remaining_ms) <= 0) break;
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        result.out.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    while (seconds_since(start) < timeout_s) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return result;
}

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& out_path,
                 const std::string& err_path, const Streams& streams) {
    const std::string& out_file = streams.output_path.empty() ? out_path : streams.output_path;
    int out_fd = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (streams.output_to_closed_pipe) {
        close(out_fd);
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return;
        close(ends[0]);
        out_fd = ends[1];
    }
    const std::string& err_file = streams.error_path.empty() ? err_path : streams.error_path;
    const int err_fd = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int in_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (out_fd >= 0 && err_fd >= 0 && in_fd >= 0) {
        pid_ = spawn(argv, environment_with(env), streams.close_output ? -1 : out_fd, streams.close_error ? -1 : err_fd,
                     streams.close_input ? -1 : in_fd);
    }
    for (int fd : {out_fd, err_fd, in_fd})
        if (fd >= 0) close(fd);
}

Process::Process(Process&& other) noexcept : pid_(other.pid_), status_(other.status_) { other.pid_ = -1; }

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        this->~Process();
        pid_ = other.pid_;
        status_ = other.status_;
        other.pid_ = -1;
    }
    return *this;
}

Process::~Process() {
    if (pid_ > 0 && running()) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

bool Process::running() {
    if (pid_ <= 0 || status_ >= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

int Process::wait_exit(double timeout_s) {
    const auto start = Clock::now();
    while (running()) {
        if (seconds_since(start) > timeout_s) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
}

void Process::signal(int sig) {
    if (running()) kill(pid_, sig);
}

XServer::XServer(int width, int height) {
    // Xvfb picks a free display itself and names it on the pipe: parallel tests never collide.
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // Without -noreset the server resets whenever its last client leaves (our own probe below, a
    // screenshot, xdotool), and drops a client that connects meanwhile: the program under test then
    // finds no display although the server has just answered.
    xvfb_ = Process({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp",
                     "-noreset"},
                    {}, "/dev/null", "/dev/null");
    close(fds[1]);
    std::string number;
    const auto start = Clock::now();
    char c = 0;
    while (seconds_since(start) < 10) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) return;
    // Ready only once a client can connect: the program under test must find it answering.
    while (seconds_since(start) < 20) {
        if (Display* x = XOpenDisplay((":" + number).c_str())) {
            XCloseDisplay(x);
            display_ = ":" + number;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool XServer::accepts_a_client() const {
    Display* x = XOpenDisplay(display_.c_str());
    if (x) XCloseDisplay(x);
    return x != nullptr;
}

bool XServer::maps_a_new_window() const {
    Display* x = XOpenDisplay(display_.c_str());
    if (!x) return false;
    const bool mapped = window_manager_maps_a_window(x, 1, 5000);
    XCloseDisplay(x);
    return mapped;
}

XServer::~XServer() {
    if (!window_manager_log_.empty()) unlink(window_manager_log_.c_str());
}

bool XServer::start_window_manager() {
    window_manager_log_ = "/tmp/krivon-openbox-" + display_.substr(1) + ".log";
    const std::string& log = window_manager_log_;
    window_manager_ = Process({"openbox"}, {"DISPLAY=" + display_}, log, log);
    Display* x = XOpenDisplay(display_.c_str());
    if (!x) {
        std::fprintf(stderr, "cannot open %s to wait for openbox\n", display_.c_str());
        return false;
    }
    // The window manager sets _NET_SUPPORTING_WM_CHECK on the root window once it manages the screen.
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    bool managed = false;
    for (int i = 0; i < 600 && !managed && window_manager_.running(); ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, AnyPropertyType, &type, &format, &items,
                               &after, &data) == Success) {
            managed = items > 0;
            if (data) XFree(data);
        }
        if (!managed) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const bool maps = managed && window_manager_maps_a_window(x, 20, 500);
    XCloseDisplay(x);
    if (managed && !maps) std::fprintf(stderr, "openbox on %s maps no window\n", display_.c_str());
    if (!managed) {
        std::ifstream in(log);
        std::fprintf(stderr, "openbox did not manage %s (%s); its log: %s\n", display_.c_str(),
                     window_manager_.running() ? "it is still running" : "it ended",
                     std::string(std::istreambuf_iterator<char>(in), {}).c_str());
    }
    return maps;
}

namespace {

// A stream socket listening at, or connected to, a path.
int unix_socket(const std::string& path, bool listen_there) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    const auto* a = reinterpret_cast<const sockaddr*>(&address);
    const bool ok = listen_there ? bind(fd, a, sizeof address) == 0 && listen(fd, 8) == 0
                                 : connect(fd, a, sizeof address) == 0;
    if (ok) return fd;
    close(fd);
    return -1;
}

// Writes all of `data`; false when the other end is gone.
bool send_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

RelayDisplay::RelayDisplay(const std::string& server_display) {
    server_path_ = "/tmp/.X11-unix/X" + server_display.substr(1);
    mkdir("/tmp/.X11-unix", 01777);
    for (int n = 700; n < 800 && listener_ < 0; ++n) {
        const std::string number = std::to_string(n), path = "/tmp/.X11-unix/X" + number;
        if (access(path.c_str(), F_OK) == 0) continue;
        listener_ = unix_socket(path, true);
        if (listener_ < 0) continue;
        display_ = ":" + number;
        path_ = path;
    }
    if (listener_ >= 0) thread_ = std::thread([this] { relay(); });
}

RelayDisplay::~RelayDisplay() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
    if (!path_.empty()) unlink(path_.c_str());
}

void RelayDisplay::relay() {
    struct Link {
        int client = -1, server = -1;
        bool first = false;
        int pieces = 0;        // pieces of the server's bytes read so far
        std::string to_client;  // read from the server, not yet passed on
        Clock::time_point not_before{};
    };
    std::vector<Link> links;
    char buffer[65536];
    while (!stop_) {
        std::vector<pollfd> fds = {{listener_, POLLIN, 0}};
        for (const Link& l : links) {
            fds.push_back({l.client, POLLIN, 0});
            fds.push_back({l.server, POLLIN, 0});
        }
        poll(fds.data(), fds.size(), 10);
        if (fds[0].revents & POLLIN) {
            const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = client >= 0 ? unix_socket(server_path_, false) : -1;
            if (server >= 0) {
                Link link;
                link.client = client;
                link.server = server;
                link.first = !connected_;
                if (link.first) {
                    ucred peer{};
                    socklen_t size = sizeof peer;
                    if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0) client_pid_ = peer.pid;
                }
                links.push_back(std::move(link));
                connected_ = true;
            } else if (client >= 0) {
                close(client);
            }
        }
        for (size_t i = 0; i < links.size(); ++i) {
            Link& l = links[i];
            bool open = true;
            if (i * 2 + 1 < fds.size() && (fds[i * 2 + 1].revents & (POLLIN | POLLHUP))) {
                const ssize_t n = recv(l.client, buffer, sizeof buffer, 0);
                open = n > 0 && send_all(l.server, buffer, static_cast<size_t>(n));
            }
            if (open && i * 2 + 2 < fds.size() && (fds[i * 2 + 2].revents & (POLLIN | POLLHUP))) {
                const ssize_t n = recv(l.server, buffer, sizeof buffer, 0);
                open = n > 0;
                if (open && l.first) {
                    for (const Pause& p : pauses_) {
                        if (p.piece == l.pieces) l.not_before = Clock::now() + std::chrono::milliseconds(p.ms);
                    }
                    ++l.pieces;
                }
                if (open) l.to_client.append(buffer, static_cast<size_t>(n));
            }
            const bool holding = l.first && (held_ || Clock::now() < l.not_before);
            if (open && !holding && !l.to_client.empty()) {
                open = send_all(l.client, l.to_client.data(), l.to_client.size());
                l.to_client.clear();
            }
            if (!open) {
                close(l.client);
                close(l.server);
                links.erase(links.begin() + static_cast<ptrdiff_t>(i));
                break;  // the descriptors polled no longer line up with the links: poll again
            }
        }
    }
    for (const Link& l : links) close(l.client), close(l.server);
}

bool take_screenshot(const std::string& display, Screenshot& shot, std::string& error) {
    const ToolResult r = run_tool({"xwd", "-root", "-silent"}, display, 20);
    if (r.status != 0) {
        error = "xwd failed with status " + std::to_string(r.status) + " after " + std::to_string(r.out.size()) + " bytes";
        return false;
    }
    const std::string& d = r.out;
    auto field = [&](size_t i) -> uint32_t {
        const auto* p = reinterpret_cast<const unsigned char*>(d.data()) + 4 * i;
        return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    };
    if (d.size() < 100) {
        error = "xwd wrote no image";
        return false;
    }
    const uint32_t header_size = field(0), width = field(4), height = field(5), byte_order = field(7);
    const uint32_t bits_per_pixel = field(11), bytes_per_line = field(12);
    const uint32_t red_mask = field(14), green_mask = field(15), blue_mask = field(16), ncolors = field(19);
    const size_t data = header_size + 12u * ncolors;
    // Pixels of 32 bits, or of 24 packed into rows that keep their 32-bit length (as xwd writes the
    // screen while SDL's window has a visual of its own).
    const uint32_t bytes_per_pixel = bits_per_pixel / 8;
    if ((bytes_per_pixel != 4 && bytes_per_pixel != 3) || bytes_per_line < bytes_per_pixel * width ||
        d.size() < data + size_t{bytes_per_line} * height) {
        error = "unexpected xwd image: " + std::to_string(bits_per_pixel) + " bits per pixel, " +
                std::to_string(d.size()) + " bytes for " + std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    auto channel = [](uint32_t pixel, uint32_t mask) {
        if (mask == 0) return 0u;
        const int shift = __builtin_ctz(mask);
        return ((pixel & mask) >> shift) & 0xFFu;
    };
    // A DirectColor screen (xwd reports one while SDL's window has its own colormap) looks each
    // channel up in the colormap that xwd saves; a TrueColor one uses the channel as it is.
    const uint32_t visual_class = field(13);
    uint32_t lut[3][256];
    for (uint32_t i = 0; i < 256; ++i) lut[0][i] = lut[1][i] = lut[2][i] = i;
    if (visual_class == 5) {
        for (uint32_t i = 0; i < ncolors; ++i) {
            const auto* c = reinterpret_cast<const unsigned char*>(d.data()) + header_size + 12u * i;
            const uint32_t pixel = uint32_t{c[0]} << 24 | uint32_t{c[1]} << 16 | uint32_t{c[2]} << 8 | c[3];
            const uint32_t masks[3] = {red_mask, green_mask, blue_mask};
            for (int ch = 0; ch < 3; ++ch) lut[ch][channel(pixel, masks[ch])] = c[4 + 2 * ch];  // high byte of 16
        }
    }
    shot.width = static_cast<int>(width);
    shot.height = static_cast<int>(height);
    shot.rgb.assign(size_t{width} * height, 0);
    for (uint32_t y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(d.data()) + data + size_t{y} * bytes_per_line;
        for (uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = row + bytes_per_pixel * x;
            uint32_t pixel = 0;
            for (uint32_t i = 0; i < bytes_per_pixel; ++i) {
                const uint32_t byte = byte_order == 0 ? p[i] : p[bytes_per_pixel - 1 - i];  // 0: least significant first
                pixel |= byte << (8 * i);
            }
            shot.rgb[size_t{y} * width + x] = lut[0][channel(pixel, red_mask)] << 16 |
                                              lut[1][channel(pixel, green_mask)] << 8 | lut[2][channel(pixel, blue_mask)];
        }
    }
    return true;
}

bool write_ppm(const std::string& path, const Screenshot& shot) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << shot.width << " " << shot.height << "\n255\n";
    for (uint32_t p : shot.rgb) {
        const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
        out.write(rgb, 3);
    }
    return static_cast<bool>(out);
}

bool wait_for_screen(const std::string& display, double timeout_s, Screenshot& shot,
                     const std::function<bool(const Screenshot&)>& matches) {
    const auto start = Clock::now();
    std::string error;
    do {
        error.clear();
        if (take_screenshot(display, shot, error) && matches(shot)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (seconds_since(start) < timeout_s);
    if (!error.empty()) std::fprintf(stderr, "last screenshot failed: %s\n", error.c_str());
    return false;
}

ProgramWindow::ProgramWindow(const std::string& display, const std::string& program, const std::string& work_dir,
                             const std::vector<std::string>& env, const Streams& streams,
                             const std::vector<std::string>& arguments, double window_timeout_s)
    : display_(display), out_path_(work_dir + "/krivon.out"), err_path_(work_dir + "/krivon.err") {
    // A sanitizer build's leak checks come with the test's own environment (tools/run-tests).
    const bool own_display =
        std::any_of(env.begin(), env.end(), [](const std::string& e) { return e.rfind("DISPLAY=", 0) == 0; });
    std::vector<std::string> program_env;
    if (!own_display) program_env.push_back("DISPLAY=" + display);
    program_env.insert(program_env.end(), env.begin(), env.end());
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    process_ = Process(argv, program_env, out_path_, err_path_, streams);
    const auto start = Clock::now();
    std::string last;
    // The window's title begins with the program's title, its dots taken literally, and goes on
    // with the view it shows.
    std::string title_pattern = "^";
    for (const char* c = krivon_title; *c; ++c) title_pattern += *c == '.' ? std::string("\\.") : std::string(1, *c);
    title_pattern += "( |$)";
    // Wait for the window to appear and to stay the same, as a user would.
    while (seconds_since(start) < window_timeout_s) {
        if (!process_.running()) {
            error_ = "the program ended with status " + std::to_string(process_.wait_exit(0)) +
                     " before it showed a window; its standard error: \"" + standard_error() + "\"";
            return;
        }
        const ToolResult r = run_tool({"xdotool", "search", "--onlyvisible", "--name", title_pattern}, display, 5);
        const std::string id = r.out.substr(0, r.out.find('\n'));
        if (!id.empty() && id == last) {
            window_id_ = id;
            break;
        }
        last = id;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (window_id_.empty()) {
        error_ = std::string("no window titled \"") + krivon_title + "\" appeared";
        return;
    }
    run_tool({"xdotool", "windowfocus", "--sync", window_id_}, display, 5);
}

void ProgramWindow::keys(const std::vector<std::string>& names, int delay_ms) {
    std::vector<std::string> argv = {"xdotool", "key", "--clearmodifiers", "--delay", std::to_string(delay_ms)};
    argv.insert(argv.end(), names.begin(), names.end());
    run_tool(argv, display_, 120);
}

void ProgramWindow::hold_key(const std::string& name, int ms) {
    run_tool({"xdotool", "keydown", name, "sleep", std::to_string(ms / 1000.0), "keyup", name}, display_, 60);
}

namespace {

// Clicks of an X pointer button over the middle of the window, all at once.
void click_over_middle(const std::string& display, const Geometry& g, int button, int notches) {
    run_tool({"xdotool", "mousemove", std::to_string(g.x + g.width / 2), std::to_string(g.y + g.height / 2), "click",
              "--repeat", std::to_string(notches), "--delay", "0", std::to_string(button)},
             display, 60);
}

}  // namespace

void ProgramWindow::wheel(bool away, int notches) { click_over_middle(display_, geometry(), away ? 4 : 5, notches); }

void ProgramWindow::wheel_sideways(bool right, int notches) {
    click_over_middle(display_, geometry(), right ? 7 : 6, notches);
}

void ProgramWindow::drag(int x, int distance, int button, bool shift) {
    const Geometry g = geometry();
    const std::string y = std::to_string(g.y + g.height / 2), b = std::to_string(button);
    std::vector<std::string> argv = {"xdotool", "mousemove", std::to_string(g.x + x), y};
    if (shift) argv.insert(argv.end(), {"keydown", "shift"});
    argv.insert(argv.end(), {"mousedown", b});
    const int moves = (std::abs(distance) + 19) / 20;
    for (int i = 1; i <= moves; ++i) {
        argv.insert(argv.end(), {"mousemove", std::to_string(g.x + x + distance * i / moves), y});
    }
    argv.insert(argv.end(), {"mouseup", b});
    if (shift) argv.insert(argv.end(), {"keyup", "shift"});
    run_tool(argv, display_, 60);
}

void ProgramWindow::point(int x, int y) {
    const Geometry g = geometry();
    run_tool({"xdotool", "mousemove", std::to_string(g.x + x), std::to_string(g.y + y)}, display_, 20);
}

void ProgramWindow::wheel_here(bool away, int notches) {
    run_tool({"xdotool", "click", "--repeat", std::to_string(notches), "--delay", "0", away ? "4" : "5"}, display_, 60);
}

bool ProgramWindow::request_close() {
    Display* x = XOpenDisplay(display_.c_str());
    if (!x) return false;
    const Window window = std::stoul(window_id_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(x, window, False, NoEventMask, &event);
    XFlush(x);
    XCloseDisplay(x);
    return sent != 0;
}

Geometry ProgramWindow::geometry() {
    // The client area's place on the screen, whatever frame the window manager puts around it; all
    // zero once the window is gone (Xlib's own handler of that error would end the test program).
    Geometry g;
    Display* x = XOpenDisplay(display_.c_str());
    if (!x) return g;
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Window window = std::stoul(window_id_);
    XWindowAttributes attributes{};
    Window child = 0;
    if (XGetWindowAttributes(x, window, &attributes) &&
        XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &g.x, &g.y, &child)) {
        g.width = attributes.width;
        g.height = attributes.height;
    }
    XCloseDisplay(x);
    return g;
}

void ProgramWindow::resize(int width, int height) {
    run_tool({"xdotool", "windowsize", window_id_, std::to_string(width), std::to_string(height)}, display_, 10);
}

Geometry ProgramWindow::minimum_size() {
    Geometry g;
    Display* x = XOpenDisplay(display_.c_str());
    if (!x) return g;
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(x, std::stoul(window_id_), &hints, &supplied) && (hints.flags & PMinSize)) {
        g.width = hints.min_width;
        g.height = hints.min_height;
    }
    XCloseDisplay(x);
    return g;
}

namespace {

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::string ProgramWindow::standard_output() const { return file_text(out_path_); }

std::string ProgramWindow::standard_error() const { return file_text(err_path_); }

std::string ProgramWindow::icon_size() {
    // The icon is set just after the first frame: asked for again for a while.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const ToolResult r = run_tool(
            {"xprop", "-id", window_id_, "-notype", "-f", "_NET_WM_ICON", "32c", "=$0, $1\n", "_NET_WM_ICON"}, display_, 5);
        const size_t at = r.out.find('=');
        if (r.status == 0 && at != std::string::npos && r.out.find("not found") == std::string::npos) {
            std::string size = r.out.substr(at + 1);
            while (!size.empty() && (size.back() == '\n' || size.back() == ' ')) size.pop_back();
            if (!size.empty()) return size;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
}

std::string ProgramWindow::title() {
    const ToolResult r = run_tool({"xprop", "-id", window_id_, "-notype", "_NET_WM_NAME"}, display_, 5);
    // _NET_WM_NAME = "Krivon v1.2 — x -5 to 5, ..."; the readout holds no quote or backslash.
    const size_t open = r.out.find('"'), close = r.out.rfind('"');
    if (r.status != 0 || open == std::string::npos || close <= open) return "";
    return r.out.substr(open + 1, close - open - 1);
}
