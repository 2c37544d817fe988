// What a terminal offers for pictures, from its replies to the queries of terminal_queries.
#pragma once

#include <string>
#include <vector>

#include "terminal_input.h"

// How the frame is drawn: the kitty graphics protocol, sixel, iTerm2's inline images (OSC 1337),
// or, in any terminal, text cells of upper half blocks in the frame's colours.
enum class PictureProtocol { cells, kitty, sixel, iterm };

struct TerminalOffer {
    bool answered = false;  // the device attributes arrived: every reply before them is in
    PictureProtocol pictures = PictureProtocol::cells;
    bool kitty_keyboard = false;  // the kitty keyboard protocol (Esc without a wait)
    bool graphics_ok = false;     // the kitty graphics query was answered OK
    bool direct_colour = false;   // 24-bit colour in SGR (XTGETTCAP's RGB or Tc)
    int sixel_max_w = 0, sixel_max_h = 0;  // the largest sixel image (XTSMGRAPHICS); 0: not said
    std::string name;                      // the terminal's name and version (XTVERSION), if said
    std::vector<int> attributes;           // the device attributes' numbers
    bool clipboard = false;       // the device attributes list 52: OSC 52 copies to the clipboard
};

// Sent once to learn what the terminal offers: a kitty graphics query (id 31), the kitty keyboard
// protocol's query, the terminal's name (XTVERSION), whether it has direct colour (XTGETTCAP of
// RGB and Tc), the largest sixel image (XTSMGRAPHICS), then the primary device attributes (DA1),
// which every terminal answers and which therefore ends the wait. Terminals ignore what they do
// not know of these.
inline constexpr const char* terminal_queries =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[?u\x1b[>q\x1bP+q524742;5463\x1b\\\x1b[?2;1;0S\x1b[c";

// Sent after each frame: the terminal answers it once it has taken in everything before it.
inline constexpr const char* frame_sync_query = "\x1b[c";

// Folds the events read so far into the offer: kitty graphics when the graphics query was
// answered OK; else iTerm2's inline images where the terminal names itself iTerm2 or WezTerm;
// else sixel when the device attributes list 4; else text cells. The clipboard where the device
// attributes list 52, or the terminal is kitty's (kitty graphics and its keyboard protocol), which
// lets a program write its clipboard unless told otherwise. Events other than replies are left for
// the caller in `keys`, in order.
void read_replies(const std::vector<TerminalEvent>& events, TerminalOffer& offer, std::vector<TerminalEvent>& keys);
