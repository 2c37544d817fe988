#include "console.h"

#include <cstdio>
#include <unistd.h>

#include "display.h"
#include "graphics.h"

int getch() { return display_read_key(surface_pixels()); }

void clrscr() {
    if (!isatty(STDOUT_FILENO)) return;
    std::fputs("\x1b[H\x1b[2J", stdout);
    std::fflush(stdout);
}
