// Key to pixels: the time from a key sent through XTEST to the end of the window update it causes
// (the preloaded probe's line: SDL's shared-memory put and XSync have returned, so the pixels are
// in the X server's screen), for Krivon and for the bare SDL program, on the X display in $DISPLAY.
//   krivon_key_latency PROBE.so KRIVON BASELINE [TRIALS]
// At each view (reached by presses of minus, every press waited for), 20 keys Left and Right in
// turn; each trial a fresh start of each program, alternately; prints the median over the trials of
// each trial's median, and the ratio.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "probed_spawn.h"

namespace {


double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

// XTEST's fake key, from the library xdotool uses (its headers are not needed for one call).
using FakeKey = int (*)(Display*, unsigned int, int, unsigned long);
FakeKey fake_key = nullptr;

// A program under test, preloaded with the probe, and the lines the probe writes.
class Probed {
public:
    Probed(const std::string& probe, const std::string& program) {
        const ProbedProcess run = spawn_probed(probe, program, true);
        pid_ = run.pid;
        fd_ = run.lines;
    }
    ~Probed() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }

    // The next present's time and window, or a time of -1 after `timeout_ms` without one.
    std::pair<long long, unsigned long> next(int timeout_ms) {
        for (;;) {
            const size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                long long t = 0;
                unsigned long window = 0;
                std::sscanf(buffer_.c_str(), "%lld %lu", &t, &window);
                buffer_.erase(0, end + 1);
                return {t, window};
            }
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, timeout_ms) <= 0) return {-1, 0};
            char chunk[256];
            const ssize_t n = read(fd_, chunk, sizeof chunk);
            if (n <= 0) return {-1, 0};
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

    // Drops the presents that come within `quiet_ms` (a key's second frame, if any).
    void settle(int quiet_ms) {
        while (next(quiet_ms).first >= 0) {
        }
    }

private:
    pid_t pid_ = 0;
    int fd_ = -1;
    std::string buffer_;
};

void press(Display* x, KeySym key) {
    const unsigned int code = XKeysymToKeycode(x, key);
    fake_key(x, code, True, CurrentTime);
    fake_key(x, code, False, CurrentTime);
    XFlush(x);
}

// One trial: the median key-to-pixels time in milliseconds, or -1 when a frame does not come.
double trial(Display* x, const std::string& probe, const std::string& program, int minus_presses) {
    Probed run(probe, program);
    const auto first = run.next(10000);
    if (first.first < 0 || first.second == 0) return -1;
    run.settle(200);
    XSetInputFocus(x, static_cast<Window>(first.second), RevertToParent, CurrentTime);
    XSync(x, False);
    for (int i = 0; i < minus_presses; ++i) {
        press(x, XK_minus);
        if (run.next(5000).first < 0) return -1;
    }
    run.settle(100);
    std::vector<double> times;
    for (int i = 0; i < 20; ++i) {
        const long long sent = now_ns();
        press(x, i % 2 == 0 ? XK_Left : XK_Right);
        const long long shown = run.next(5000).first;
        if (shown < 0) return -1;
        times.push_back(static_cast<double>(shown - sent) / 1e6);
        run.settle(20);
    }
    return median(times);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PROBE.so KRIVON BASELINE [TRIALS]\n", argv[0]);
        return 2;
    }
    const int trials = argc > 4 ? std::atoi(argv[4]) : 7;
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    fake_key = xtst ? reinterpret_cast<FakeKey>(dlsym(xtst, "XTestFakeKeyEvent")) : nullptr;
    Display* x = XOpenDisplay(nullptr);
    if (!fake_key || !x) {
        std::fprintf(stderr, "needs $DISPLAY and libXtst.so.6 (apt-get install libxtst6)\n");
        return 1;
    }
    const int screen_w = DisplayWidth(x, DefaultScreen(x)), screen_h = DisplayHeight(x, DefaultScreen(x));
    struct View {
        const char* name;
        int minus_presses;
    };
    // 140 presses reach the view where minus stops changing it (about 128).
    const View views[] = {{"initial", 0}, {"28 minus", 28}, {"minus until it stops", 140}};
    std::printf("key to pixels at %d x %d, median of %d trials of 20 keys (Left and Right in turn)\n", screen_w,
                screen_h, trials);
    std::printf("%-22s %12s %12s %8s\n", "view", "krivon ms", "bare ms", "ratio");
    for (const View& view : views) {
        std::vector<double> krivon, bare;
        for (int i = 0; i < trials; ++i) {
            const double b = trial(x, argv[1], argv[3], view.minus_presses);
            const double k = trial(x, argv[1], argv[2], view.minus_presses);
            if (b < 0 || k < 0) {
                std::fprintf(stderr, "a frame did not come (view %s)\n", view.name);
                return 1;
            }
            bare.push_back(b);
            krivon.push_back(k);
        }
        const double mk = median(krivon), mb = median(bare);
        std::printf("%-22s %12.3f %12.3f %8.2f\n", view.name, mk, mb, mk / mb);
    }
    XCloseDisplay(x);
    return 0;
}
