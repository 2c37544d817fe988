#include "console.h"

#include "display.h"
#include "graphics.h"

namespace {

// True between the 0 of a key without a character and its scan code.
bool scan_code_next = false;

}  // namespace

int getch() {
    // The scan code after a 0 answers the frame already shown.
    if (!scan_code_next) display_present(surface_pixels());
    const int c = display_wait_key();
    scan_code_next = !scan_code_next && c == 0;
    return c;
}
