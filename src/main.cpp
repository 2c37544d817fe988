/*
 * Opens the standard streams before read_command_line, which may print, and enters the viewer only
 * when asked to.
 */
#include "command_line.h"
#include "standard_streams.h"
#include "viewer.h"

int main(int argc, char** argv) {
    standard_streams_open();
    const CommandLine command_line = read_command_line(argc, argv);
    if (!command_line.run_viewer) return standard_output_finish(command_line.status);
    return standard_output_finish(krivon_main());
}
