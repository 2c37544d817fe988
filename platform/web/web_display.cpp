// The browser back end of display.h: the surface drawn into the page's <canvas id="krivon">; keys
// from the page's keydown events, its touch buttons, and the wheel and sideways swipes over the
// picture. The program's loop waits in getch as it does on the desktop; Asyncify suspends it there
// and gives the page back to the browser until a key arrives.
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "display.h"
#include "krivon_version.h"
#include "graphics.h"
#include "palette.h"
#include "picture_pixels.h"
#include "web_keys.h"

// clang-format off
// The canvas's ImageData lies over `rgba`, the program's own memory, where display_present expands
// each frame: the page only hands it to the canvas.
EM_JS(int, web_open_canvas, (uint8_t* rgba, int width, int height), {
    const canvas = document.getElementById("krivon");
    const context = canvas && canvas.getContext && canvas.getContext("2d");
    if (!context || canvas.width !== width || canvas.height !== height) return 0;
    const k = Module.krivon = { canvas, context, rgba, image: null, keys: [], waiting: null, framesShown: 0,
                                listeners: [] };
    const listen = (target, type, handler, options) => {
        if (!target) return;
        target.addEventListener(type, handler, options);
        k.listeners.push({ target, type, handler, options });
    };
    // Keys reach the program by name, always without Ctrl, Alt or Meta: keys with them stay the
    // browser's.
    const deliver = (key, fromWheel) => {
        k.keys.push({ key, fromWheel });
        if (k.waiting) {
            const wake = k.waiting;
            k.waiting = null;
            wake();
        }
    };
    const picture = document.getElementById("picture") || canvas;

    // Print Screen and the save button download the frame on the canvas, in the palette's colours,
    // as krivon-YYYYMMDD-HHMMSS.png; the program never sees them, as on the desktop.
    k.save = () => {
        const two = (n) => String(n).padStart(2, "0");
        const d = new Date();
        const name = "krivon-" + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + "-" +
                     two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds()) + ".png";
        canvas.toBlob(async (blob) => {
            if (!blob) return;
            blob = await k.withTexts(blob, [["Title", k.title], ["Description", k.readout || ""],
                                            ["Software", k.software], ["Creation Time", d.toUTCString()]]);
            const link = document.createElement("a");
            link.href = URL.createObjectURL(blob);
            link.download = name;
            link.click();
            setTimeout(() => URL.revokeObjectURL(link.href), 10000);
        }, "image/png");
    };
    // The browser's PNG with tEXt chunks put in after its header, as the desktop's screenshots have
    // them: what the picture is, its view, the program and when it was taken.
    const crcTable = new Uint32Array(256).map((_, n) => {
        let c = n;
        for (let i = 0; i < 8; ++i) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        return c >>> 0;
    });
    const crc32 = (bytes) => {
        let c = 0xffffffff;
        for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
        return (c ^ 0xffffffff) >>> 0;
    };
    const textChunk = (key, text) => {
        // Latin-1, as tEXt is: the readout and the names are ASCII.
        const data = Uint8Array.from(key + String.fromCharCode(0) + text, (ch) => ch.charCodeAt(0) & 0xff);
        const chunk = new Uint8Array(12 + data.length);
        const view = new DataView(chunk.buffer);
        view.setUint32(0, data.length);
        chunk.set([0x74, 0x45, 0x58, 0x74], 4);  // "tEXt"
        chunk.set(data, 8);
        view.setUint32(8 + data.length, crc32(chunk.subarray(4, 8 + data.length)));
        return chunk;
    };
    k.withTexts = async (blob, texts) => {
        const png = new Uint8Array(await blob.arrayBuffer());
        const afterHeader = 8 + 25;  // the signature, then IHDR: length, type, 13 bytes, CRC
        const chunks = texts.map(([key, text]) => textChunk(key, text));
        return new Blob([png.subarray(0, afterHeader), ...chunks, png.subarray(afterHeader)], { type: "image/png" });
    };
    listen(document.getElementById("save"), "click", k.save);
    // The touch screen's buttons deliver the codes of their keys.
    for (const button of document.querySelectorAll("#touch button[data-key]")) {
        listen(button, "click", () => deliver(button.dataset.key, false));
    }

    // The page cancels the browser's default for exactly the keys the program has codes for
    // (translate_web_key decides); every other key stays the browser's. Enter and Space on one of
    // the page's buttons press the button.
    const page_claims_key = (event) => {
        if (event.target instanceof HTMLButtonElement && (event.key === "Enter" || event.key === " ")) return false;
        const stack = stackSave();
        const name = stackAlloc(64);
        stringToUTF8(event.key, name, 64);
        const claimed = _web_key_is_programs(name, event.ctrlKey, event.altKey, event.metaKey);
        stackRestore(stack);
        return claimed !== 0;
    };
    listen(document, "keydown", (event) => {
        if (event.key === "PrintScreen") {
            event.preventDefault();
            k.save();
            return;
        }
        // Alt+Enter toggles full screen, as on the desktop; in full screen Esc only leaves it
        // (browsers differ on whether they pass that Esc on, so the page decides).
        if (event.altKey && !event.ctrlKey && !event.metaKey && event.key === "Enter") {
            event.preventDefault();
            if (document.fullscreenElement) {
                document.exitFullscreen();
            } else if (picture.requestFullscreen) {
                picture.requestFullscreen().catch(() => {});
            }
            return;
        }
        if (event.key === "Escape" && document.fullscreenElement) {
            event.preventDefault();
            document.exitFullscreen();
            return;
        }
        if (!page_claims_key(event)) return;
        event.preventDefault();
        deliver(event.key, false);
    });

    // The wheel over the picture zooms: away from the user is +, towards the user -. A notch is
    // about wheel_notch pixels of deltaY (or one line, or one page); a trackpad's smaller deltas add
    // up to one. A notch that comes while an earlier one still waits to be drawn is dropped.
    const wheel_notch = 100;
    let wheel_sum = 0;
    listen(picture, "wheel", (event) => {
        event.preventDefault();
        const pixels = event.deltaMode === 0 ? event.deltaY : Math.sign(event.deltaY) * wheel_notch;
        wheel_sum += pixels;
        if (Math.abs(wheel_sum) < wheel_notch) return;
        const away = wheel_sum < 0;
        wheel_sum = 0;
        if (k.wheelWaiting) return;
        k.wheelWaiting = true;
        deliver(away ? "+" : "-", true);
    }, { passive: false });

    // A finger dragged sideways over the picture (one finger, mostly sideways, at least
    // swipe_distance CSS pixels) pans one step: moving left shows what lies to the right.
    const swipe_distance = 40;
    let swipe = null, fingers = 0;
    listen(picture, "pointerdown", (event) => {
        if (event.pointerType === "mouse") return;
        fingers++;
        swipe = fingers === 1 ? { id: event.pointerId, x: event.clientX, y: event.clientY } : null;
    });
    listen(picture, "pointerup", (event) => {
        if (event.pointerType === "mouse") return;
        fingers = Math.max(0, fingers - 1);
        if (!swipe || event.pointerId !== swipe.id) return;
        const dx = event.clientX - swipe.x, dy = event.clientY - swipe.y;
        swipe = null;
        if (Math.abs(dx) >= swipe_distance && Math.abs(dx) > 2 * Math.abs(dy)) {
            deliver(dx < 0 ? "ArrowRight" : "ArrowLeft", false);
        }
    });
    listen(picture, "pointercancel", (event) => {
        if (event.pointerType === "mouse") return;
        fingers = Math.max(0, fingers - 1);
        swipe = null;
    });

    canvas.hidden = false;
    const bar = document.getElementById("bar");
    if (bar) bar.hidden = false;
    // Inside another page's frame the focus is taken only by the user's click.
    if (window.self === window.top && canvas.focus) canvas.focus();
    return 1;
});

