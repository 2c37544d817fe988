// The viewer program, krivon-viewer: the program with the window and the terminal, which the
// desktop program krivon becomes for a run of the viewer.
#pragma once

#include "status.h"

// Replaces this process by krivon-viewer with the same arguments and environment: the one beside
// this program's own file (a build folder), else the one in KRIVON_VIEWER_FROM_BINDIR relative to
// it (the installed libexec folder). Returns only when neither could be started, with the reason.
Status exec_viewer_program(char* const argv[]);
