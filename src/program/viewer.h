// The whole run: graphics start-up, the frame loop until ESC, shut-down.
#pragma once

#include "view_argument.h"

// Starts at `start`, to which Home comes back. Returns the exit status: 1 when the graphics could
// not be started ("gr. error"), 0 after ESC.
int krivon_main(XRange start = initial_view);
