// Starting a program under test with the present probe (present_probe.cpp) preloaded: the start-up
// and the key-to-pixels benchmarks' one way to do it.
#pragma once

#include <sys/types.h>

#include <string>

// CLOCK_MONOTONIC in nanoseconds, the clock the probe's lines use.
long long now_ns();

struct ProbedProcess {
    pid_t pid = 0;  // 0 when it could not be started
    int lines = -1;  // the read end of the probe's lines
};

// Starts `program` with the probe preloaded and its standard output and error sent to /dev/null; the
// probe reports every window update when `every_present`, else only the first, and then ends it.
ProbedProcess spawn_probed(const std::string& probe, const std::string& program, bool every_present);
