// The time from a key to the last byte of its frame in a terminal at the end of a slow link: the
// program runs in a pseudo-terminal, and every byte between it and the terminal played here goes
// through a relay of 1 Mbit/s with 20 ms each way. For each protocol and golden view: one key, and
// a burst of 20 keys typed 30 ms apart (key repeat). Prints a Markdown table.
//   krivon_terminal_relay KRIVON_BINARY
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace {

constexpr double link_bits_per_s = 1e6;
constexpr double one_way_s = 0.020;
constexpr double key_repeat_s = 0.030;
constexpr double quiet_s = 0.5;  // nothing on the link this long: the program has drawn all it will

double now_s() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Chunk {
    double due;
    std::string bytes;
};

class Relay {
public:
    Relay(const char* binary, bool kitty) : kitty_(kitty), last_activity_(now_s()) {
        winsize size{};
        size.ws_col = 200;
        size.ws_row = 70;
        size.ws_xpixel = 1600;
        size.ws_ypixel = 1120;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            execl(binary, binary, "--terminal", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Relay() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        close(master_);
    }

    // The terminal types: the bytes reach the program one way later.
    void type(const std::string& bytes) { up_.push_back({now_s() + one_way_s, bytes}); }

    // Moves bytes both ways until `until` (or, with until 0, until the link has been quiet for
    // quiet_s). Returns the time the last byte reached the terminal.
    double run(double until = 0) {
        for (;;) {
            const double t = now_s();
            while (!up_.empty() && up_.front().due <= t) {
                [[maybe_unused]] const ssize_t n = write(master_, up_.front().bytes.data(), up_.front().bytes.size());
                up_.pop_front();
            }
            while (!down_.empty() && down_.front().due <= t) {
                arrive(down_.front().bytes, down_.front().due);
                down_.pop_front();
            }
            if (until > 0 && t >= until) return last_arrival_;
            const bool idle = up_.empty() && down_.empty() && t - last_activity_ >= quiet_s;
            if (until == 0 && idle) return last_arrival_;
            double next = t + 0.05;
            if (!up_.empty()) next = std::min(next, up_.front().due);
            if (!down_.empty()) next = std::min(next, down_.front().due);
            if (until > 0) next = std::min(next, until);
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, std::max(0, static_cast<int>((next - now_s()) * 1000))) > 0 && (p.revents & POLLIN)) {
                char buffer[65536];
                const ssize_t n = read(master_, buffer, sizeof buffer);
                if (n <= 0) return last_arrival_;
                const double read_at = now_s();
                // Bytes leave one after another at the link's rate, then travel one way.
                link_free_ = std::max(link_free_, read_at) + static_cast<double>(n) * 8 / link_bits_per_s;
                down_.push_back({link_free_ + one_way_s, std::string(buffer, static_cast<size_t>(n))});
                last_activity_ = read_at;
            }
            if (!down_.empty() || !up_.empty()) last_activity_ = now_s();
        }
    }

    int pictures() const { return pictures_; }
    size_t bytes_since_last_picture() const { return frame_bytes_; }

private:
    // What the terminal does with the bytes that reach it: answers the queries, counts pictures.
    void arrive(const std::string& bytes, double at) {
        last_arrival_ = at;
        const std::string seen = tail_ + bytes;
        const size_t old = tail_.size();
        // The answers go back in the order of the queries.
        std::vector<std::pair<size_t, std::string>> answers;
        auto each = [&](const std::string& what, const std::string& answer) {
            for (size_t i = seen.find(what); i != std::string::npos; i = seen.find(what, i + 1)) {
                if (i + what.size() > old) answers.push_back({i, answer});
            }
        };
        each("\x1b[c", kitty_ ? "\x1b[?62;c" : "\x1b[?63;1;2;4;6;9;15;16;22;28c");
        if (kitty_) each("a=q", "\x1b_Gi=31;OK\x1b\\");
        if (kitty_) each("\x1b[?u", "\x1b[?0u");
        std::sort(answers.begin(), answers.end());
        for (const auto& a : answers) type(a.second);
        const std::string picture = kitty_ ? "\x1b_Ga=T" : "\x1bP0;1;0q";
        for (size_t i = seen.find(picture); i != std::string::npos; i = seen.find(picture, i + 1)) {
            if (i + picture.size() <= old) continue;
            ++pictures_;
            frame_bytes_ = 0;
        }
        frame_bytes_ += bytes.size();
        tail_ = seen.substr(seen.size() > 16 ? seen.size() - 16 : 0);
    }

    bool kitty_;
    double last_activity_;  // when bytes last moved: the program starts as they do
    int master_ = -1;
    pid_t pid_ = -1;
    std::deque<Chunk> up_, down_;
    double link_free_ = 0, last_arrival_ = 0;
    std::string tail_;
    int pictures_ = 0;
    size_t frame_bytes_ = 0;
};

struct View {
    const char* name;
    std::string before;  // typed first, at once, to reach the view before the last key
    std::string last;
};

std::string times(const std::string& key, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += key;
    return out;
}

const std::string right = "\x1b[C";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s KRIVON_BINARY\n", argv[0]);
        return 2;
    }
    const View views[] = {
        {"initial", "", "\x1b[H"},
        {"zoom_in_30", times("+", 29), "+"},
        {"zoom_in_80", times("+", 79), "+"},
        {"zoom_out_1", "", "-"},
        {"zoom_out_5", times("-", 4), "-"},
        {"zoom_out_12", times("-", 11), "-"},
        {"zoom_out_28", times("-", 27), "-"},
        {"zoom_out_40", times("-", 39), "-"},
        {"zoom_out_limit", times("-", 199), "-"},
        {"pan_right_40", times(right, 39), right},
        {"pan_right_40_zoom_in_30", times(right, 40) + times("+", 29), "+"},
        {"above_zero", times(right, 9) + times("+", 2), "+"},
    };
    std::printf("| protocol | view | frame bytes | one key: key to last byte | 20 keys: last key to last byte | frames for 20 keys |\n");
    std::printf("| --- | --- | ---: | ---: | ---: | ---: |\n");
    for (const bool kitty : {true, false}) {
        for (const View& v : views) {
            Relay relay(argv[1], kitty);
            relay.run();
            if (!v.before.empty()) {
                relay.type(v.before);
                relay.run();
            }
            const double key_at = now_s();
            relay.type(v.last);
            const double one_key = relay.run() - key_at;
            const size_t bytes = relay.bytes_since_last_picture();
            const int pictures_before = relay.pictures();
            double last_key_at = 0;
            for (int i = 0; i < 20; ++i) {
                last_key_at = now_s();
                relay.type(i % 2 ? "-" : "+");
                relay.run(last_key_at + key_repeat_s);
            }
            const double burst = relay.run() - last_key_at;
            std::printf("| %s | %s | %zu | %.0f ms | %.0f ms | %d |\n", kitty ? "kitty" : "sixel", v.name, bytes,
                        one_key * 1000, burst * 1000, relay.pictures() - pictures_before);
            std::fflush(stdout);
        }
    }
    return 0;
}
