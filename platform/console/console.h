// Room platform/console: keys one at a time, the key codes every back end hands the program
// (key_codes.h), and the text screen. It uses the surface and display.h.
//
// The console: keys one at a time, and the text screen.
#pragma once

// Shows the surface, then waits for one key and returns its code, without echo; the second code of
// a two-code key is returned at once, without showing the surface again (it answers the frame
// shown with the first). The codes are key_codes.h's: ESC 27, Enter 13, Backspace 8, Tab 9,
// Ctrl+letter 1..26 (Ctrl-C 3 is an ordinary key), printable characters as typed with Shift and
// the layout ('+' 43 and '-' 45 also from the keypad). A key without a character arrives as 0 and
// then, at the next call, its PC scan code (left 75, right 77, up 72, down 80, Home 71, End 79,
// PgUp 73, PgDn 81, Insert 82, Delete 83, keypad 5 76, F1..F10 59..68, F11 133, 0 for a key the
// PC has not). F12 and Print Screen save a screenshot on the desktop and are the browser's on the
// page: they never arrive (in a terminal F12 saves). Closing the window, SIGINT and SIGTERM arrive
// as ESC, and in a terminal Ctrl-C too (there Ctrl-Z stops the program). Keys queue up in order.
int getch();

// Clears the terminal and homes the cursor when standard output is a terminal; otherwise writes
// nothing.
void clrscr();
