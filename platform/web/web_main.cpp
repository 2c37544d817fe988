// The page's entry point. The program's main returns after the browser has resumed it from a key
// wait many times over; ending the runtime explicitly lets the page see its exit status
// (Module.onExit) and flushes standard output.
#include <emscripten.h>

#include <cstdio>
#include <vector>

#include "icon.h"
#include "palette.h"
#include "viewer.h"

// clang-format off
// Shows the icon (palette indices, size x size) as the page's favicon, in place of the empty one
// the page starts with so that the browser asks for no /favicon.ico.
EM_JS(void, web_set_favicon, (const uint8_t* pixels, int size, const uint8_t* rgb), {
    const link = document.getElementById("favicon");
    if (!link) return;
    const canvas = document.createElement("canvas");
    canvas.width = canvas.height = size;
    const context = canvas.getContext("2d");
    const image = context.createImageData(size, size);
    for (let i = 0; i < size * size; ++i) {
        const c = HEAPU8[pixels + i] & 15;
        image.data.set([HEAPU8[rgb + 3 * c], HEAPU8[rgb + 3 * c + 1], HEAPU8[rgb + 3 * c + 2], 255], 4 * i);
    }
    context.putImageData(image, 0, 0);
    link.href = canvas.toDataURL("image/png");
});
// clang-format on

int main() {
    constexpr int favicon_size = 32;
    const std::vector<uint8_t> icon = draw_icon(favicon_size);
    uint8_t rgb[3 * vga_palette.size()];
    for (size_t i = 0; i < vga_palette.size(); ++i) {
        rgb[3 * i] = vga_palette[i].r, rgb[3 * i + 1] = vga_palette[i].g, rgb[3 * i + 2] = vga_palette[i].b;
    }
    web_set_favicon(icon.data(), favicon_size, rgb);
    const int status = krivon_main();
    std::fflush(stdout);
    emscripten_force_exit(status);
    return status;
}
