// The command line: krivon takes no arguments but --help and --version.
#pragma once

// What the arguments ask for: the viewer, or an answer printed without opening any window.
struct CommandLine {
    bool run_viewer = true;
    int status = 0;  // the exit status when the viewer is not run
};

// Reads the arguments. --help or -h prints the usage on standard output (status 0), --version or
// -V "krivon <version>" (status 0); any other argument prints "krivon: unexpected argument 'X'"
// (control characters escaped) and the usage line on standard error (status 2).
CommandLine read_command_line(int argc, const char* const* argv);
