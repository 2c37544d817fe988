// A private headless Wayland compositor (sway, without XWayland) for the cases that need one:
// screenshots through grim, keys through wtype. sway refuses to run as root, so as root it runs
// as the unprivileged user 65534 with a runtime folder of its own; as any other user it runs as
// that user. Everything started here is ended by its id.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "desktop.h"

class SwayServer {
public:
    // Starts sway on one headless output of `width` x `height` pixels and waits for its socket.
    SwayServer(int width, int height);
    SwayServer(const SwayServer&) = delete;
    SwayServer& operator=(const SwayServer&) = delete;
    ~SwayServer();

    bool ok() const { return error_.empty(); }
    // Why there is no compositor.
    const std::string& error() const { return error_; }
    // What a client needs to reach it: XDG_RUNTIME_DIR and WAYLAND_DISPLAY (DISPLAY unset).
    std::vector<std::string> environment() const;

    // The whole output, through grim.
    bool screenshot(Screenshot& shot, std::string& error) const;
    // Polls screenshots until `matches` accepts one or `timeout_s` passes; `shot` holds the last.
    bool wait_for_screen(double timeout_s, Screenshot& shot, const std::function<bool(const Screenshot&)>& matches) const;
    // Types each key (an xkb keysym name: Left, plus, Escape) through wtype, one at a time.
    void keys(const std::vector<std::string>& names) const;

private:
    ToolResult tool(const std::vector<std::string>& argv) const;

    std::string dir_, runtime_, socket_, error_;
    Process sway_;
    // A virtual keyboard that is there before any window: the headless seat has no keyboard of its
    // own, so without it the first wtype's key would be down already when a window is given the new
    // keyboard (a key held at focus is no key press), and SDL 2.26 takes a focus from a keyboard
    // without a keymap badly (it crashes in the modifiers that follow).
    Process keyboard_;
};
