// The browser back end of display.h: the surface drawn into the page's <canvas id="krivon">, placed
// and sized by place_picture (at a fractional scale shown sharp through <canvas id="sharp"> over
// it); keys from the page's keydown events, its buttons, the wheel and drags over the picture. The
// program's loop waits in getch as it does on the desktop; Asyncify suspends it there
// and gives the page back to the browser until a key arrives.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "display.h"
#include "krivon_version.h"
#include "graphics.h"
#include "palette.h"
#include "picture_pixels.h"
#include "around_picture.h"
#include "picture_place.h"
#include "report_picture.h"
#include "screen_layout.h"
#include "pointer_pan.h"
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
    const deliver = (key) => {
        k.keys.push(key);
        if (k.waiting) {
            const wake = k.waiting;
            k.waiting = null;
            wake();
        }
    };
    const picture = document.getElementById("picture") || canvas;

    // Print Screen and the save button download the frame on the canvas, in the palette's colours,
    // as krivon-YYYYMMDD-HHMMSS.png; the program never sees them, as on the desktop.
    k.download = (source, suffix) => {
        const two = (n) => String(n).padStart(2, "0");
        const d = new Date();
        const name = "krivon-" + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + "-" +
                     two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds()) + suffix + ".png";
        source.toBlob(async (blob) => {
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
    k.save = () => k.download(canvas, "");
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
    // The "Save with rulers" button: the picture for a report, the frame at twice its size with its
    // rulers and readout around it (report_picture), as krivon-YYYYMMDD-HHMMSS-rulers.png.
    k.saveReport = () => {
        const report = _web_report_picture() >> 2;
        const [w, h, pixels] = HEAP32.subarray(report, report + 3);
        const c = document.createElement("canvas");
        c.width = w;
        c.height = h;
        const g = c.getContext("2d");
        const image = g.createImageData(w, h);
        const rgba = new Uint32Array(image.data.buffer);
        const colours = HEAPU32.subarray(_web_canvas_colours() >> 2, (_web_canvas_colours() >> 2) + 16);
        const indices = HEAPU8.subarray(pixels, pixels + w * h);
        for (let i = 0; i < indices.length; i++) rgba[i] = colours[indices[i] & 15];
        g.putImageData(image, 0, 0);
        k.download(c, "-rulers");
    };
    listen(document.getElementById("report"), "click", k.saveReport);

    // `c` and the "Copy link" button copy the page's address with its view (#x=A:B), also where
    // there is no address bar (the installed page); a phone offers its share sheet instead. The
    // status line says what became of it, the link itself when it could not be copied.
    k.link = () => location.origin + location.pathname + location.search + (k.address || "");
    k.say = (text) => {
        const notice = document.getElementById("notice");
        if (notice) notice.textContent = text;
    };
    k.copyLink = async () => {
        const url = k.link();
        try {
            if (navigator.share && matchMedia("(pointer: coarse)").matches &&
                (!navigator.canShare || navigator.canShare({ url }))) {
                await navigator.share({ title: document.title, url });
                return;
            }
            await navigator.clipboard.writeText(url);
            k.say("Link copied: " + url);
        } catch (error) {
            if (error && error.name === "AbortError") return;  // the share sheet closed
            k.say("The link could not be copied (" + ((error && error.message) || error) + "): " + url);
        }
    };
    listen(document.getElementById("copy"), "click", k.copyLink);
    // The page's buttons deliver the codes of their keys.
    for (const button of document.querySelectorAll("#keys button[data-key]")) {
        listen(button, "click", () => deliver(button.dataset.key));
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
        deliver(event.key);
    });

    // The pointer's commands reach the program in the queue the keys take, after the keys before
    // them, as PointerCommand::Kind numbers them. A drag's or a pinch's later positions take the
    // place of its last one still waiting: one frame in flight, the last position always drawn.
    const kinds = { zoom_in: 0, zoom_out: 1, drag: 2, show_interval: 3, pinch: 4 };
    const command = (c) => {
        const last = k.keys[k.keys.length - 1];
        const gesture = c.kind === kinds.drag || c.kind === kinds.pinch;
        if (gesture && !c.begins && last && typeof last === "object" && last.kind === c.kind) {
            Object.assign(last, { at: c.at, to: c.to, spread: c.spread });  // its start stays its own
            return;
        }
        deliver(Object.assign({ to: 0, spread: 1, begins: false }, c));
    };
    // Picture pixels (fractions at a fractional scale) under a point of the page.
    const column_at = (x) => {
        const r = canvas.getBoundingClientRect();
        return r.width > 0 ? (x - r.left) * canvas.width / r.width : 0;
    };
    const row_at = (y) => {
        const r = canvas.getBoundingClientRect();
        return r.height > 0 ? (y - r.top) * canvas.height / r.height : 0;
    };
    const on_picture = (event) => {
        const c = column_at(event.clientX), r = row_at(event.clientY);
        return c >= 0 && c < canvas.width && r >= 0 && r < canvas.height;
    };

    // The value under the pointer, in a line of its own beside the readout (not in its live
    // region: a screen reader would hear every move), and its marks on the rulers. Off the picture,
    // neither.
    const pointer_line = document.getElementById("pointer");
    k.pointer = { column: -1, row: -1 };
    k.point_at = (x, y) => {
        const inside = x !== null && column_at(x) >= 0 && column_at(x) < canvas.width && row_at(y) >= 0 && row_at(y) < canvas.height;
        const column = inside ? Math.floor(column_at(x)) : -1, row = inside ? Math.floor(row_at(y)) : -1;
        if (column === k.pointer.column && row === k.pointer.row) return;
        k.pointer = { column, row };
        if (pointer_line) pointer_line.textContent = inside ? UTF8ToString(_web_pointer_text(column)) : "";
        if (k.paintRulers) k.paintRulers(false);
    };
    // After each frame the value under a pointer that stays is the new frame's.
    k.pointer_again = () => {
        const { column } = k.pointer;
        if (column >= 0 && pointer_line) pointer_line.textContent = UTF8ToString(_web_pointer_text(column));
    };

    // The wheel over the picture zooms about the pointer: away from the user in, towards the user
    // out, by the keys' steps; sideways (a tilted wheel, a trackpad's sideways scroll) it pans as
    // the arrow keys do. A notch is about wheel_notch pixels of delta (or one line, or one page); a
    // trackpad's smaller deltas add up to one. Each notch is judged by its time, as on the desktop
    // (wheel_notch_steps): a flick is one step. Ctrl+wheel stays the browser's page zoom.
    const wheel_notch = 100;
    const wheel_sum = [0, 0];
    listen(picture, "wheel", (event) => {
        if (event.ctrlKey) return;
        event.preventDefault();
        const sideways = Math.abs(event.deltaX) > Math.abs(event.deltaY) ? 1 : 0;
        const delta = sideways ? event.deltaX : event.deltaY;
        wheel_sum[sideways] += event.deltaMode === 0 ? delta : Math.sign(delta) * wheel_notch;
        while (Math.abs(wheel_sum[sideways]) >= wheel_notch) {
            const sign = Math.sign(wheel_sum[sideways]);
            wheel_sum[sideways] -= sign * wheel_notch;
            if (!_web_wheel_notch_steps(sideways, event.timeStamp)) continue;
            if (sideways) deliver(sign > 0 ? "ArrowRight" : "ArrowLeft");
            else command({ kind: sign < 0 ? kinds.zoom_in : kinds.zoom_out,
                           at: Math.min(Math.max(column_at(event.clientX), 0), canvas.width) });
        }
    }, { passive: false });

    // Pointers on the picture. One (the mouse's primary button, a pen, a finger) drags the graph
    // with the hand: d picture pixels move the x range by d x krok_x. The right button, or Shift
    // with the primary one, marks an x interval on the x ruler and shows it when let go. Two
    // fingers pinch: the width divided by their spread, about their centre, which pans as they
    // move together. A finger that rests half a second shows the value under it.
    const touching = new Map();  // pointerId -> the point where it is
    let gesture = null;
    const rest_ms = 500, rest_slop = 8;  // CSS pixels a resting finger may wander
    const spread_of = () => {
        const [a, b] = [...touching.values()];
        return { centre: (a.x + b.x) / 2, distance: Math.hypot(a.x - b.x, a.y - b.y) };
    };
    const capture = (event) => {
        // A pointer that is no longer down (an event made by a script, or one the browser has let
        // go meanwhile) cannot be captured: the gesture goes on without it.
        try {
            picture.setPointerCapture(event.pointerId);
        } catch (error) {
            if (error.name !== "NotFoundError") throw error;
        }
    };
    const end_rest = () => {
        if (gesture && gesture.rest) clearTimeout(gesture.rest);
        if (gesture) gesture.rest = null;
    };
    listen(picture, "contextmenu", (event) => { if (on_picture(event)) event.preventDefault(); });
    listen(picture, "pointerdown", (event) => {
        if (!on_picture(event)) return;
        const mouse = event.pointerType === "mouse";
        if (mouse && event.button !== 0 && event.button !== 2) return;
        touching.set(event.pointerId, { x: event.clientX, y: event.clientY });
        end_rest();
        if (touching.size === 2 && !mouse) {
            const { centre, distance } = spread_of();
            gesture = { kind: "pinch", from: column_at(centre), distance, started: false };
            capture(event);
            return;
        }
        if (touching.size !== 1) return;
        const interval = mouse && (event.button === 2 || event.shiftKey);
        gesture = { kind: interval ? "interval" : "drag", id: event.pointerId, x: event.clientX, y: event.clientY,
                    from: column_at(event.clientX), started: false, rest: null };
        if (event.pointerType === "touch") {
            gesture.rest = setTimeout(() => { gesture.rest = null; k.point_at(gesture.x, gesture.y); }, rest_ms);
        }
        if (mouse) {
            event.preventDefault();  // no text selection; the canvas still takes the focus
            canvas.focus();
        }
        capture(event);
    });
    listen(picture, "pointermove", (event) => {
        if (event.pointerType === "mouse" && !touching.size) {
            k.point_at(event.clientX, event.clientY);
            return;
        }
        if (!touching.has(event.pointerId) || !gesture) return;
        touching.set(event.pointerId, { x: event.clientX, y: event.clientY });
        if (gesture.kind === "pinch") {
            if (touching.size < 2) return;
            const { centre, distance } = spread_of();
            if (!(gesture.distance > 0) || !(distance > 0)) return;
            command({ kind: kinds.pinch, at: column_at(centre), to: gesture.from, spread: distance / gesture.distance,
                      begins: !gesture.started });
            gesture.started = true;
            return;
        }
        if (event.pointerId !== gesture.id) return;
        if (gesture.rest && Math.hypot(event.clientX - gesture.x, event.clientY - gesture.y) > rest_slop) end_rest();
        if (event.pointerType === "mouse") k.point_at(event.clientX, event.clientY);
        if (gesture.kind === "interval") {
            gesture.to = column_at(event.clientX);
            k.marked = [gesture.from, gesture.to];
            if (k.paintRulers) k.paintRulers(false);
            return;
        }
        const r = canvas.getBoundingClientRect();
        const dragged = (event.clientX - gesture.x) * canvas.width / r.width;
        if (!gesture.started && dragged === 0) return;
        command({ kind: kinds.drag, at: dragged, begins: !gesture.started });
        gesture.started = true;
    });
    const let_go = (event, cancelled) => {
        if (!touching.delete(event.pointerId)) return;
        if (!gesture) return;
        end_rest();
        if (event.pointerType === "touch" && !touching.size) k.point_at(null, null);
        if (gesture.kind === "interval" && event.pointerId === gesture.id) {
            k.marked = null;
            if (k.paintRulers) k.paintRulers(false);
            if (!cancelled && gesture.to !== undefined) command({ kind: kinds.show_interval, at: gesture.from, to: gesture.to });
        }
        // The fingers left of a pinch start nothing until all are lifted.
        if (!touching.size) gesture = null;
    };
    listen(picture, "pointerup", (event) => let_go(event, false));
    listen(picture, "pointercancel", (event) => let_go(event, true));
    listen(picture, "pointerleave", (event) => { if (event.pointerType === "mouse" && !touching.size) k.point_at(null, null); });

    // The picture as large as the page leaves it, by place_picture: at a whole scale the canvas
    // itself, crisp, on whole device pixels; at a fractional one the sharp canvas over it, its
    // pixels scaled by the program as the window scales them (scale_picture), in its own memory.
    const sharp = document.getElementById("sharp");
    k.place = null;
    k.sharpImage = null;
    k.sharpen = () => {
        const p = k.place;
        if (!p || p.whole || !sharp || !p.pixels) return;
        const image = k.sharpImage;
        if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== p.pixels ||
            image.width !== p.w || image.height !== p.h) {
            k.sharpImage = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, p.pixels, p.w * p.h * 4), p.w, p.h);
        }
        sharp.getContext("2d").putImageData(k.sharpImage, 0, 0);
    };
    // The picture and its rulers as large as the page leaves them, by place_screen (the page's lines
    // are its own, under it): the rulers on a canvas of the space's device pixels behind the
    // picture, their text at the picture's scale, as the window draws them.
    // The resize observer's first call places them, after the browser's own layout of the page and
    // before its first paint: the page forces no layout of its own while it starts. A resize of
    // the window and the observer tell of the same change; it is made once.
    const rulers = document.getElementById("rulers");
    k.fitted = null;
    k.fit = () => {
        const box = picture.getBoundingClientRect();
        const ratio = window.devicePixelRatio || 1;
        const fitted = [box.left, box.top, box.width, box.height, ratio, canvas.hidden].join();
        if (fitted === k.fitted) return;
        // The canvas takes the focus once the page is laid out, where that costs no layout of its
        // own; inside another page's frame only the user's click gives it.
        if (k.fitted === null && window.self === window.top && canvas.focus && !canvas.hidden) canvas.focus();
        k.fitted = fitted;
        const stack = stackSave();
        const out = stackAlloc(40);
        _web_place_screen(box.width, box.height, ratio, out);
        const [x, y, w, h, whole, , space_w, space_h, with_rulers, pixels] = HEAP32.subarray(out >> 2, (out >> 2) + 10);
        stackRestore(stack);
        k.place = { w, h, whole, pixels };
        // Whole device pixels of the screen, wherever the picture's box begins.
        const origin_x = Math.round(box.left * ratio) / ratio - box.left;
        const origin_y = Math.round(box.top * ratio) / ratio - box.top;
        for (const c of sharp ? [canvas, sharp] : [canvas]) {
            c.style.left = origin_x + x / ratio + "px";
            c.style.top = origin_y + y / ratio + "px";
            c.style.width = w / ratio + "px";
            c.style.height = h / ratio + "px";
        }
        if (rulers) {
            rulers.hidden = !with_rulers || canvas.hidden;
            if (rulers.width !== space_w || rulers.height !== space_h) {
                rulers.width = space_w;
                rulers.height = space_h;
            }
            rulers.style.left = origin_x + "px";
            rulers.style.top = origin_y + "px";
            rulers.style.width = space_w / ratio + "px";
            rulers.style.height = space_h / ratio + "px";
            k.paintRulers(true);
        }
        if (sharp) {
            sharp.hidden = whole !== 0 || canvas.hidden;
            if (!whole) {
                if (sharp.width !== w || sharp.height !== h) {
                    sharp.width = w;
                    sharp.height = h;
                }
                if (_web_sharpen()) k.sharpen();
            }
        }
    };
    // Paints the rulers' tick strips and the pointer's marks on them, and with `all` their labels
    // too: what paint_around fills, in the palette's colours.
    const palette = Array.from({ length: 16 }, (_, i) => "#" + HEAPU32[(_web_palette_colours() >> 2) + i].toString(16).padStart(6, "0"));
    k.paintRulers = (all) => {
        if (!rulers || rulers.hidden) return;
        const [from, to] = k.marked || [-1, -1];
        const fills = _web_paint_rulers(all ? 1 : 0, k.pointer.column, k.pointer.row, Math.floor(from), Math.floor(to));
        const count = HEAP32[fills >> 2], at = (fills >> 2) + 1;
        const g = rulers.getContext("2d");
        for (let i = 0; i < count; i++) {
            const f = HEAP32.subarray(at + 5 * i, at + 5 * i + 5);
            g.fillStyle = palette[f[4] & 15];
            g.fillRect(f[0], f[1], f[2], f[3]);
        }
    };
    k.resized = new ResizeObserver(k.fit);
    k.resized.observe(picture);
    listen(window, "resize", k.fit);  // also when the device pixel ratio changes (the browser's zoom)
    // A window moved to a screen of another density changes the device pixel ratio without a resize.
    const refit_on_density_change = () => {
        const density = matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)");
        listen(density, "change", () => { k.fit(); refit_on_density_change(); }, { once: true });
    };
    refit_on_density_change();

    canvas.hidden = false;
    const bar = document.getElementById("bar");
    if (bar) bar.hidden = false;
    return 1;
});

