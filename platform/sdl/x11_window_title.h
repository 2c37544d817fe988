// The window's title on X, where SDL alone leaves a title beyond ASCII unreadable.
#pragma once

#include <string>

struct SDL_Window;

// On an X11 window: _NET_WM_NAME (what window managers and task bars show) in UTF-8, and WM_NAME,
// which older tools read as Latin-1 (xdotool's search among them), the ASCII `ascii_title`.
// Elsewhere (Wayland) nothing: SDL's own title is UTF-8 there.
void x11_window_title(SDL_Window* window, const std::string& utf8_title, const std::string& ascii_title);
