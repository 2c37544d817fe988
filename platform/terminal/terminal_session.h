// Room platform/terminal: the picture in the controlling terminal (sixel or kitty), its keys and
// replies, a back end of back_end.h. It uses present/, files/, console/ key codes, the surface and
// process/; never another back end.
//
// The controlling terminal, taken for the picture and always given back as it was: its modes,
// the main screen, the cursor, the keyboard protocol and the title. Signals that end the program
// give it back first; only async-signal-safe calls run in the handlers.
#pragma once

#include <string>

#include "status.h"

// Opens /dev/tty in raw mode (no echo, no line editing, no signals from keys: Ctrl-C and Ctrl-Z
// arrive as bytes). Without one, the reason ("no terminal: ...") and nothing changed. From here
// on the handlers of SIGINT, SIGTERM, SIGWINCH, SIGTSTP and SIGCONT only note the signal
// (terminal_take_signals), and SIGHUP and the crash signals give the terminal back and end the
// program by the same signal. A signal the program ignores (SIGPIPE) stays ignored, and at
// terminal_session_close every signal is handled as it was before.
Status terminal_session_open();

// The terminal's file descriptor, for its bytes both ways; -1 when closed.
int terminal_fd();

// Takes the screen: the alternate screen, the cursor hidden, the title saved, and the kitty
// keyboard protocol pushed when `kitty_keyboard` (kitty's images are removed at the end when
// `kitty_graphics`).
// `extra_take` sets modes of the back end's own (focus reporting, say) after the rest, and
// `extra_back` gives them back first, on every way out.
void terminal_session_take_screen(bool kitty_keyboard, bool kitty_graphics, const std::string& extra_take = "",
                                  const std::string& extra_back = "");

// Gives the terminal back as it was at terminal_session_open and closes it.
void terminal_session_close();

// Gives the terminal back and stops the program as Ctrl-Z does in a shell; when it is continued,
// takes the terminal again as before. The caller redraws.
void terminal_session_suspend();

// Puts the raw modes back after the program was stopped by a signal it cannot catch (SIGSTOP):
// the shell may have reset them meanwhile.
void terminal_session_retake_modes();

// The signals noted since the last call (a bit each), and a file descriptor that turns readable
// when one is noted, for poll.
enum TerminalSignal : unsigned { quit_signal = 1, resize_signal = 2, suspend_signal = 4, continued_signal = 8 };
unsigned terminal_take_signals();
// The signals noted since the last terminal_take_signals, left noted.
unsigned terminal_signals_noted();
// The last of SIGINT and SIGTERM noted since terminal_session_open; 0 for neither.
int terminal_quit_signal();
int terminal_signal_fd();

// Writes all of `bytes` to the terminal, waiting while it takes them in; the system's reason when
// it cannot (the terminal is gone).
Status terminal_write(const std::string& bytes);