// What a saved picture says made it: the program's title and "krivon <version>".
EM_JS(void, web_name_program, (const char* title, const char* software), {
    Module.krivon.title = UTF8ToString(title);
    Module.krivon.software = UTF8ToString(software);
});

EM_JS(void, web_present, (), {
    const k = Module.krivon;
    // Made anew only if the memory was replaced: it grows for a larger sharp picture, and a view of
    // old memory would show nothing.
    if (!k.image || k.image.data.buffer !== HEAPU8.buffer) {
        const { width, height } = k.canvas;
        k.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, k.rgba, width * height * 4), width, height);
    }
    k.context.putImageData(k.image, 0, 0);
    k.sharpen();
    k.pointer_again();
    k.framesShown++;
    window.krivonFramesShown = k.framesShown;
});

// The view in words: the line under the picture, the picture's name for screen readers, and the
// address (#x=A:B from the view's own ends, replaced rather than pushed, so that Back leaves the
// page instead of stepping through zooms). The line is announced once the frames stop coming: it
// is busy while they come; the sentence on the curve follows it.
EM_JS(void, web_show_view, (const char* text), {
    const k = Module.krivon;
    // Why the address's view was refused is said with the first frame, and goes with the next.
    const notice = document.getElementById("notice");
    if (notice && k.framesShown > 0) notice.textContent = "";
    const readout = UTF8ToString(text);
    if (readout === k.readout) return;  // a key that redraws the same view: all of it says so already
    k.readout = readout;
    const line = document.getElementById("readout");
    const curve = document.getElementById("curve");
    if (line) {
        line.setAttribute("aria-busy", "true");
        line.textContent = readout;
        line.hidden = false;
        if (curve) {
            curve.textContent = "";
            curve.hidden = false;
        }
        clearTimeout(k.readoutSettles);
        // Once the frames stop: the line is said, and then the sentence on the curve, computed
        // only for the view that stays (it samples the whole curve once more).
        k.readoutSettles = setTimeout(() => {
            line.setAttribute("aria-busy", "false");
            if (curve) curve.textContent = UTF8ToString(_web_curve_description());
        }, 500);
    }
    k.canvas.setAttribute("aria-label", "Graph of f(x) = sin(x) * x^2 / 4, " + readout);
    // The browser throttles a page that replaces its address hundreds of times in a few seconds
    // (a held key): at most one replacement each quarter of a second, the last view always.
    k.address = "#x=" + UTF8ToString(_web_view_range());
    const replace = () => {
        k.addressTimer = null;
        k.addressAt = performance.now();
        if (location.hash !== k.address) history.replaceState(null, "", k.address);
    };
    const wait = (k.addressAt || -1e9) + 250 - performance.now();
    if (wait <= 0) replace();
    else if (!k.addressTimer) k.addressTimer = setTimeout(replace, wait);
});

