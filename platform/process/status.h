// Room platform/process: the process's plumbing, beneath every other room: Status (how a failure
// is reported), the one write loop (write_all.h), the standard streams and the one place messages
// are printed (standard_streams.h), outside text made safe to quote (message_text.h), base64, and
// the program's name and version (krivon_version.h). It uses the system and the C++ library only.
//
// How the platform layer reports whether something could be done: one value, returned, that says
// why not. Every function there that can fail returns a Status (or a result holding one) and
// prints nothing; the caller decides where the reason goes.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

struct Status {
    std::string reason;    // empty when it worked; else why not, in words (the system's own where it gave one)
    int error_number = 0;  // the system's errno behind the reason; 0 for a reason of the program's own

    bool ok() const { return reason.empty(); }

    // A failure the system reported with `error_number` (an errno value), in the system's words.
    static Status from_errno(int error_number) { return {std::strerror(error_number), error_number}; }
    // A failure of the program's own, with no errno behind it.
    static Status failure(std::string reason) { return {std::move(reason), 0}; }
};
