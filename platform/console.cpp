#include "console.h"

#include "display.h"
#include "graphics.h"

int getch() { return display_read_key(surface_pixels()); }
