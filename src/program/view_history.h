// The views the user came from, for Backspace: the last ones first.
#pragma once

#include <cstddef>
#include <deque>

#include "view_commands.h"

class ViewHistory {
public:
    static constexpr size_t most = 100;

    // Notes the view left by a change; beyond `most` the oldest is forgotten.
    void note(XRange left);
    // Takes the view before the last change into `range`; false when none is left.
    bool take(XRange& range);

private:
    std::deque<XRange> views_;
};

// What the band says when a command cannot change the view, one line each.
inline constexpr const char* zoom_in_limit_notice = "the zoom-in limit: single precision holds no narrower view";
inline constexpr const char* zoom_out_limit_notice = "the zoom-out limit: no view reaches beyond +-2.6e19";
inline constexpr const char* pan_limit_notice = "the edge: no view reaches beyond +-2.6e19";
inline constexpr const char* pan_precision_notice = "single precision cannot move a view this narrow: Backspace or Home goes back";
inline constexpr const char* no_earlier_view_notice = "no earlier view: Backspace has gone back as far as it goes";