// Waits for the next key or pointer command the page delivers without blocking the page. A key:
// writes its name and returns 0. A pointer's command: writes its kind, at, to, spread and begins
// into command[0..4] and returns 1.
EM_ASYNC_JS(int, web_next_input, (char* name, int size, double* command), {
    const k = Module.krivon;
    if (k.keys.length === 0) await new Promise((resolve) => { k.waiting = resolve; });
    const next = k.keys.shift();
    if (typeof next === "string") {
        stringToUTF8(next, name, size);
        return 0;
    }
    HEAPF64.set([next.kind, next.at, next.to, next.spread, next.begins ? 1 : 0], command >> 3);
    return 1;
});

// Why the last command changed nothing, beside the readout in the page's status line (announced)
// for `ms` milliseconds or until the view changes; nothing for "".
EM_JS(void, web_say_notice, (const char* text, int ms), {
    const k = Module.krivon;
    const notice = document.getElementById("notice");
    const said = UTF8ToString(text);
    if (!notice || !said) return;
    notice.textContent = said;
    clearTimeout(k.noticeEnds);
    k.noticeEnds = setTimeout(() => { if (notice.textContent === said) notice.textContent = ""; }, ms);
});

EM_JS(void, web_copy_link, (), { Module.krivon.copyLink(); });

