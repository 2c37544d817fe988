// A private X display with the real program on it, driven as a user drives it: real key events
// through xdotool, screenshots through xwd. Every process started here is ended by its id.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

struct ToolResult {
    int status = -1;  // exit status, or -1 when it did not end in time
    std::string out;
};

// Runs a command with DISPLAY set (when `display` is not empty), waits at most `timeout_s`.
ToolResult run_tool(const std::vector<std::string>& argv, const std::string& display, double timeout_s = 20);

// How a started program's standard streams are set up beyond the usual (input from /dev/null,
// output and error into files): streams closed, or output sent elsewhere.
struct Streams {
    bool close_input = false, close_output = false, close_error = false;
    std::string output_path;  // instead of the usual file, when not empty (/dev/full, say)
    std::string error_path;   // the same for standard error (/proc/self/fd/N, a pipe of the test's)
    bool output_to_closed_pipe = false;  // a pipe whose reading end is already closed
};

class Process {
public:
    Process() = default;
    // Starts argv with the extra environment entries; standard output and error go to files.
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& out_path,
            const std::string& err_path, const Streams& streams = {});
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    ~Process();  // kills and reaps the process if it is still running

    pid_t pid() const { return pid_; }
    bool running();
    // Waits until the process ends, at most `timeout_s`; its exit status, or -1 on time-out.
    int wait_exit(double timeout_s);
    void signal(int sig);

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

class XServer {
public:
    // Starts Xvfb on a free display with one screen of the given size, 24 bits deep, no TCP.
    XServer(int width, int height);
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer();
    const std::string& display() const { return display_; }
    bool ok() const { return !display_.empty(); }
    // Stops or continues the server (SIGSTOP, SIGCONT): a display that accepts but never answers.
    void signal(int sig) { xvfb_.signal(sig); }
    // Starts the openbox window manager on it.
    bool start_window_manager();
    // Whether a new client can connect now (and leaves again).
    bool accepts_a_client() const;
    // Whether a window mapped now, once, is mapped within 5 s (by the window manager, if one runs).
    bool maps_a_new_window() const;

private:
    Process xvfb_;
    Process window_manager_;
    std::string window_manager_log_;
    std::string display_;
};

// A display in front of a real one that passes every byte on both ways, except that it holds back
// the server's bytes to its first client while told to, and before chosen reads of them: the
// display as the program sees it across a slow link, or while the server is away for a moment.
class RelayDisplay {
public:
    explicit RelayDisplay(const std::string& server_display);
    RelayDisplay(const RelayDisplay&) = delete;
    RelayDisplay& operator=(const RelayDisplay&) = delete;
    ~RelayDisplay();
    bool ok() const { return !display_.empty(); }
    const std::string& display() const { return display_; }
    // Holds back the server's bytes to the first client from now on, or passes them on again.
    void hold(bool held) { held_ = held; }
    // Before the n-th piece (counted from 0) of the server's bytes to the first client is passed
    // on, waits `ms`; set before the client connects.
    void pause_before(int piece, int ms) { pauses_.push_back({piece, ms}); }
    bool client_connected() const { return connected_; }
    // The process of the first client, once one has connected.
    pid_t client_pid() const { return client_pid_; }

private:
    void relay();
    struct Pause {
        int piece, ms;
    };
    std::string display_, path_, server_path_;
    int listener_ = -1;
    std::vector<Pause> pauses_;
    std::atomic<bool> held_{false}, connected_{false}, stop_{false};
    std::atomic<pid_t> client_pid_{0};
    std::thread thread_;
};

struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, row by row
};

// Writes a screenshot as a binary PPM, for a look at what a failing case saw.
bool write_ppm(const std::string& path, const Screenshot& shot);

// The whole screen, through xwd.
bool take_screenshot(const std::string& display, Screenshot& shot, std::string& error);

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// The program's window on the display. A DISPLAY in `env` is the program's (a relay's, say); the
// window is looked for on `display` all the same.
class ProgramWindow {
public:
    // Starts the program and waits up to `window_timeout_s` for its window.
    ProgramWindow(const std::string& display, const std::string& program, const std::string& work_dir,
                  const std::vector<std::string>& env = {}, const Streams& streams = {},
                  const std::vector<std::string>& arguments = {}, double window_timeout_s = 20);
    bool ok() const { return !window_id_.empty(); }
    const std::string& error() const { return error_; }
    Process& process() { return process_; }
    const std::string& window_id() const { return window_id_; }

    // Real key events (xdotool key, to the focused window), each an xdotool key name.
    void keys(const std::vector<std::string>& names, int delay_ms = 30);
    // One key held down for `ms` (the X server repeats it as a held key), then let go.
    void hold_key(const std::string& name, int ms);
    // Notches of the mouse wheel over the middle of the window (X buttons 4 and 5), all at once.
    void wheel(bool away, int notches);
    // Notches of the sideways wheel over the middle of the window (X buttons 7 and 6), all at once.
    void wheel_sideways(bool right, int notches);
    // A drag with `button` (1 the primary, 3 the secondary; with Shift held when `shift`) along the
    // window's middle row, from x to x + distance in window pixels, in moves of at most 20 pixels.
    void drag(int x, int distance, int button = 1, bool shift = false);
    // Moves the pointer to (x, y) of the window.
    void point(int x, int y);
    // Notches of the mouse wheel where the pointer is.
    void wheel_here(bool away, int notches);
    // The ICCCM close request a window manager's close button sends.
    bool request_close();
    Geometry geometry();
    // Asks for a new size of the window's client area, as a user dragging its edge does.
    void resize(int width, int height);
    // The smallest size the window asks the window manager to keep (0 x 0 when it asks none).
    Geometry minimum_size();
    // The window's title (_NET_WM_NAME, through xprop), "" when it cannot be read.
    std::string title();
    // The width and height of the window's first icon (_NET_WM_ICON, through xprop) as "W, H", ""
    // when it has none within 5 s.
    std::string icon_size();
    std::string standard_output() const;
    std::string standard_error() const;

private:
    std::string display_;
    std::string out_path_, err_path_;
    Process process_;
    std::string window_id_;
    std::string error_;
};

// Polls screenshots until `matches` accepts one or `timeout_s` passes; `shot` holds the last one.
bool wait_for_screen(const std::string& display, double timeout_s, Screenshot& shot,
                     const std::function<bool(const Screenshot&)>& matches);
