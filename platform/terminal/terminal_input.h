// What arrives from a terminal, byte by byte: the user's keys in every form terminals send them,
// and the terminal's replies to the program's queries, mixed in any order and split anywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class TerminalEventKind {
    key,                // `codes` holds the console's codes: one, or 0 and a scan code
    save_screenshot,    // F12: terminals send nothing for Print Screen
    save_report,        // Shift+F12, where the terminal reports it (xterm's modifyFunctionKeys, kitty)
    suspend,            // Ctrl-Z
    device_attributes,  // the reply to the primary device attributes query, `values` its numbers
    graphics_ok,        // a kitty graphics reply that says OK
    graphics_error,     // any other kitty graphics reply
    keyboard_flags,     // the reply to the kitty keyboard protocol's query
    graphics_geometry,  // XTSMGRAPHICS's reply on sixel images: `values` its numbers (item, status, w, h)
    terminal_name,      // XTVERSION's reply: `text` the terminal's name and version
    capability,         // an XTGETTCAP reply: `text` the capability's name, `values` {1} when it has it
    focus_in,           // the terminal (or tmux's pane) has the focus again, with focus reporting on
    focus_out,          // it lost the focus
    mouse,              // an SGR mouse report: `values` its button code, column or x, row or y, 1 for a release
    mode_report,        // the reply to a DECRQM query: `values` the mode and its state (0: unknown)
};

struct TerminalEvent {
    TerminalEventKind kind;
    std::vector<int> codes;   // for key
    std::vector<int> values;  // for device_attributes, graphics_geometry and capability
    std::string text;         // for terminal_name and capability
};

// How long a lone ESC byte waits for the rest of a sequence before it counts as the Esc key.
inline constexpr int lone_esc_ms = 50;
// A sequence left unfinished this long (the rest of it lost) is dropped.
inline constexpr int unfinished_sequence_ms = 1000;
// The most of an unfinished sequence (a string that never ends) that is kept: beyond it the whole
// sequence is dropped, and the rest of it as it arrives, up to its end.
inline constexpr size_t max_unfinished_bytes = 64 * 1024;

// Turns the bytes into events. Ctrl-C arrives as esc_key (it ends the program as Esc does), in
// its byte form and in the kitty keyboard protocol's. Sequences the program has no use for (mouse
// reports, other replies) give nothing; bytes of a character beyond ASCII give one key.
class TerminalInput {
public:
    // Takes bytes that arrived at `now_ms` and returns the events they complete, in order.
    std::vector<TerminalEvent> feed(const std::string& bytes, int64_t now_ms);

    // Returns what time has settled by `now_ms`: a lone ESC older than lone_esc_ms becomes the Esc
    // key; a longer unfinished sequence older than unfinished_sequence_ms is dropped.
    std::vector<TerminalEvent> expire(int64_t now_ms);

    // When expire has something to do (-1: nothing is waiting).
    int64_t deadline() const;

    // True while bytes of an unfinished sequence wait: a key is on its way.
    bool waiting() const { return !pending_.empty() || dropping_ != '\0'; }

    // How many bytes of an unfinished sequence are kept now (at most max_unfinished_bytes).
    size_t kept_bytes() const { return pending_.size(); }
    // How many bytes were dropped because their sequence grew too long.
    uint64_t dropped_bytes() const { return dropped_bytes_; }

private:
    std::string pending_;
    int64_t pending_since_ = 0;
    char dropping_ = '\0';  // the introducer of the sequence being dropped (']', '[', ...), or 0
    uint64_t dropped_bytes_ = 0;
};