// What a saved picture says made it: the program's title and "krivon <version>".
EM_JS(void, web_name_program, (const char* title, const char* software), {
    Module.krivon.title = UTF8ToString(title);
    Module.krivon.software = UTF8ToString(software);
});

EM_JS(void, web_present, (), {
    const k = Module.krivon;
    // Made anew only if the memory was replaced (it does not grow as built, but a view of old memory
    // would show nothing).
    if (!k.image || k.image.data.buffer !== HEAPU8.buffer) {
        const { width, height } = k.canvas;
        k.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, k.rgba, width * height * 4), width, height);
    }
    k.context.putImageData(k.image, 0, 0);
    k.framesShown++;
    window.krivonFramesShown = k.framesShown;
    if (k.wheelRead) k.wheelWaiting = k.wheelRead = false;  // the wheel's command is on the screen
});

// The view in words: the line under the picture, the picture's name for screen readers, and the
// address (#x=A:B, replaced rather than pushed, so that Back leaves the page instead of stepping
// through zooms). The line is announced once the frames stop coming: it is busy while they come.
EM_JS(void, web_show_view, (const char* text), {
    const k = Module.krivon;
    const readout = k.readout = UTF8ToString(text);
    const line = document.getElementById("readout");
    if (line) {
        line.setAttribute("aria-busy", "true");
        line.textContent = readout;
        line.hidden = false;
        clearTimeout(k.readoutSettles);
        k.readoutSettles = setTimeout(() => line.setAttribute("aria-busy", "false"), 500);
    }
    // Why the address's view was refused is said with the first frame, and goes with the next.
    const notice = document.getElementById("notice");
    if (notice && k.framesShown > 0) notice.hidden = true;
    k.canvas.setAttribute("aria-label", "Graph of f(x) = sin(x) * x^2 / 4, " + readout);
    const ends = /^x ([^ ]+) to ([^,]+),/.exec(readout);
    // The browser throttles a page that replaces its address hundreds of times in a few seconds
    // (a held key): at most one replacement each quarter of a second, the last view always.
    if (!ends) return;
    k.address = "#x=" + ends[1] + ":" + ends[2];
    const replace = () => {
        k.addressTimer = null;
        k.addressAt = performance.now();
        if (location.hash !== k.address) history.replaceState(null, "", k.address);
    };
    const wait = (k.addressAt || -1e9) + 250 - performance.now();
    if (wait <= 0) replace();
    else if (!k.addressTimer) k.addressTimer = setTimeout(replace, wait);
});

