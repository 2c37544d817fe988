#include "next_frames.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "drawing_surface.h"
#include "frame.h"
#include "frame_rulers.h"
#include "graphics.h"
#include "view_state.h"

namespace {

// The page's C++ library has no std::bit_cast: the bits are copied.
uint32_t bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

bool same_ends(XRange a, XRange b) { return bits(a.start) == bits(b.start) && bits(a.end) == bits(b.end); }

struct FrameAhead {
    XRange view{};
    int steps_done = 0;  // of frame_steps; the rulers are taken with the last
    DrawingSurface surface;
    ViewStateValues state{};  // as the frame's last step left it
    FrameRulers rulers;
};

struct Plan {
    std::vector<std::unique_ptr<FrameAhead>> frames;  // kept between plans: each is 300 kB
    size_t count = 0;                                 // the ones of this plan
    int steps_drawn = 0;
};

Plan plan;

}  // namespace

std::vector<XRange> next_key_views(XRange shown, const Command* first) {
    std::vector<XRange> views;
    auto add = [&](const Command& c) {
        if (c.kind != CommandKind::view || !c.view) return;
        const XRange v = c.view(shown);
        if (same_ends(v, shown)) return;
        for (const XRange& w : views) {
            if (same_ends(v, w)) return;
        }
        views.push_back(v);
    };
    if (first) add(*first);
    for (const Command& c : commands()) add(c);
    return views;
}

void plan_next_frames(const FrameRulers& shown_rulers, const std::vector<XRange>& views) {
    plan.count = views.size() + 1;
    plan.steps_drawn = 0;
    while (plan.frames.size() < plan.count) plan.frames.push_back(std::make_unique<FrameAhead>());
    // The frame on the screen is copied by the first step, not here: the key's frame is presented
    // after the plan is made.
    FrameAhead& shown = *plan.frames[0];
    shown.view = {x_start, x_end};
    shown.steps_done = 0;
    shown.state = view_state_values();
    shown.rulers = shown_rulers;
    for (size_t i = 0; i < views.size(); ++i) {
        FrameAhead& f = *plan.frames[i + 1];
        f.view = views[i];
        f.steps_done = 0;
    }
}

bool draw_next_frame_step() {
    if (plan.count == 0) return false;
    FrameAhead& shown = *plan.frames[0];
    if (shown.steps_done == 0) {
        std::copy_n(surface_pixels(), shown.surface.pixels.size(), shown.surface.pixels.begin());
        shown.surface.settings = screen_settings();
        shown.steps_done = frame_steps;
        ++plan.steps_drawn;
        return true;
    }
    for (size_t i = 1; i < plan.count; ++i) {
        FrameAhead& f = *plan.frames[i];
        if (f.steps_done == frame_steps) continue;
        const ViewStateValues on_screen = view_state_values();
        if (f.steps_done > 0) set_view_state_values(f.state);
        {
            const DrawingOn on(f.surface);
            draw_view_frame_step(f.view, f.steps_done);
        }
        ++f.steps_done;
        if (f.steps_done == frame_steps) f.rulers = frame_rulers();
        f.state = view_state_values();
        set_view_state_values(on_screen);
        ++plan.steps_drawn;
        return true;
    }
    return false;
}

bool show_next_frame(XRange view, FrameRulers& rulers) {
    for (size_t i = 0; i < plan.count; ++i) {
        const FrameAhead& f = *plan.frames[i];
        if (f.steps_done != frame_steps || !same_ends(f.view, view)) continue;
        copy_to_screen(f.surface);
        set_view_state_values(f.state);
        rulers = f.rulers;
        return true;
    }
    return false;
}

int next_frames_finished() {
    int n = 0;
    for (size_t i = 0; i < plan.count; ++i) n += plan.frames[i]->steps_done == frame_steps;
    return n;
}

int next_frame_steps_drawn() { return plan.steps_drawn; }