// The frame's ticks have changed: the rulers are painted again, labels and all.
EM_JS(void, web_rulers_changed, (), { Module.krivon.paintRulers(true); });

EM_JS(void, web_close_canvas, (), {
    const k = Module.krivon;
    if (!k) return;
    // No key, click or touch is the program's any more, and no key waits for it.
    for (const l of k.listeners) l.target.removeEventListener(l.type, l.handler, l.options);
    k.listeners = [];
    k.keys = [];
    k.resized.disconnect();
    // The view's words leave with the picture, for screen readers too, until the next run shows
    // its own.
    clearTimeout(k.readoutSettles);
    for (const id of ["readout", "curve"]) {
        const words = document.getElementById(id);
        if (words) words.hidden = true;
    }
    for (const id of ["sharp", "rulers"]) {
        const c = document.getElementById(id);
        if (c) c.hidden = true;
    }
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

struct Flicks {
    WheelFlick up_and_down, sideways;
};

Flicks flicks;

FrameNotes notes_shown;          // of the frame on the screen
std::string readout_shown;       // its readout
const uint8_t* frame_shown = nullptr;  // its palette indices, valid until the next present

// The page's space in device pixels and where place_screen put the picture and rulers in it.
struct PageLayout {
    ScreenLayout layout;
    int w = 0, h = 0;
};
PageLayout page_layout;

// At a fractional scale, the picture on the sharp canvas: the frame shown, scaled to its size as
// the canvas's ImageData holds it.
struct SharpPicture {
    PicturePlace place{};  // its size and scale, at (0, 0)
    std::vector<uint32_t> pixels;
};
SharpPicture sharp_picture;

// The frame shown scaled onto the sharp picture; false where there is none (a whole scale, or no
// frame yet).
bool sharpen() {
    const PicturePlace& p = sharp_picture.place;
    if (!frame_shown || p.whole != 0 || p.w <= 0 || p.h <= 0) return false;
    scale_picture(frame_shown, canvas_palette, p, sharp_picture.pixels.data(), p.w * static_cast<int>(sizeof(uint32_t)));
    return true;
}

// The rectangles paint_around fills, for the page to draw: a count, then x, y, w, h, colour.
class RulerFills : public PaletteCanvas {
public:
    std::vector<int32_t> fills{0};
    void fill(int x, int y, int w, int h, uint8_t colour) override { fills.insert(fills.end(), {x, y, w, h, colour}); }
};
RulerFills ruler_fills;
PointerCommand pointer_waiting;  // the one the last pointer_command_key stands for

}  // namespace

// Whether the page's keydown listener is to cancel the browser's default for this key and deliver
// it: the program has codes for it.
extern "C" EMSCRIPTEN_KEEPALIVE int web_key_is_programs(const char* key, bool ctrl, bool alt, bool meta) {
    return translate_web_key(key, ctrl, alt, meta).count > 0 ? 1 : 0;
}

// Where the page's picture and rulers go in a box of css_w x css_h CSS pixels at a device pixel
// ratio, by place_screen_css without a band: the picture's x, y, w, h (device pixels),
// whole, enlarge, then the space's width and height in device pixels, whether the rulers have
// room, and at a fractional scale where the sharp picture's pixels are (else 0), into out[0..9].
// The layout is kept for web_paint_rulers, the place for the sharp picture.
extern "C" EMSCRIPTEN_KEEPALIVE void web_place_screen(double css_w, double css_h, double ratio, int* out) {
    const double r = std::isfinite(ratio) && ratio > 0 ? ratio : 1;
    page_layout.layout = place_screen_css(css_w, css_h, r, {false});
    page_layout.w = whole_pixels(css_w * r);
    page_layout.h = whole_pixels(css_h * r);
    const PicturePlace& p = page_layout.layout.picture;
    sharp_picture.place = {0, 0, p.w, p.h, p.whole, p.enlarge};
    const bool sharp = p.whole == 0 && p.w > 0 && p.h > 0;
    sharp_picture.pixels.resize(sharp ? size_t(p.w) * size_t(p.h) : 0);
    sharp_picture.pixels.shrink_to_fit();
    const auto pixels = sharp ? static_cast<int32_t>(reinterpret_cast<uintptr_t>(sharp_picture.pixels.data())) : 0;
    const int values[] = {p.x, p.y, p.w, p.h, p.whole, p.enlarge, page_layout.w, page_layout.h,
                          page_layout.layout.rulers ? 1 : 0, pixels};
    std::copy(std::begin(values), std::end(values), out);
}

// The frame shown scaled onto the sharp picture again, for a new place: 1 when there is one to put.
extern "C" EMSCRIPTEN_KEEPALIVE int web_sharpen() { return sharpen() ? 1 : 0; }

// The canvas's colours of the palette, as canvas_pixels holds them.
extern "C" EMSCRIPTEN_KEEPALIVE const uint32_t* web_canvas_colours() { return canvas_palette.colour; }

// The report picture of the frame on the screen, its rulers and readout: w, h and a pointer to its
// palette indices. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const int32_t* web_report_picture() {
    static ReportPicture report;
    static int32_t answer[3];
    AroundPicture around;
    around.rulers = notes_shown.rulers;
    around.readout = readout_shown;
    report = frame_shown ? report_picture(frame_shown, around, report_scale) : ReportPicture{};
    answer[0] = report.width;
    answer[1] = report.height;
    answer[2] = static_cast<int32_t>(reinterpret_cast<uintptr_t>(report.pixels.data()));
    return answer;
}

