#include "terminal_offer.h"

#include <algorithm>

namespace {

constexpr int sixel_attribute = 4;
constexpr int clipboard_attribute = 52;

}  // namespace

void read_replies(const std::vector<TerminalEvent>& events, TerminalOffer& offer, std::vector<TerminalEvent>& keys) {
    for (const TerminalEvent& e : events) {
        switch (e.kind) {
            case TerminalEventKind::graphics_ok: offer.graphics_ok = true; break;
            case TerminalEventKind::graphics_error: break;
            case TerminalEventKind::keyboard_flags: offer.kitty_keyboard = true; break;
            case TerminalEventKind::device_attributes:
                if (offer.answered) break;  // a later reply to a frame's query
                offer.answered = true;
                if (offer.graphics_ok) {
                    offer.pictures = PictureProtocol::kitty;
                } else if (std::find(e.values.begin(), e.values.end(), sixel_attribute) != e.values.end()) {
                    offer.pictures = PictureProtocol::sixel;
                }
                offer.clipboard = std::find(e.values.begin(), e.values.end(), clipboard_attribute) != e.values.end() ||
                                  (offer.graphics_ok && offer.kitty_keyboard);
                break;
            default: keys.push_back(e); break;
        }
    }
}

std::string no_pictures_reason(bool inside_tmux) {
    if (inside_tmux) {
        return "this terminal shows no pictures: tmux passes neither sixel nor kitty graphics on "
               "(run krivon outside tmux)";
    }
    return "this terminal shows no pictures (it offers neither sixel nor kitty graphics)";
}
