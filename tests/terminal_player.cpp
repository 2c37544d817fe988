#include "terminal_player.h"

#include <limits>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "palette.h"
#include "terminal_pictures.h"

namespace {

// Standard base64 back to its bytes (padding and anything outside the alphabet skipped).
std::string from_base64(const std::string& text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (const char c : text) {
        const size_t v = alphabet.find(c);
        if (v == std::string::npos) continue;
        bits = (bits << 6) | static_cast<unsigned>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    return out;
}

constexpr int cell_width = 8, cell_height = 16;

struct Report {
    char kind;  // 'P' the program's pid, 'S' it stopped, 'X' it ended (value: its wait status)
    int value;
};

int64_t now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
}

winsize window_size(int columns, int rows) {
    winsize w{};
    w.ws_col = static_cast<unsigned short>(columns);
    w.ws_row = static_cast<unsigned short>(rows);
    w.ws_xpixel = static_cast<unsigned short>(columns * cell_width);
    w.ws_ypixel = static_cast<unsigned short>(rows * cell_height);
    return w;
}

void send_report(int fd, char kind, int value) {
    const Report r{kind, value};
    [[maybe_unused]] const ssize_t n = write(fd, &r, sizeof r);
}

// The job-control shell, in the pseudo-terminal's session: runs the program in a process group
// of its own in the foreground, reports its stops and its end, and continues it when asked.
[[noreturn]] void run_shell(const std::string& binary, const std::vector<std::string>& arguments, int output_fd,
                            int report_fd, int control_fd, bool in_tmux) {
    ::signal(SIGTTOU, SIG_IGN);
    const pid_t program = fork();
    if (program == 0) {
        setpgid(0, 0);
        tcsetpgrp(STDIN_FILENO, getpid());
        ::signal(SIGTTOU, SIG_DFL);
        dup2(output_fd, STDOUT_FILENO);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("TMUX");
        if (in_tmux) setenv("TMUX", "/nonexistent/krivon-played-tmux,1,0", 1);
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    setpgid(program, program);
    tcsetpgrp(STDIN_FILENO, program);
    send_report(report_fd, 'P', program);
    for (;;) {
        int status = 0;
        if (waitpid(program, &status, WUNTRACED) < 0 && errno == EINTR) continue;
        if (WIFSTOPPED(status)) {
            tcsetpgrp(STDIN_FILENO, getpgrp());
            send_report(report_fd, 'S', WSTOPSIG(status));
            char c = 0;
            if (read(control_fd, &c, 1) != 1) _exit(1);
            tcsetpgrp(STDIN_FILENO, program);
            kill(-program, SIGCONT);
            continue;
        }
        send_report(report_fd, 'X', status);
        char c = 0;
        while (read(control_fd, &c, 1) == 1 && c != 'Q') {
        }
        _exit(0);
    }
}

}  // namespace

PlayedTerminal::PlayedTerminal(PlayedKind kind, const std::string& binary, const std::vector<std::string>& arguments,
                               int columns, int rows, int first_answer_delay_ms, int standard_output_fd,
                               PlayedTmux tmux)
    : kind_(kind), tmux_(tmux), first_answer_delay_ms_(first_answer_delay_ms) {
    char path[] = "/tmp/krivon-terminal-stdout-XXXXXX";
    int output_fd = mkstemp(path);
    output_path_ = path;
    if (output_fd >= 0 && standard_output_fd >= 0) {
        close(output_fd);
        output_fd = fcntl(standard_output_fd, F_DUPFD_CLOEXEC, 0);
    }
    int report[2], control[2];
    if (output_fd < 0 || pipe2(report, O_CLOEXEC) != 0 || pipe2(control, O_CLOEXEC) != 0) std::abort();
    termios modes{};
    cfmakeraw(&modes);  // then the usual cooked modes of a new terminal, as a shell leaves them
    modes.c_iflag = ICRNL | IXON | IUTF8;
    modes.c_oflag = OPOST | ONLCR;
    modes.c_cflag = CS8 | CREAD;
    modes.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN | ECHOCTL | ECHOKE;
    modes.c_cc[VINTR] = 3;
    modes.c_cc[VSUSP] = 26;
    modes.c_cc[VERASE] = 127;
    modes.c_cc[VMIN] = 1;
    cfsetspeed(&modes, B38400);
    winsize size = window_size(columns, rows);
    // The modes before are taken before the shell or the program can run and change them.
    if (openpty(&master_, &slave_, nullptr, &modes, &size) != 0) std::abort();
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    tcgetattr(master_, &modes_before_);
    shell_ = fork();
    if (shell_ < 0) std::abort();
    if (shell_ == 0) {
        close(master_);
        if (login_tty(slave_) != 0) _exit(127);
        run_shell(binary, arguments, output_fd, report[1], control[0], tmux != PlayedTmux::none);
    }
    close(slave_);
    close(output_fd);
    close(report[1]);
    close(control[0]);
    report_fd_ = report[0];
    control_fd_ = control[1];
    run_until([this] { return program_ > 0; }, 10000);
}

PlayedTerminal::~PlayedTerminal() {
    if (!exited_ && program_ > 0) {
        kill(program_, SIGKILL);
        if (stopped_) continue_in_foreground();
        run_until([this] { return exited_; }, 10000);
    }
    [[maybe_unused]] const ssize_t n = write(control_fd_, "Q", 1);
    close(control_fd_);
    int status = 0;
    waitpid(shell_, &status, 0);
    close(report_fd_);
    close(master_);
    unlink(output_path_.c_str());
}

void PlayedTerminal::type(const std::string& bytes) {
    [[maybe_unused]] const ssize_t n = write(master_, bytes.data(), bytes.size());
}

void PlayedTerminal::reply(const std::string& bytes) {
    // Everything the program reads counts in rchar; this reply is read once rchar has grown by it.
    const long long read_so_far = bytes_read();
    if (read_so_far >= 0) reply_read_at_ = std::max(reply_read_at_, read_so_far) + static_cast<long long>(bytes.size());
    type(bytes);
}

long long PlayedTerminal::bytes_read() const {
    if (program_ <= 0) return -1;
    std::ifstream io("/proc/" + std::to_string(program_) + "/io");
    std::string line;
    while (std::getline(io, line)) {
        if (line.rfind("rchar:", 0) == 0) return std::atoll(line.c_str() + 6);
    }
    return -1;
}

bool PlayedTerminal::replies_read() const {
    const long long read_so_far = bytes_read();
    return read_so_far >= 0 && read_so_far >= reply_read_at_;
}

void PlayedTerminal::type_flood() {
    if (modes().c_lflag & ECHO) return;  // given back since the poll
    std::string chunk;
    while (chunk.size() < 16384) chunk += flood;
    const int flags = fcntl(master_, F_GETFL);
    fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    const ssize_t n = write(master_, chunk.data(), chunk.size());
    fcntl(master_, F_SETFL, flags);
    if (n > 0) flooded_bytes += n;
}

long PlayedTerminal::resident_kb() const {
    std::ifstream status("/proc/" + std::to_string(program_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

void PlayedTerminal::send_due_replies() {
    if (delayed_reply_due_ < 0 || now_ms() < delayed_reply_due_) return;
    reply(delayed_reply_);
    delayed_reply_due_ = -1;
}

void PlayedTerminal::release_replies() {
    for (; replies_held > 0; --replies_held) reply(kind_ == PlayedKind::kitty ? "\x1b[?62;c" : "\x1b[?63;1;2;4;6;9;15;16;22;28c");
}

void PlayedTerminal::resize(int columns, int rows) {
    const winsize size = window_size(columns, rows);
    ioctl(master_, TIOCSWINSZ, &size);
}

void PlayedTerminal::signal(int sig) { kill(program_, sig); }

void PlayedTerminal::continue_in_foreground() {
    stopped_ = false;
    [[maybe_unused]] const ssize_t n = write(control_fd_, "C", 1);
}

void PlayedTerminal::set_modes(const termios& modes) { tcsetattr(master_, TCSANOW, &modes); }

termios PlayedTerminal::modes() const {
    termios t{};
    tcgetattr(master_, &t);
    return t;
}

std::string PlayedTerminal::standard_output() const {
    std::ifstream in(output_path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void PlayedTerminal::read_shell_report() {
    Report r{};
    if (read(report_fd_, &r, sizeof r) != sizeof r) return;
    if (r.kind == 'P') program_ = r.value;
    if (r.kind == 'S') stopped_ = true;
    if (r.kind == 'X') {
        exited_ = true;
        wait_status_ = r.value;
    }
}

bool PlayedTerminal::run_until(const std::function<bool()>& done, int timeout_ms) {
    const int64_t end = now_ms() + timeout_ms;
    while (!done()) {
        send_due_replies();
        const int64_t left = end - now_ms();
        if (left <= 0) return false;
        // Short waits, so that a condition on the clock (run_for) is seen in time.
        int64_t wait = std::min<int64_t>(left, 20);
        if (delayed_reply_due_ >= 0) wait = std::min(wait, std::max<int64_t>(0, delayed_reply_due_ - now_ms()));
        // Typed only while the program holds the terminal: once it has given the modes back, the
        // line discipline echoes whatever comes, as a shell would be shown what was typed after it.
        const short flooding = flood.empty() || exited_ || (modes().c_lflag & ECHO) ? 0 : POLLOUT;
        pollfd p[2] = {{master_, static_cast<short>(POLLIN | flooding), 0}, {report_fd_, POLLIN, 0}};
        if (poll(p, 2, static_cast<int>(wait)) <= 0) continue;
        if (p[0].revents & flooding) type_flood();
        if (p[0].revents & POLLIN) {
            char buffer[65536];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n > 0) take(std::string(buffer, static_cast<size_t>(n)));
        }
        if (p[1].revents & (POLLIN | POLLHUP)) read_shell_report();
        if ((p[0].revents & (POLLHUP | POLLERR)) && !(p[0].revents & POLLIN) && !(p[1].revents & POLLIN)) {
            // The program has let go of the terminal: only the shell's report may still come.
            pollfd r{report_fd_, POLLIN, 0};
            if (poll(&r, 1, static_cast<int>(std::clamp<int64_t>(end - now_ms(), 0, 20))) > 0) read_shell_report();
        }
    }
    return true;
}

void PlayedTerminal::run_for(int ms) {
    const int64_t end = now_ms() + ms;
    run_until([end] { return now_ms() >= end; }, ms + 1000);
}

namespace {

constexpr const char* upper_half_block = "\u2580";

// SGR's 16 colours as the palette's indices of the same name (SGR's 1 is red, the palette's 4).
constexpr int palette_of_sgr[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

int palette_of_rgb(int r, int g, int b) {
    for (size_t i = 0; i < vga_palette.size(); ++i) {
        if (vga_palette[i].r == r && vga_palette[i].g == g && vga_palette[i].b == b) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

void PlayedTerminal::set_colours(const std::string& params) {
    std::vector<int> n;
    std::stringstream in(params);
    std::string field;
    while (std::getline(in, field, ';')) n.push_back(field.empty() ? 0 : std::atoi(field.c_str()));
    if (n.empty()) n.push_back(0);
    for (size_t i = 0; i < n.size(); ++i) {
        const int p = n[i];
        if (p == 0) {
            foreground_ = background_ = -1;
            black_background_ = false;
        } else if (p >= 30 && p <= 37) {
            foreground_ = palette_of_sgr[p - 30];
        } else if (p >= 90 && p <= 97) {
            foreground_ = palette_of_sgr[p - 90 + 8];
        } else if (p >= 40 && p <= 47) {
            background_ = palette_of_sgr[p - 40];
            black_background_ = p == 40;
        } else if (p >= 100 && p <= 107) {
            background_ = palette_of_sgr[p - 100 + 8];
            black_background_ = false;
        } else if ((p == 38 || p == 48) && i + 1 < n.size()) {
            int colour = -1;
            bool black = false;
            if (n[i + 1] == 2 && i + 4 < n.size()) {
                colour = palette_of_rgb(n[i + 2], n[i + 3], n[i + 4]);
                black = n[i + 2] == 0 && n[i + 3] == 0 && n[i + 4] == 0;
                i += 4;
            } else if (n[i + 1] == 5 && i + 2 < n.size()) {
                black = n[i + 2] == 16 || n[i + 2] == 0;
                colour = black ? 0 : -1;
                i += 2;
            } else {
                break;
            }
            if (p == 38) {
                foreground_ = colour;
            } else {
                background_ = colour;
                black_background_ = black;
            }
        }
    }
}

void PlayedTerminal::picture_shown(ShownPicture shown, const DecodedPicture& picture, bool unset_needs_black) {
    shown.width = picture.width;
    shown.height = picture.height;
    shown.indices = picture.indices;
    shown.error = picture.error;
    if (shown.error.empty() && unset_needs_black) {
        for (size_t i = 0; i < picture.unset.size() && shown.error.empty(); ++i) {
            if (!picture.unset[i]) continue;
            const int x = static_cast<int>(i % static_cast<size_t>(picture.width)), y = static_cast<int>(i / static_cast<size_t>(picture.width));
            const int row = shown.row + y / cell_height, column = shown.column + x / cell_width;
            if (!black_cells_[row][column]) {
                shown.error = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is left unset over cell (" +
                              std::to_string(column) + ", " + std::to_string(row) + "), not cleared to black";
            }
        }
    }
    shown.scale = picture.width / 640;
    if (shown.error.empty()) {
        if (picture.width == 640 * shown.scale && picture.height == 480 * shown.scale && shown.scale > 0) {
            shown.frame = frame_of(picture, shown.scale, shown.error);
        } else {
            shown.error = "not at a whole scale";
        }
    }
    pictures.push_back(shown);
}

void PlayedTerminal::take(const std::string& bytes) {
    written += bytes;
    unread_ += bytes;
    unread_.erase(0, take_complete(unread_));
}

void PlayedTerminal::focus(bool in) {
    if (focus_reporting) type(in ? "\x1b[I" : "\x1b[O");
}

// Takes the complete sequences and text at the start of `bytes`; how many bytes that was.
size_t PlayedTerminal::take_complete(const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.compare(at, 3, upper_half_block) == 0) {
            line_row_ = -1;
            cells[cursor_row_][cursor_column_] = {foreground_, background_};
            if (cursor_column_ == 0 || !cells[cursor_row_].count(cursor_column_ - 1)) ++cell_rows_drawn;
            ++cursor_column_;
            at += 3;
            continue;
        }
        if (static_cast<unsigned char>(bytes[at]) == 0xE2 && at + 3 > bytes.size()) break;
        if (bytes[at] != '\x1b') {
            if (line_row_ >= 0) {
                lines[line_row_] += bytes[at];
            } else {
                stray += bytes[at];
                placed[{cursor_row_, cursor_column_}] += bytes[at];
            }
            ++at;
            continue;
        }
        if (at + 1 >= bytes.size()) break;
        const char kind = bytes[at + 1];
        size_t end = std::string::npos;
        if (kind == '[') {
            for (size_t i = at + 2; i < bytes.size(); ++i) {
                if (bytes[i] >= 0x40 && bytes[i] <= 0x7E) {
                    end = i + 1;
                    break;
                }
            }
        } else if (tmux_ != PlayedTmux::none && !passing_through_ && bytes.compare(at, 7, "\x1bPtmux;") == 0) {
            // Passthrough: a doubled ESC is one of the wrapped bytes; a single one begins the end.
            std::string inner;
            for (size_t i = at + 7; i + 1 < bytes.size(); ++i) {
                if (bytes[i] == '\x1b' && bytes[i + 1] == '\x1b') {
                    inner += '\x1b';
                    ++i;
                } else if (bytes[i] == '\x1b' && bytes[i + 1] == '\\') {
                    end = i + 2;
                    break;
                } else {
                    inner += bytes[i];
                }
            }
            if (end == std::string::npos) break;
            if (tmux_ == PlayedTmux::passthrough_on) {
                ++passed_through;
                passing_through_ = true;
                take_complete(inner);
                passing_through_ = false;
            }
            at = end;
            continue;
        } else if (kind == 'P' || kind == '_' || kind == ']') {
            const size_t st = bytes.find("\x1b\\", at + 2);
            if (st != std::string::npos) end = st + 2;
        } else {
            end = at + 2;
        }
        if (end == std::string::npos) break;
        sequence(bytes.substr(at, end - at));
        at = end;
    }
    return at;
}

void PlayedTerminal::erase_placed(int row, int from, int to) {
    for (auto it = placed.lower_bound({row, from}); it != placed.end() && it->first.first == row && it->first.second < to;) {
        it = placed.erase(it);
    }
}

void PlayedTerminal::sequence(const std::string& s) {
    const char kind = s[1];
    if (kind == '[') {
        const std::string params = s.substr(2, s.size() - 3);
        const char final = s.back();
        if (final == 'H') {
            line_row_ = -1;
            const size_t semicolon = params.find(';');
            cursor_row_ = params.empty() ? 0 : std::atoi(params.c_str()) - 1;
            cursor_column_ = semicolon == std::string::npos ? 0 : std::atoi(params.c_str() + semicolon + 1) - 1;
        } else if (final == 'K' && params == "2") {
            line_row_ = cursor_row_;
            lines[line_row_].clear();
            cells.erase(cursor_row_);
            erase_placed(cursor_row_, 0, std::numeric_limits<int>::max());
        } else if (final == 'J' && params == "2") {
            lines.clear();
            cells.clear();
            black_cells_.clear();
            placed.clear();
        } else if (final == 'c' && (params.empty() || params == "0") && tmux_ != PlayedTmux::none && !passing_through_) {
            ++tmux_answers;
            reply("\x1b[?1;2c");
        } else if (params == "?1004" && (final == 'h' || final == 'l')) {
            focus_reporting = final == 'h';
        } else if (final == 'm') {
            set_colours(params);
        } else if (final == 'X') {
            const int n = params.empty() ? 1 : std::atoi(params.c_str());
            for (int c = cursor_column_; c < cursor_column_ + n; ++c) {
                black_cells_[cursor_row_][c] = black_background_;
                cells[cursor_row_].erase(c);
            }
            erase_placed(cursor_row_, cursor_column_, cursor_column_ + n);
        } else if (final == 'q' && params == ">" && (tmux_ == PlayedTmux::none || passing_through_)) {
            if (kind_ == PlayedKind::iterm) reply("\x1bP>|WezTerm 20230712-072601-f4abf8fd\x1b\\");
            if (kind_ == PlayedKind::sixel || kind_ == PlayedKind::no_pictures || kind_ == PlayedKind::sixteen_colours) {
                reply("\x1bP>|XTerm(379)\x1b\\");
            }
        } else if (params == "?1003" && (final == 'h' || final == 'l')) {
            mouse_motion = final == 'h';
        } else if (params == "?1006" && (final == 'h' || final == 'l')) {
            mouse_sgr = final == 'h';
        } else if (params == "?1016" && (final == 'h' || final == 'l')) {
            mouse_pixels = final == 'h';
        } else if (params == "?1016$" && final == 'p') {
            if (tmux_ == PlayedTmux::none || passing_through_) reply("\x1b[?1016;2$y");
        } else if (final == 'c' && (params.empty() || params == "0")) {
            const std::string answer = kind_ == PlayedKind::kitty   ? "\x1b[?62;c"
                                       : kind_ == PlayedKind::sixel ? "\x1b[?63;1;2;4;6;9;15;16;22;28c"
                                       : kind_ == PlayedKind::iterm ? "\x1b[?65;4;6;18;22c"
                                                                    : "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
            if (!first_query_seen_) {
                first_query_seen_ = true;
                if (first_answer_delay_ms_ > 0) {
                    delayed_reply_ = answer;
                    delayed_reply_due_ = now_ms() + first_answer_delay_ms_;
                } else {
                    reply(answer);
                }
            } else {
                ++frame_queries;
                if (hold_replies) {
                    ++replies_held;
                } else {
                    reply(answer);
                }
            }
        } else if (final == 'u' && params == "?") {
            if (kind_ == PlayedKind::kitty && tmux_ == PlayedTmux::none) reply("\x1b[?0u");
        } else if (final == 'u' && params == ">1") {
            ++keyboard_pushes;
        } else if (final == 'u' && params == "<") {
            --keyboard_pushes;
        } else if (params == "?1049" && (final == 'h' || final == 'l')) {
            alternate_screen = final == 'h';
        } else if (params == "?25" && (final == 'h' || final == 'l')) {
            cursor_hidden = final == 'l';
        } else if (final == 't' && params == "22;2") {
            ++title_pushes;
        } else if (final == 't' && params == "23;2") {
            --title_pushes;
        }
        return;
    }
    if (kind == ']') {
        if (s.compare(0, 4, "\x1b]2;") == 0) title = s.substr(4, s.size() - 6);
        constexpr const char* file = "\x1b]1337;File=";
        const size_t file_length = std::string(file).size();
        if (s.compare(0, file_length, file) == 0 && kind_ == PlayedKind::iterm) {
            ShownPicture shown;
            shown.row = cursor_row_;
            shown.column = cursor_column_;
            const size_t colon = s.find(':');
            const std::string keys = s.substr(file_length, colon - file_length);
            DecodedPicture picture = decode_png(kitty_payload({s.substr(colon + 1, s.size() - colon - 3)}));
            if (keys.find("inline=1") == std::string::npos) picture.error = "not inline: " + keys;
            const std::string size = "width=" + std::to_string(picture.width) + "px;height=" + std::to_string(picture.height) + "px";
            if (keys.find(size) == std::string::npos) picture.error = "not one to one: " + keys;
            picture_shown(shown, picture, false);
        }
        if (s.compare(0, 7, "\x1b]52;c;") == 0) clipboard = from_base64(s.substr(7, s.size() - 9));
        return;
    }
    // tmux shows no picture that does not come through its passthrough.
    if (tmux_ != PlayedTmux::none && !passing_through_ && (kind == 'P' || kind == '_')) {
        pane_renames += kind == '_';
        return;
    }
    if (kind == 'P') {
        if (s.compare(0, 4, "\x1bP+q") == 0) {
            // XTGETTCAP: direct colour where this terminal has it.
            const bool direct = kind_ != PlayedKind::sixteen_colours;
            reply(direct ? "\x1bP1+r524742=382F382F38\x1b\\" : "\x1bP0+r524742\x1b\\");
            return;
        }
        ShownPicture shown;
        shown.row = cursor_row_;
        shown.column = cursor_column_;
        picture_shown(shown, decode_sixel(s), true);
        return;
    }
    if (kind == '_' && s.size() > 4 && s[2] == 'G' && kind_ == PlayedKind::kitty) {
        const size_t semicolon = s.find(';');
        const std::string keys = s.substr(3, (semicolon == std::string::npos ? s.size() - 2 : semicolon) - 3);
        const std::string payload = semicolon == std::string::npos ? "" : s.substr(semicolon + 1, s.size() - semicolon - 3);
        if (keys.find("a=q") != std::string::npos) {
            reply("\x1b_Gi=31;OK\x1b\\");
            return;
        }
        const bool first = keys.find("a=T") != std::string::npos;
        if (!first && keys.find("a=d") != std::string::npos) ++kitty_deletions;
        if (!first && keys.find("a=") != std::string::npos) return;  // a deletion
        if (first) image_pieces_.clear();
        image_pieces_.push_back(payload);
        if (keys.find("m=1") != std::string::npos) return;
        ShownPicture shown;
        shown.row = cursor_row_;
        shown.column = cursor_column_;
        picture_shown(shown, decode_png(kitty_payload(image_pieces_)), false);
    }
}
