// The desktop program's start: the answers and the files it writes without any screen (--help,
// --version, --save, --table) are made here, by a program that loads no display library; the
// viewer itself is the program krivon-viewer (viewer_main.cpp), which this one becomes.
#include <cstdio>

#include "command_line.h"
#include "message_text.h"
#include "standard_streams.h"
#include "view_files.h"
#include "viewer_program.h"

int main(int argc, char** argv) {
    if (runs_without_a_screen(argc, argv)) {
        standard_streams_open();
        const CommandLine command_line = read_command_line(argc, argv);
        if (const std::optional<int> status = finish_without_a_screen(command_line)) return *status;
    }
    // The viewer's streams are its own to check: they are handed on as they came.
    const Status started = exec_viewer_program(argv);
    standard_streams_open();
    message_line("krivon: the viewer could not be started: " + printable(started.reason));
    std::printf("gr. error\n");
    return standard_output_finish(1);
}