// The palette as 0xRRGGBB words, for the rulers' fills.
extern "C" EMSCRIPTEN_KEEPALIVE const uint32_t* web_palette_colours() {
    static uint32_t colours[16];
    for (size_t i = 0; i < vga_palette.size() && i < 16; ++i) {
        colours[i] = uint32_t{vga_palette[i].r} << 16 | uint32_t{vga_palette[i].g} << 8 | vga_palette[i].b;
    }
    return colours;
}

// What paint_around fills on the page's rulers canvas for the frame on the screen, the pointer at
// picture pixel (column, row) and an interval being marked (-1 for none): the tick strips with
// the marks, and with `labels` the labels too. Returns the count, then x, y, w, h, colour for
// each fill; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const int32_t* web_paint_rulers(int labels, int column, int row, int from, int to) {
    AroundPicture around;
    around.rulers = notes_shown.rulers;
    around.pointer_column = column;
    around.pointer_row = row;
    around.marked_from = from;
    around.marked_to = to;
    ruler_fills.fills.assign(1, 0);
    paint_around(page_layout.layout, page_layout.w, page_layout.h, around, around_marks | (labels ? around_labels : 0u),
                 ruler_fills);
    ruler_fills.fills[0] = static_cast<int32_t>((ruler_fills.fills.size() - 1) / 5);
    return ruler_fills.fills.data();
}