// Waits for the next key the page delivers without blocking the page; writes its key name.
EM_ASYNC_JS(void, web_next_key, (char* name, int size), {
    const k = Module.krivon;
    if (k.keys.length === 0) await new Promise((resolve) => { k.waiting = resolve; });
    const event = k.keys.shift();
    if (event.fromWheel) k.wheelRead = true;
    stringToUTF8(event.key, name, size);
});

EM_JS(void, web_close_canvas, (), {
    const k = Module.krivon;
    if (!k) return;
    // No key, click or touch is the program's any more, and no key waits for it.
    for (const l of k.listeners) l.target.removeEventListener(l.type, l.handler, l.options);
    k.listeners = [];
    k.keys = [];
    const bar = document.getElementById("bar");
    if (bar) bar.hidden = true;
    k.canvas.hidden = true;
});
// clang-format on

namespace {

struct Pending {
    int codes[2] = {0, 0};
    int count = 0, next = 0;
};

Pending pending;

// The canvas's pixels: ImageData is R, G, B, A in memory, so a little-endian word reads 0xAABBGGRR.
constexpr PixelPalette canvas_palette = [] {
    PixelPalette p{};
    for (size_t i = 0; i < vga_palette.size(); ++i) {
        p.colour[i] = 0xFF000000u | uint32_t{vga_palette[i].b} << 16 | uint32_t{vga_palette[i].g} << 8 | vga_palette[i].r;
    }
    return p;
}();

alignas(16) uint32_t canvas_pixels[SURFACE_WIDTH * SURFACE_HEIGHT];

}  // namespace

// Whether the page's keydown listener is to cancel the browser's default for this key and deliver
// it: the program has codes for it.
extern "C" EMSCRIPTEN_KEEPALIVE int web_key_is_programs(const char* key, bool ctrl, bool alt, bool meta) {
    return translate_web_key(key, ctrl, alt, meta).count > 0 ? 1 : 0;
}

bool display_open() {
    if (web_open_canvas(reinterpret_cast<uint8_t*>(canvas_pixels), SURFACE_WIDTH, SURFACE_HEIGHT) == 0) return false;
    web_name_program(krivon_title, ("krivon " + std::string(krivon_version)).c_str());
    return true;
}

void display_close() { web_close_canvas(); }

void display_show_view(const char* readout) { web_show_view(readout); }

void display_present(const uint8_t* pixels) {
    expand_indices(pixels, SURFACE_WIDTH * SURFACE_HEIGHT, canvas_palette, canvas_pixels);
    web_present();
}

int display_wait_key() {
    if (pending.next < pending.count) return pending.codes[pending.next++];
    for (;;) {
        char key[64];
        web_next_key(key, sizeof key);
        const WebKeyCodes t = translate_web_key(key, false, false, false);
        if (t.count == 0) continue;
        pending = {{t.codes[0], t.codes[1]}, t.count, 1};
        return t.codes[0];
    }
}
