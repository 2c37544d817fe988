// The page's entry point. The program's main returns after the browser has resumed it from a key
// wait many times over; ending the runtime explicitly lets the page see its exit status
// (Module.onExit) and flushes standard output.
#include <emscripten.h>

#include <cstdio>

#include "viewer.h"

int main() {
    const int status = krivon_main();
    std::fflush(stdout);
    emscripten_force_exit(status);
    return status;
}
