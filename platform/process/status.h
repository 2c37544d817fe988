// Room platform/process: the process's plumbing, beneath every other room: Status (how a failure
// is reported), the one write loop (write_all.h), the standard streams, standard output's own stream
// that never waits long (standard_output_stream.h) and the one place messages are printed
// (standard_streams.h), outside text made safe to quote (message_text.h), base64, the program's
// name and version (krivon_version.h), and becoming the viewer program (viewer_program.h). It uses
// the system and the C++ library only.
//
// How the program reports whether something could be done: one value, returned, that says why not.
// Every function of the platform layer and of src/ that can fail returns a Status, or a result
// that holds one (ScreenshotResult, ViewArgument), and prints nothing; its caller decides where
// the reason goes and prints it, through message_line (standard_streams.h), in one place each:
// display_chooser.cpp for a back end that does not open, command_line.cpp for the command line,
// view_files.cpp for --save and --table, the back ends for a save, standard_output_finish for
// standard output. Two kinds of function keep a plainer answer: those a signal handler may
// call (write_all.h returns an errno value, since a Status allocates), and the old graphics
// interface's (graphics.h: initgraph sets graphresult(); display_open says only whether a display
// opened, the reason being printed by whoever tried).
#pragma once

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

struct Status {
    std::string reason;    // empty when it worked; else why not, in words (the system's own where it gave one)
    int error_number = 0;  // the system's errno behind the reason; 0 for a reason of the program's own

    bool ok() const { return reason.empty(); }

    // A failure the system reported with `error_number` (an errno value), in the system's words,
    // after "`about`: " when `about` is given.
    static Status from_errno(int error_number, std::string_view about = {}) {
        std::string reason(about);
        if (!reason.empty()) reason += ": ";
        return {reason + std::strerror(error_number), error_number};
    }
    // A failure of the program's own, with no errno behind it; an empty `reason` still fails, as
    // "failed, with no reason given".
    static Status failure(std::string reason) {
        if (reason.empty()) reason = "failed, with no reason given";
        return {std::move(reason), 0};
    }
};
