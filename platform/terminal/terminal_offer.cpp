/*
 * Sorts a batch of terminal events: replies are recorded in the caller's offer, and the rest go on
 * to keys in their order. Replies before the device attributes merely set fields. The device
 * attributes then settle the picture protocol and the clipboard from the fields gathered so far,
 * so the same offer has to be passed to each call until answered is set.
 */
#include "terminal_offer.h"

#include <algorithm>

namespace {

constexpr int sixel_attribute = 4;
constexpr int clipboard_attribute = 52;
constexpr int sixel_geometry_item = 2;  // XTSMGRAPHICS's item for sixel images' size
constexpr int xtsm_success = 0;

// The names the terminals with iTerm2's inline images give themselves.
constexpr const char* inline_image_terminals[] = {"iTerm2", "WezTerm"};

PictureProtocol chosen(const TerminalOffer& offer) {
    if (offer.graphics_ok) return PictureProtocol::kitty;
    for (const char* name : inline_image_terminals) {
        // Compares only the start, since a version may follow the name: "WezTerm 1" matches, "my
        // WezTerm" does not.
        if (offer.name.rfind(name, 0) == 0) return PictureProtocol::iterm;
    }
    if (std::find(offer.attributes.begin(), offer.attributes.end(), sixel_attribute) != offer.attributes.end()) {
        return PictureProtocol::sixel;
    }
    return PictureProtocol::cells;
}

}  // namespace

void read_replies(const std::vector<TerminalEvent>& events, TerminalOffer& offer, std::vector<TerminalEvent>& keys) {
    for (const TerminalEvent& e : events) {
        switch (e.kind) {
            case TerminalEventKind::graphics_ok: offer.graphics_ok = true; break;
            case TerminalEventKind::graphics_error: break;
            case TerminalEventKind::keyboard_flags: offer.kitty_keyboard = true; break;
            case TerminalEventKind::terminal_name: offer.name = e.text; break;
            case TerminalEventKind::capability:
                if ((e.text == "RGB" || e.text == "Tc") && !e.values.empty() && e.values[0] == 1) offer.direct_colour = true;
                break;
            case TerminalEventKind::graphics_geometry:
                // Values 2, 0, 1000, 800 give a limit of 1000 x 800; another status leaves the
                // limits as they were.
                if (e.values.size() == 4 && e.values[0] == sixel_geometry_item && e.values[1] == xtsm_success) {
                    offer.sixel_max_w = e.values[2];
                    offer.sixel_max_h = e.values[3];
                }
                break;
            case TerminalEventKind::device_attributes:
                if (offer.answered) break;  // a later reply to a frame's query
                offer.answered = true;
                offer.attributes = e.values;
                // chosen searches offer.attributes for sixel, so they must be stored before this
                // call.
                offer.pictures = chosen(offer);
                offer.clipboard = std::find(e.values.begin(), e.values.end(), clipboard_attribute) != e.values.end() ||
                                  (offer.graphics_ok && offer.kitty_keyboard);
                break;
            default: keys.push_back(e); break;
        }
    }
}
