#include "x11_errors.h"

#include <X11/Xlib.h>

namespace {

XErrorHandler handler_before = nullptr;

int on_x_error(Display* display, XErrorEvent* error) {
    // Requests race with windows going away, which X reports later, asynchronously: nothing the
    // program still shows depends on a window that is gone.
    if (error->error_code == BadWindow || error->error_code == BadDrawable || error->error_code == BadPixmap) return 0;
    return handler_before ? handler_before(display, error) : 0;
}

}  // namespace

void x11_outlive_stale_windows() {
    const XErrorHandler previous = XSetErrorHandler(on_x_error);
    if (previous != on_x_error) handler_before = previous;
}
