// What a terminal offers for pictures, from its replies to the queries of terminal_queries.
#pragma once

#include <string>
#include <vector>

#include "terminal_input.h"

enum class PictureProtocol { none, kitty, sixel };

struct TerminalOffer {
    bool answered = false;  // the device attributes arrived: every reply before them is in
    PictureProtocol pictures = PictureProtocol::none;
    bool kitty_keyboard = false;  // the kitty keyboard protocol (Esc without a wait)
    bool graphics_ok = false;     // the kitty graphics query was answered OK
    bool clipboard = false;       // the device attributes list 52: OSC 52 copies to the clipboard
};

// Sent once to learn what the terminal offers: a kitty graphics query (id 31), the kitty keyboard
// protocol's query, then the primary device attributes (DA1), which every terminal answers and
// which therefore ends the wait.
inline constexpr const char* terminal_queries = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[?u\x1b[c";

// Sent after each frame: the terminal answers it once it has taken in everything before it.
inline constexpr const char* frame_sync_query = "\x1b[c";

// Folds the events read so far into the offer: kitty graphics when the graphics query was
// answered OK; else sixel when the device attributes list 4; else none. The clipboard where the
// device attributes list 52, or the terminal is kitty's (kitty graphics and its keyboard
// protocol), which lets a program write its clipboard unless told otherwise. Events other than replies
// are left for the caller in `keys`, in order.
void read_replies(const std::vector<TerminalEvent>& events, TerminalOffer& offer, std::vector<TerminalEvent>& keys);

// The reason a terminal that answered shows no pictures; `inside_tmux` names tmux in it.
std::string no_pictures_reason(bool inside_tmux);
