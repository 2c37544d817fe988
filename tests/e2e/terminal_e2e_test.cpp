// The built program in real terminals: xterm as a VT340 (sixel) and kitty (kitty graphics, on
// Mesa's software OpenGL) under Xvfb, typed into with xdotool, and foot (sixel) on headless sway,
// typed into with wtype. Their screens are compared with
// the frames by palette index (sixel's colour registers are in percent: 0x55 arrives as 0x54), and
// Esc must leave the terminal's modes (stty -g) as they were.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "credits.h"
#include "desktop.h"
#include "graphics.h"
#include "palette.h"
#include "ssh_server.h"
#include "sway.h"
#include "terminal_player.h"
#include "terminal_pictures.h"
#include "terminal_layout.h"
#include "terminal_picture.h"
#include "test_support.h"

namespace {

struct RealTerminal {
    const char* name;
    const char* window_class;
    std::vector<std::string> start;  // the terminal's command line, before the command it runs
    std::vector<int> scales;         // the picture's scales the terminal may show (kitty's 2x only
                                     // where it answers within 25 ms)
};

void PrintTo(const RealTerminal& terminal, std::ostream* out) { *out << terminal.name; }

const RealTerminal terminals[] = {
    {"xterm", "xterm", {"xterm", "-ti", "vt340", "-geometry", "120x40", "-e"}, {1}},
    {"kitty", "kitty",
     {"kitty", "--config", "NONE", "-o", "initial_window_width=1540", "-o", "initial_window_height=1200", "-o",
      "remember_window_size=no", "-o", "placement_strategy=top-left"},
     {2, 1}},
};

std::string file_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The palette index of a colour as a terminal shows it: the nearest of the palette, within 3 in
// each channel; -1 for any other colour.
int index_of(uint32_t rgb) {
    for (size_t i = 0; i < vga_palette.size(); ++i) {
        const Rgb c = vga_palette[i];
        const int dr = static_cast<int>(rgb >> 16 & 0xFF) - c.r, dg = static_cast<int>(rgb >> 8 & 0xFF) - c.g,
                  db = static_cast<int>(rgb & 0xFF) - c.b;
        if (dr * dr <= 9 && dg * dg <= 9 && db * db <= 9) return static_cast<int>(i);
    }
    return -1;
}

// Whether the screen shows `frame` at one of `scales`, anywhere, every pixel of it by palette index;
// where, in `left` and `top` when given.
bool shows_frame(const Screenshot& shot, const std::vector<uint8_t>& frame, const std::vector<int>& scales,
                 int* left = nullptr, int* top = nullptr) {
    std::vector<int> indices(shot.rgb.size());
    for (size_t i = 0; i < shot.rgb.size(); ++i) indices[i] = index_of(shot.rgb[i]);
    auto at = [&](int x, int y) { return indices[static_cast<size_t>(y) * static_cast<size_t>(shot.width) + static_cast<size_t>(x)]; };
    for (const int scale : scales) {
        const int w = SURFACE_WIDTH * scale, h = SURFACE_HEIGHT * scale;
        for (int oy = 0; oy + h <= shot.height; ++oy) {
            for (int ox = 0; ox + w <= shot.width; ++ox) {
                bool same = true;
                for (int y = 0; y < h && same; ++y) {
                    const uint8_t* row = frame.data() + static_cast<size_t>(y / scale) * SURFACE_WIDTH;
                    for (int x = 0; x < w; ++x) {
                        if (at(ox + x, oy + y) != row[x / scale]) {
                            same = false;
                            break;
                        }
                    }
                }
                if (same) {
                    if (left) *left = ox;
                    if (top) *top = oy;
                    return true;
                }
            }
        }
    }
    return false;
}

// Whether the screen shows `picture` (a picture of palette indices, as the terminal back end makes
// it for a size) anywhere, every pixel of it by palette index.
bool shows_picture(const Screenshot& shot, const TerminalPicture& picture) {
    std::vector<int> indices(shot.rgb.size());
    for (size_t i = 0; i < shot.rgb.size(); ++i) indices[i] = index_of(shot.rgb[i]);
    auto at = [&](int x, int y) { return indices[static_cast<size_t>(y) * static_cast<size_t>(shot.width) + static_cast<size_t>(x)]; };
    for (int oy = 0; oy + picture.height <= shot.height; ++oy) {
        for (int ox = 0; ox + picture.width <= shot.width; ++ox) {
            bool same = true;
            for (int y = 0; y < picture.height && same; ++y) {
                for (int x = 0; x < picture.width; ++x) {
                    if (at(ox + x, oy + y) != picture.index(x, y)) {
                        same = false;
                        break;
                    }
                }
            }
            if (same) return true;
        }
    }
    return false;
}

// The shell command a terminal runs: the program, with the terminal's modes read before and after
// and its status and streams kept in `dir`.
// `program` is the line that starts it, by default in this terminal, writing into `dir`.
std::string run_script(const std::string& dir, const std::string& program = "") {
    const std::string start =
        program.empty() ? KRIVON_BINARY " --terminal > " + dir + "/out 2> " + dir + "/err" : program;
    return "stty -g > " + dir + "/before; " + start + "; echo $? > " + dir + "/status; stty -g > " + dir + "/after";
}

// How a test sees and types into a terminal's screen: X's xdotool and xwd, or Wayland's wtype and grim.
struct ScreenAccess {
    std::function<bool(double timeout_s, Screenshot& shot, const std::function<bool(const Screenshot&)>& matches)> wait;
    std::function<void(const char* key)> key;
};

// The first frame, a walk of keys each showing its frame, Esc, and the terminal given back as it was.
// `shows` says whether a screen shows a frame; by default shows_frame at `scales`.
void walk_and_end(const ScreenAccess& screen, const char* name, const std::vector<int>& scales, const std::string& dir,
                  Process& process, const std::function<void()>& focus = {},
                  std::function<bool(const Screenshot&, const std::vector<uint8_t>&)> shows = {}) {
    if (!shows) shows = [&](const Screenshot& s, const std::vector<uint8_t>& frame) { return shows_frame(s, frame, scales); };
    Screenshot shot;
    std::vector<int> codes;
    ASSERT_TRUE(screen.wait(60, shot, [&](const Screenshot& s) { return shows(s, frame_after_keys(codes)); }))
        << name << ": the first frame; " << file_text(dir + "/terminal.err") << file_text(dir + "/err")
        << (write_ppm(dir + "/first.ppm", shot) ? " screen in " + dir + "/first.ppm" : "");
    if (focus) focus();
    for (const char* key : {"plus", "plus", "Left", "KP_Add", "minus", "Right"}) {
        screen.key(key);
        const std::string key_name = key == std::string("KP_Add") ? "plus" : key == std::string("Left")    ? "left"
                                     : key == std::string("Right")  ? "right"
                                                                    : key;
        codes = codes + keys(key_name);
        const std::vector<uint8_t> expected = frame_after_keys(codes);
        EXPECT_TRUE(screen.wait(30, shot, [&](const Screenshot& s) { return shows(s, expected); }))
            << name << " after " << key << (write_ppm(dir + "/after.ppm", shot) ? " screen in " + dir + "/after.ppm" : "");
    }
    screen.key("Escape");
    EXPECT_NE(process.wait_exit(30), -1) << name << " did not end after Esc";
    EXPECT_EQ(file_text(dir + "/status"), "0\n") << file_text(dir + "/err");
    EXPECT_EQ(file_text(dir + "/out"), std::string(credit_line_1) + credit_line_2 + "\n\n");
    EXPECT_FALSE(file_text(dir + "/before").empty());
    EXPECT_EQ(file_text(dir + "/after"), file_text(dir + "/before"));
}

std::string temporary_folder() {
    char dir_template[] = "/tmp/krivon-terminal-e2e-XXXXXX";
    return mkdtemp(dir_template) ? dir_template : "";
}

class RealTerminalRun : public ::testing::TestWithParam<RealTerminal> {};

TEST_P(RealTerminalRun, ShowsEachFrameOfAWalkAndEscGivesTheModesBack) {
    const RealTerminal& terminal = GetParam();
    ASSERT_EQ(run_tool({"sh", "-c", std::string("command -v ") + terminal.start[0]}, "").status, 0)
        << terminal.name << " is not installed (tools/install-deps --test installs it)";
    XServer server(1600, 1250);
    ASSERT_TRUE(server.ok());
    const std::string dir = temporary_folder();
    ASSERT_FALSE(dir.empty());
    std::vector<std::string> argv = terminal.start;
    for (const std::string& a : {std::string("sh"), std::string("-c"), run_script(dir)}) argv.push_back(a);
    Process process(argv, {"DISPLAY=" + server.display(), "HOME=" + dir}, dir + "/terminal.out", dir + "/terminal.err");
    const std::string display = server.display();
    const ScreenAccess screen{
        [&](double timeout_s, Screenshot& shot, const std::function<bool(const Screenshot&)>& matches) {
            return wait_for_screen(display, timeout_s, shot, matches);
        },
        [&](const char* key) { run_tool({"xdotool", "key", key}, display); }};
    walk_and_end(screen, terminal.name, terminal.scales, dir, process, [&] {
        const ToolResult window = run_tool({"xdotool", "search", "--class", terminal.window_class}, display);
        ASSERT_EQ(window.status, 0);
        run_tool({"xdotool", "windowfocus", "--sync", window.out.substr(0, window.out.find('\n'))}, display);
    });
    std::filesystem::remove_all(dir);
}

// A default xterm as a VT340: 80 x 24 cells of xterm's fixed font, 6 x 13 pixels, 484 x 316 in
// all. The picture is smaller than the frame, reduced by colour priority, with its line under it.
TEST(DefaultXterm, ShowsThePictureAndItsLine) {
    ASSERT_EQ(run_tool({"sh", "-c", "command -v xterm"}, "").status, 0) << "xterm is not installed (tools/install-deps --test)";
    XServer server(700, 500);
    ASSERT_TRUE(server.ok());
    const std::string dir = temporary_folder();
    ASSERT_FALSE(dir.empty());
    Process process({"xterm", "-ti", "vt340", "-e", "sh", "-c", run_script(dir)}, {"DISPLAY=" + server.display(), "HOME=" + dir},
                    dir + "/terminal.out", dir + "/terminal.err");
    const std::string display = server.display();
    const ScreenAccess screen{
        [&](double timeout_s, Screenshot& shot, const std::function<bool(const Screenshot&)>& matches) {
            return wait_for_screen(display, timeout_s, shot, matches);
        },
        [&](const char* key) { run_tool({"xdotool", "key", key}, display); }};
    const PictureLayout layout = lay_out_picture({80, 24, 484, 316}, PictureGrain::pixels);
    ASSERT_TRUE(layout.fits);
    ASSERT_LT(layout.place.w, SURFACE_WIDTH);
    walk_and_end(
        screen, "a default xterm", {}, dir, process,
        [&] {
            const ToolResult window = run_tool({"xdotool", "search", "--class", "xterm"}, display);
            ASSERT_EQ(window.status, 0);
            run_tool({"xdotool", "windowfocus", "--sync", window.out.substr(0, window.out.find('\n'))}, display);
        },
        [&](const Screenshot& s, const std::vector<uint8_t>& frame) { return shows_picture(s, terminal_picture(frame.data(), layout.place)); });
    EXPECT_EQ(file_text(dir + "/err"), "") << "a start that works says nothing";
    std::filesystem::remove_all(dir);
}

// foot, a terminal for Wayland alone, on headless sway: sixel pictures, keys through wtype.
TEST(FootOnSway, ShowsEachFrameOfAWalkAndEscGivesTheModesBack) {
    ASSERT_EQ(run_tool({"sh", "-c", "command -v foot"}, "").status, 0) << "foot is not installed (tools/install-deps --test)";
    SwayServer sway(1400, 1050);
    ASSERT_TRUE(sway.ok()) << sway.error();
    const std::string dir = temporary_folder();
    ASSERT_FALSE(dir.empty());
    std::vector<std::string> env = sway.environment();
    env.push_back("HOME=" + dir);
    Process process({"foot", "--config=/dev/null", "sh", "-c", run_script(dir)}, env, dir + "/terminal.out",
                    dir + "/terminal.err");
    const ScreenAccess screen{
        [&](double timeout_s, Screenshot& shot, const std::function<bool(const Screenshot&)>& matches) {
            return sway.wait_for_screen(timeout_s, shot, matches);
        },
        [&](const char* key) { sway.keys({key}); }};
    // The first frame at the picture's own size, the next ones at twice it where the link is fast.
    walk_and_end(screen, "foot", {1, 2}, dir, process);
    std::filesystem::remove_all(dir);
}

// The mouse in xterm as a VT340 (SGR reports in pixels): a wheel notch over the picture zooms
// about the pointer, as the title says.
TEST(XtermMouse, TheWheelZoomsAboutThePointer) {
    XServer server(1400, 1100);
    ASSERT_TRUE(server.ok());
    const std::string dir = temporary_folder();
    ASSERT_FALSE(dir.empty());
    const std::string display = server.display();
    Process process({"xterm", "-ti", "vt340", "-geometry", "120x40+0+0", "-e", "sh", "-c", run_script(dir)},
                    {"DISPLAY=" + display, "HOME=" + dir}, dir + "/terminal.out", dir + "/terminal.err");
    Screenshot shot;
    int left = -1, top = -1;
    ASSERT_TRUE(wait_for_screen(display, 60, shot, [&](const Screenshot& s) {
        return shows_frame(s, frame_after_keys({}), {1}, &left, &top);
    })) << file_text(dir + "/err");
    const ToolResult window = run_tool({"xdotool", "search", "--class", "xterm"}, display);
    ASSERT_EQ(window.status, 0);
    const std::string id = window.out.substr(0, window.out.find('\n'));
    // The picture column of x = 3 (the frame's 639 steps from -5 to 5), and the screen pixel on it.
    const int column = static_cast<int>((3.0 + 5) / 10 * 639);
    run_tool({"xdotool", "mousemove", std::to_string(left + column), std::to_string(top + 240), "click", "4"}, display);
    std::string title;
    double from = 0, to = 0;
    for (int i = 0; i < 200; ++i) {
        title = run_tool({"xdotool", "getwindowname", id}, display).out;
        if (std::sscanf(title.c_str() + std::min(title.size(), title.find("x ")), "x %lf to %lf", &from, &to) == 2 &&
            std::abs(to - from - 6) < 1e-3) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_NEAR(to - from, 6, 1e-3) << title;
    // The x that was under the pointer is under it still, within a picture pixel.
    const double x_before = -5 + (column + 0.5) * 10 / 639;
    EXPECT_NEAR((x_before - from) / (to - from) * 639, column + 0.5, 1) << title;
    run_tool({"xdotool", "key", "Escape"}, display);
    EXPECT_NE(process.wait_exit(30), -1);
    EXPECT_EQ(file_text(dir + "/status"), "0\n") << file_text(dir + "/err");
    EXPECT_EQ(file_text(dir + "/after"), file_text(dir + "/before"));
    std::filesystem::remove_all(dir);
}

// tmux 3.3 in xterm as a VT340, with its own server (a socket in `dir`), configured by `settings`;
// ended with its server however the case ends.
class TmuxInXterm {
public:
    TmuxInXterm(const std::string& display, const std::string& dir, const std::string& settings, const std::string& script)
        : socket_(dir + "/tmux.socket") {
        std::ofstream(dir + "/tmux.conf") << settings << "\nset -g status off\nset -g escape-time 50\n";
        xterm_ = Process({"xterm", "-ti", "vt340", "-geometry", "120x40", "-e", "tmux", "-S", socket_, "-f",
                          dir + "/tmux.conf", "new-session", "sh", "-c", script},
                         {"DISPLAY=" + display, "HOME=" + dir}, dir + "/terminal.out", dir + "/terminal.err");
    }
    ~TmuxInXterm() { command({"kill-server"}); }
    Process& process() { return xterm_; }
    ToolResult command(const std::vector<std::string>& args) const {
        std::vector<std::string> argv = {"tmux", "-S", socket_};
        argv.insert(argv.end(), args.begin(), args.end());
        return run_tool(argv, "");
    }

private:
    std::string socket_;
    Process xterm_;
};

// With passthrough on, tmux's pane shows each frame of a walk as sixel, and again after another
// window was shown over it (tmux redraws the pane from its cells, and reports the focus).
TEST(TmuxInXterm, WithPassthroughShowsEachFrameAndAgainWhenThePaneComesBack) {
    ASSERT_EQ(run_tool({"sh", "-c", "command -v tmux"}, "").status, 0) << "tmux is not installed (tools/install-deps --test)";
    XServer server(1400, 1100);
    ASSERT_TRUE(server.ok());
    const std::string dir = temporary_folder();
    ASSERT_FALSE(dir.empty());
    const std::string display = server.display();
    {
        TmuxInXterm tmux(display, dir, "set -g allow-passthrough on\nset -g focus-events on", run_script(dir));
        const ScreenAccess screen{
            [&](double timeout_s, Screenshot& shot, const std::function<bool(const Screenshot&)>& matches) {
                return wait_for_screen(display, timeout_s, shot, matches);
            },
            [&](const char* key) { run_tool({"xdotool", "key", key}, display); }};
        Screenshot shot;
        ASSERT_TRUE(screen.wait(60, shot, [&](const Screenshot& s) { return shows_frame(s, frame_after_keys({}), {1}); }))
            << file_text(dir + "/err") << (write_ppm(dir + "/first.ppm", shot) ? " screen in " + dir + "/first.ppm" : "");
        const ToolResult window = run_tool({"xdotool", "search", "--class", "xterm"}, display);
        ASSERT_EQ(window.status, 0);
        run_tool({"xdotool", "windowfocus", "--sync", window.out.substr(0, window.out.find('\n'))}, display);
        run_tool({"xdotool", "key", "plus"}, display);
        const std::vector<uint8_t> zoomed = frame_after_keys(keys("plus"));
        EXPECT_TRUE(screen.wait(30, shot, [&](const Screenshot& s) { return shows_frame(s, zoomed, {1}); }));
        // Another window over the pane, then the pane again.
        ASSERT_EQ(tmux.command({"new-window", "sleep 600"}).status, 0);
        EXPECT_TRUE(screen.wait(30, shot, [&](const Screenshot& s) { return !shows_frame(s, zoomed, {1}); }));
        ASSERT_EQ(tmux.command({"select-window", "-t", ":0"}).status, 0);
        EXPECT_TRUE(screen.wait(30, shot, [&](const Screenshot& s) { return shows_frame(s, zoomed, {1}); }))
            << "the picture is drawn again when its pane comes back"
            << (write_ppm(dir + "/back.ppm", shot) ? " screen in " + dir + "/back.ppm" : "");
        tmux.command({"kill-window", "-t", ":1"});
        run_tool({"xdotool", "key", "Escape"}, display);
        EXPECT_NE(tmux.process().wait_exit(30), -1) << "xterm did not end after Esc";
        EXPECT_EQ(file_text(dir + "/status"), "0\n") << file_text(dir + "/err");
        EXPECT_EQ(file_text(dir + "/after"), file_text(dir + "/before"));
    }
    std::filesystem::remove_all(dir);
}

// With passthrough off, tmux passes no picture on: the frame in text cells, and the line under it
// says the one setting to add (read back from tmux's own copy of the pane).
TEST(TmuxInXterm, WithoutPassthroughTextCellsAndTheLineSaysTheSettingToAdd) {
    ASSERT_EQ(run_tool({"sh", "-c", "command -v tmux"}, "").status, 0) << "tmux is not installed (tools/install-deps --test)";
    XServer server(1400, 1100);
    ASSERT_TRUE(server.ok());
    const std::string dir = temporary_folder();
    ASSERT_FALSE(dir.empty());
    {
        TmuxInXterm tmux(server.display(), dir, "set -g allow-passthrough off", run_script(dir));
        std::string pane;
        for (int i = 0; i < 300 && pane.find("set -g allow-passthrough on") == std::string::npos; ++i) {
            usleep(100 * 1000);
            pane = tmux.command({"capture-pane", "-p"}).out;
        }
        EXPECT_NE(pane.find("set -g allow-passthrough on"), std::string::npos) << pane;
        EXPECT_NE(pane.find("\u2580"), std::string::npos) << "the frame in half blocks: " << pane;
        tmux.command({"send-keys", "Escape"});
        EXPECT_NE(tmux.process().wait_exit(60), -1) << "the program did not end";
        EXPECT_EQ(file_text(dir + "/status"), "0\n") << file_text(dir + "/err");
        EXPECT_EQ(file_text(dir + "/err"), "");
        EXPECT_EQ(file_text(dir + "/after"), file_text(dir + "/before"));
    }
    std::filesystem::remove_all(dir);
}

// The program as a user reaches it from afar: `ssh -tt` into this machine, no display there. What
// the remote side writes is kept in `dir` (the same machine's folder); its process id in dir/pid.
std::string remote_program(const std::string& dir, bool output_to_file) {
    return "echo $$ > " + dir + "/pid; exec " KRIVON_BINARY + (output_to_file ? " > " + dir + "/out" : std::string()) +
           " 2> " + dir + "/err";
}

// xterm as a VT340 under Xvfb, logged in over SSH: the frames of a walk, keys and Esc.
TEST(OverSsh, XtermShowsEachFrameOfAWalkAndEscGivesTheModesBack) {
    SshServer ssh;
    if (ssh.user_cannot_log_in()) GTEST_SKIP() << ssh.error();
    ASSERT_TRUE(ssh.ok()) << ssh.error();
    XServer server(1400, 1100);
    ASSERT_TRUE(server.ok());
    const std::string dir = ssh.folder();
    const std::string display = server.display();
    Process process({"xterm", "-ti", "vt340", "-geometry", "120x40", "-e", "sh", "-c",
                     run_script(dir, ssh.client_line(remote_program(dir, true)))},
                    {"DISPLAY=" + display, "HOME=" + dir}, dir + "/terminal.out", dir + "/terminal.err");
    const ScreenAccess screen{
        [&](double timeout_s, Screenshot& shot, const std::function<bool(const Screenshot&)>& matches) {
            return wait_for_screen(display, timeout_s, shot, matches);
        },
        [&](const char* key) { run_tool({"xdotool", "key", key}, display); }};
    walk_and_end(screen, "xterm over ssh", {1}, dir, process, [&] {
        const ToolResult window = run_tool({"xdotool", "search", "--class", "xterm"}, display);
        ASSERT_EQ(window.status, 0);
        run_tool({"xdotool", "windowfocus", "--sync", window.out.substr(0, window.out.find('\n'))}, display);
    });
    EXPECT_TRUE(process.wait_exit(10) >= 0);
}

bool same_modes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

// Whether the process `pid` is gone (or no longer this program, krivon or the viewer it becomes:
// its id taken again).
bool gone(pid_t pid) {
    if (kill(pid, 0) != 0) return true;
    std::ifstream status("/proc/" + std::to_string(pid) + "/stat");
    std::string id, name, state;
    status >> id >> name >> state;
    return state == "Z" || name.rfind("(krivon", 0) != 0;
}

struct SshEnd {
    const char* name;
    std::string keys;  // typed to end the session
    bool given_back;   // the program gives the terminal back through the connection
    int ssh_status;    // ssh's exit status
};

void PrintTo(const SshEnd& e, std::ostream* out) { *out << e.name; }

const SshEnd ssh_ends[] = {
    {"Esc", "\x1b", true, 0},
    // ssh's escape: the client drops the connection at once, as a lost link does.
    {"DroppedConnection", "\r~.", false, 255},
};

class OverSshPlayed : public ::testing::TestWithParam<SshEnd> {};

// The pseudo-terminal player logged in over SSH: frames and keys; the end, by Esc or by a dropped
// connection, ends the program, gives the player's terminal its modes back and leaves nothing
// running.
TEST_P(OverSshPlayed, FramesAndKeysThenTheEndLeavesNothingRunning) {
    SshServer ssh;
    if (ssh.user_cannot_log_in()) GTEST_SKIP() << ssh.error();
    ASSERT_TRUE(ssh.ok()) << ssh.error();
    const std::string dir = ssh.folder();
    // ssh's output is its terminal: the program's bytes arrive there, as in a user's terminal.
    PlayedTerminal t(PlayedKind::sixel, "/bin/sh", {"-c", "exec " + ssh.client_line(remote_program(dir, false)) + " > /dev/tty"},
                     200, 70);
    ASSERT_TRUE(t.run_until([&] { return t.pictures.size() == 1 && t.frame_queries == 1; }, 60000))
        << t.stray << file_text(dir + "/err") << ssh.log();
    std::vector<int> codes;
    const std::pair<const char*, const char*> walk[] = {{"+", "plus"}, {"\x1b[D", "left"}, {"-", "minus"}};
    for (const auto& [bytes, name] : walk) {
        EXPECT_EQ(differences(t.pictures.back().frame, frame_after_keys(codes)), "") << "before " << name;
        const size_t shown = t.pictures.size();
        t.type(bytes);
        codes = codes + keys(name);
        ASSERT_TRUE(t.run_until([&] { return t.pictures.size() == shown + 1 && t.frame_queries == static_cast<int>(shown) + 1; }))
            << name;
    }
    EXPECT_EQ(differences(t.pictures.back().frame, frame_after_keys(codes)), "");
    const pid_t program = std::atoi(file_text(dir + "/pid").c_str());
    ASSERT_GT(program, 0);
    t.type(GetParam().keys);
    ASSERT_TRUE(t.run_until([&] { return t.exited(); }, 30000)) << GetParam().name;
    EXPECT_TRUE(WIFEXITED(t.wait_status()) && WEXITSTATUS(t.wait_status()) == GetParam().ssh_status) << t.wait_status();
    EXPECT_TRUE(same_modes(t.modes(), t.modes_before())) << "the player's terminal has its modes back";
    if (GetParam().given_back) {
        EXPECT_FALSE(t.alternate_screen);
        EXPECT_FALSE(t.cursor_hidden);
        EXPECT_EQ(t.title_pushes, 0);
        EXPECT_NE(t.stray.find(credit_line_1), std::string::npos) << t.stray;
    }
    bool ended = false;
    for (int i = 0; i < 400 && !(ended = gone(program)); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(ended) << "the program is still running after " << GetParam().name;
    if (!ended) kill(program, SIGKILL);  // nothing of the test's stays behind
}

INSTANTIATE_TEST_SUITE_P(, OverSshPlayed, ::testing::ValuesIn(ssh_ends),
                         [](const ::testing::TestParamInfo<SshEnd>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(, RealTerminalRun, ::testing::ValuesIn(terminals),
                         [](const ::testing::TestParamInfo<RealTerminal>& info) { return std::string(info.param.name); });

}  // namespace
