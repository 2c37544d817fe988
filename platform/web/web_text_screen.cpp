// The page's text screen: <pre id="text">, which standard output is written to.
#include <emscripten.h>

#include <cstdio>

#include "console.h"

// clang-format off
EM_JS(void, web_clear_text, (), {
    const text = document.getElementById('text');
    if (text) text.textContent = "";
});
// clang-format on

void clrscr() {
    std::fflush(stdout);
    web_clear_text();
}
