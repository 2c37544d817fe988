// The page's entry point. The program's main returns after the browser has resumed it from a key
// wait many times over; it then tells the page its exit status (Module.krivonEnded) and returns
// without ending the runtime, which in a page would only raise an error: the page drops this
// instance and starts a fresh one to run the program again.
#include <emscripten.h>

#include <cstdio>

#include "viewer.h"

// clang-format off
EM_JS(void, web_program_ended, (int status), {
    if (Module.krivonEnded) Module.krivonEnded(status);
});
// clang-format on

int main() {
    const int status = krivon_main();
    std::fflush(stdout);
    web_program_ended(status);
    return status;
}
