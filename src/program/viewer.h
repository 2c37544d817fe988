// Room src/program: the program's shell: the frame loop (this header) and the frames it draws ahead
// while it waits (next_frames.h), the table of commands, the command line, the readout of the
// view, --view's reader, the views written to files (--save, --table), the rulers' and the
// pointer's texts, the history of views, numbers as text. It uses
// src/frame, src/view, the console, the surface, display.h, present/ (the rulers' ticks), files/
// (the PNG writer) and process/. viewer_main.cpp, the viewer program's start, is the one file that
// may use every room (it chooses the back end and hands the window its icon).
//
// The whole run: graphics start-up, the frame loop until ESC, shut-down.
#pragma once

#include "view_argument.h"

// Starts at `start`, to which Home comes back. Returns the exit status: 1 when the graphics could
// not be started ("gr. error"), 0 after ESC.
int krivon_main(XRange start = initial_view);
