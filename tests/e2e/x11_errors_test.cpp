// The program's X error handler, against a real X server.
#include <gtest/gtest.h>

#include "desktop.h"
#include "x11_errors.h"

// After GoogleTest, whose names Xlib's macros (None, Status) would otherwise take.
#include <X11/Xlib.h>

namespace {

// An X error about a window that is gone (SDL sends its wake-ups to the window it has just
// destroyed, and hears the error while it shuts down) is outlived; any other error still reaches
// the handler that was there before.
int other_errors = 0;
int count_other_error(Display*, XErrorEvent*) {
    ++other_errors;
    return 0;
}

TEST(X11Errors, AWindowThatIsGoneIsOutlived) {
    XServer server(640, 480);
    ASSERT_TRUE(server.ok());
    Display* display = XOpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    const XErrorHandler before = XSetErrorHandler(count_other_error);
    x11_outlive_stale_windows();
    const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, gone);
    XEvent wake{};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = gone;
    wake.xclient.format = 8;
    XSendEvent(display, gone, False, NoEventMask, &wake);
    XMapWindow(display, gone);
    XSync(display, False);
    EXPECT_EQ(other_errors, 0) << "the errors about the window that is gone";
    XGetAtomName(display, 0x7FFFFFF);  // BadAtom: not about a window
    XSync(display, False);
    EXPECT_EQ(other_errors, 1);
    XSetErrorHandler(before);
    XCloseDisplay(display);
}

}  // namespace
