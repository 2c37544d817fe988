// Start-up time: from exec to the first frame presented, for Krivon and for the bare SDL baseline,
// alternately, on the X display in $DISPLAY, and the peak resident memory of each run.
//   krivon_startup PROBE.so KRIVON BASELINE [RUNS]
// Prints the median of each and their ratio.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

struct Run {
    double ms;       // from spawning the program to its first present, -1 when none came
    double peak_mb;  // the largest resident set it had, up to then
};

Run run_once(const std::string& probe, const std::string& program) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, 0};
    std::vector<std::string> env_strings = {"LD_PRELOAD=" + probe, "KRIVON_PROBE_FD=" + std::to_string(fds[1])};
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("LD_PRELOAD=", 0) != 0 && entry.rfind("KRIVON_PROBE_FD=", 0) != 0) env_strings.push_back(entry);
    }
    std::vector<char*> env;
    for (auto& s : env_strings) env.push_back(s.data());
    env.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const long long start = now_ns();
    const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return {-1, 0};
    }
    char buffer[64] = {};
    const ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (n <= 0) return {-1, 0};
    return {static_cast<double>(std::atoll(buffer) - start) / 1e6, static_cast<double>(usage.ru_maxrss) / 1024};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PROBE.so KRIVON BASELINE [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 4 ? std::atoi(argv[4]) : 21;
    std::vector<double> krivon, baseline, krivon_mb, baseline_mb;
    for (int i = 0; i < runs; ++i) {
        const Run b = run_once(argv[1], argv[3]);
        const Run k = run_once(argv[1], argv[2]);
        if (b.ms < 0 || k.ms < 0) {
            std::fprintf(stderr, "a run did not present a frame (is DISPLAY set?)\n");
            return 1;
        }
        baseline.push_back(b.ms);
        krivon.push_back(k.ms);
        baseline_mb.push_back(b.peak_mb);
        krivon_mb.push_back(k.peak_mb);
    }
    const double mk = median(krivon), mb = median(baseline);
    std::printf("start-up to first frame, median of %d runs: krivon %.2f ms, bare SDL %.2f ms, ratio %.3f\n", runs, mk,
                mb, mk / mb);
    std::printf("peak resident memory, median: krivon %.1f MB, bare SDL %.1f MB\n", median(krivon_mb),
                median(baseline_mb));
    return 0;
}
