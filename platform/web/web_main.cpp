// The page's entry point. The program's main returns after the browser has resumed it from a key
// wait many times over; it then tells the page its exit status (Module.krivonEnded) and returns
// without ending the runtime, which in a page would only raise an error: the page drops this
// instance and starts a fresh one to run the program again.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "address_view.h"
#include "curve_description.h"
#include "view_argument.h"
#include "view_readout.h"
#include "viewer.h"

// clang-format off
EM_JS(void, web_program_ended, (int status), {
    if (Module.krivonEnded) Module.krivonEnded(status);
});

// The view the page's address asks for, as the address holds it (percent-encoded "A:B"), into
// `text`: 1 when it asks one that fits there, -1 for one too long, 0 when it asks none.
EM_JS(int, web_view_asked, (char* text, int size), {
    const view = Module.krivonView;
    if (typeof view !== "string") return 0;
    if (lengthBytesUTF8(view) >= size) return -1;
    stringToUTF8(view, text, size);
    return 1;
});

// One line above the picture, announced (the element is a status): why the address's view was not
// taken.
EM_JS(void, web_show_notice, (const char* text), {
    const notice = document.getElementById("notice");
    if (!notice) return;
    notice.textContent = UTF8ToString(text);
});
// clang-format on

namespace {

// The address's view, or the initial one with a line that says why the address's was refused.
XRange start_view() {
    char text[256];
    const int asked = web_view_asked(text, sizeof text);
    if (asked == 0) return initial_view;
    const ViewArgument view = asked > 0 ? read_address_view(text) : ViewArgument{initial_view, Status::failure("too long")};
    if (view.ok()) return view.range;
    web_show_notice(("The address asks for a view that cannot be shown (" + view.status.reason + "): starting at x -5 to 5.").c_str());
    return initial_view;
}

}  // namespace

// The view on the screen as the page's address holds it, "A:B" (its #x=A:B). Valid until the next
// call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_view_range() {
    static std::string text;
    text = view_range_text();
    return text.c_str();
}

// The sentence on the curve of the view on the screen, for screen readers. Valid until the next
// call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_curve_description() {
    static std::string text;
    text = view_curve_description();
    return text.c_str();
}

int main() {
    const int status = krivon_main(start_view());
    std::fflush(stdout);
    web_program_ended(status);
    return status;
}
