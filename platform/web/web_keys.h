// Room platform/web: display.h and the console for the browser's canvas (Emscripten), and the
// page's start (web_main.cpp), which, as src/program/main.cpp does for the desktop, may use the
// program's rooms. The rest uses present/, console/ key codes, the surface and process/.
//
// Turns the page's keydown events into the console's key codes (see console.h), as the desktop
// does: characters as typed, keys without one as 0 and their PC scan code.
#pragma once

struct WebKeyCodes {
    int codes[2] = {0, 0};
    int count = 0;  // 0: the event delivers no key code (a modifier alone)
};

// `key` is KeyboardEvent.key ("a", "+", "ArrowLeft", "Escape", ...). Keys that stay the browser's
// give no code: any key with Ctrl, Alt or Meta held, Tab, F1 to F12, and a modifier alone. The page
// cancels the browser's default for exactly the keys that give codes (its keydown listener asks
// this function, through web_key_is_programs).
WebKeyCodes translate_web_key(const char* key, bool ctrl, bool alt, bool meta);