// "at x X, f(x) Y" for picture column `column` of the frame on the screen, "" where the program gives
// none. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_pointer_text(int column) {
    static std::string text;
    text = notes_shown.pointer_text ? notes_shown.pointer_text(column) : "";
    return text.c_str();
}

// Whether a notch of the wheel (sideways or up and down) at the event's time stamp, in
// milliseconds since the page loaded, makes a step.
extern "C" EMSCRIPTEN_KEEPALIVE int web_wheel_notch_steps(int sideways, double ms) {
    // The time stamp is a double of milliseconds; the rule counts whole ones on a clock that wraps.
    const double whole_ms = std::isfinite(ms) && ms > 0 ? std::fmod(std::floor(ms), 4294967296.0) : 0;
    return wheel_notch_steps(sideways ? flicks.sideways : flicks.up_and_down, static_cast<uint32_t>(whole_ms)) ? 1 : 0;
}

bool display_open() {
    flicks = {};
    if (web_open_canvas(reinterpret_cast<uint8_t*>(canvas_pixels), SURFACE_WIDTH, SURFACE_HEIGHT) == 0) return false;
    web_name_program(krivon_title, ("krivon " + std::string(krivon_version)).c_str());
    return true;
}

void display_close() { web_close_canvas(); }

void display_show_view(const char* readout) {
    readout_shown = readout;
    web_show_view(readout);
}

