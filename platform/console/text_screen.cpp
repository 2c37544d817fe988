#include <cstdio>
#include <unistd.h>

#include "console.h"

void clrscr() {
    if (!isatty(STDOUT_FILENO)) return;
    std::fputs("\x1b[H\x1b[2J", stdout);
    std::fflush(stdout);
}
