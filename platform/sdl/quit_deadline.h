// An end within a second of SIGINT or SIGTERM, whatever the display does: a stopped or frozen X
// server would otherwise hold the program inside the display's library, closing the window or
// drawing a frame, for as long as it stays stopped.
#pragma once

#include <string>

// How long the program may take to end on its own after SIGINT or SIGTERM.
inline constexpr int quit_deadline_ms = 900;

// From now on SIGINT and SIGTERM, besides what SDL's handlers do with them (a quit event, which
// ends the program as ESC does), start the deadline: if the program is still there when it
// passes, it writes `closing_text` to standard output and ends at once with status 0 (1 when the
// text cannot be written), leaving the window to the display. Call it after SDL_Init has
// installed its handlers; a signal SDL does not handle (ignored, or left to its default) is left
// as it is.
void quit_deadline_watch(std::string closing_text);

// The display has let the program go (SDL is shut down): the program ends on its own from here,
// and SIGINT and SIGTERM get their default action again.
void quit_deadline_cancel();