void display_show_notes(const FrameNotes& notes) {
    notes_shown = notes;
    web_rulers_changed();
    web_say_notice(notes.notice.c_str(), static_cast<int>(notice_ms));
}

PointerCommand display_take_pointer_command() {
    const PointerCommand c = pointer_waiting;
    pointer_waiting = {};
    return c;
}

// The page copies its own address with its view (#x=A:B), which opens the page at that view, in
// place of the desktop's command line.
void display_copy_text(const char*) { web_copy_link(); }

// The page keeps no help beside the canvas: its buttons say what the keys do.
void display_show_help(const std::vector<std::string>&) {}

void display_present(const uint8_t* pixels) {
    frame_shown = pixels;
    expand_indices(pixels, SURFACE_WIDTH * SURFACE_HEIGHT, canvas_palette, canvas_pixels);
    sharpen();
    web_present();
}

// Nothing is drawn ahead in the page: its one thread would be drawing when an event comes, and
// in WebAssembly a step of a frame takes about as long as a key's whole frame should.
void display_set_idle_work(bool (*)()) {}

int display_wait_key() {
    if (pending.next < pending.count) return pending.codes[pending.next++];
    for (;;) {
        char key[64];
        double command[5];
        if (web_next_input(key, sizeof key, command) == 1) {
            const double kind = command[0];  // as the page numbers PointerCommand::Kind
            pointer_waiting.kind = kind >= 0 && kind <= 4 ? static_cast<PointerCommand::Kind>(static_cast<int>(kind))
                                                          : PointerCommand::Kind::drag;
            pointer_waiting.at = command[1];
            pointer_waiting.to = command[2];
            pointer_waiting.spread = command[3];
            pointer_waiting.begins = command[4] != 0;
            return pointer_command_key;
        }
        const WebKeyCodes t = translate_web_key(key, false, false, false);
        if (t.count == 0) continue;
        pending = {{t.codes[0], t.codes[1]}, t.count, 1};
        return t.codes[0];
    }
}
