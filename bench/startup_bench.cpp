// Start-up time: from exec to the first frame presented, for Krivon and for the bare SDL baseline,
// alternately, on the X display in $DISPLAY, and the peak resident memory of each run.
//   krivon_startup PROBE.so KRIVON BASELINE [RUNS]
// Prints the median of each and their ratio.
#include <sys/resource.h>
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


struct Run {
    double ms;       // from spawning the program to its first present, -1 when none came
    double peak_mb;  // the largest resident set it had, up to then
};

Run run_once(const std::string& probe, const std::string& program) {
    const long long start = now_ns();
    const ProbedProcess run = spawn_probed(probe, program, false);
    if (run.pid == 0) return {-1, 0};
    const pid_t pid = run.pid;
    const int lines = run.lines;
    char buffer[64] = {};
    const ssize_t n = read(lines, buffer, sizeof buffer - 1);
    close(lines);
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
