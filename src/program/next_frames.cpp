#include "next_frames.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "drawing_surface.h"
#include "frame.h"
#include "frame_rulers.h"
#include "graphics.h"
#include "view_state.h"

namespace {

// Bit for bit: -0 and 0 draw different frames, and a NaN end is the same view as itself.
bool same_ends(XRange a, XRange b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A frame planned: its view, how far it is drawn and, once finished, its view state and rulers.
struct Planned {
    XRange view{};
    int steps_done = 0;       // of frame_steps; the rulers are taken with the last
    ViewStateValues state{};  // as its last step left it
    FrameRulers rulers;
};

struct Plan {
    std::vector<Planned> frames;  // the first is the frame on the screen
    // The surfaces, frames[i]'s the i-th, made when first drawn on (not before the first frame is
    // shown) and kept between plans: each is 300 kB.
    std::vector<std::unique_ptr<DrawingSurface>> surfaces;
    int steps_drawn = 0;
};

Plan plan;

DrawingSurface& surface_of(size_t i) {
    while (plan.surfaces.size() <= i) plan.surfaces.push_back(std::make_unique<DrawingSurface>());
    return *plan.surfaces[i];
}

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
    plan.frames.resize(views.size() + 1);
    plan.steps_drawn = 0;
    // The frame on the screen is copied by the first step, not here: the key's frame is presented
    // after the plan is made.
    plan.frames[0].view = {x_start, x_end};
    plan.frames[0].steps_done = 0;
    plan.frames[0].state = view_state_values();
    plan.frames[0].rulers = shown_rulers;
    for (size_t i = 0; i < views.size(); ++i) {
        plan.frames[i + 1].view = views[i];
        plan.frames[i + 1].steps_done = 0;
    }
}

bool draw_next_frame_step() {
    if (plan.frames.empty()) return false;
    if (plan.frames[0].steps_done == 0) {
        DrawingSurface& kept = surface_of(0);
        std::copy_n(surface_pixels(), kept.pixels.size(), kept.pixels.begin());
        kept.settings = screen_settings();
        plan.frames[0].steps_done = frame_steps;
        ++plan.steps_drawn;
        return true;
    }
    for (size_t i = 1; i < plan.frames.size(); ++i) {
        Planned& f = plan.frames[i];
        if (f.steps_done == frame_steps) continue;
        const ViewStateValues on_screen = view_state_values();
        if (f.steps_done > 0) set_view_state_values(f.state);
        {
            const DrawingOn on(surface_of(i));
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
    for (size_t i = 0; i < plan.frames.size(); ++i) {
        const Planned& f = plan.frames[i];
        if (f.steps_done != frame_steps || !same_ends(f.view, view)) continue;
        copy_to_screen(*plan.surfaces[i]);
        set_view_state_values(f.state);
        rulers = f.rulers;
        return true;
    }
    return false;
}

int next_frames_finished() {
    int n = 0;
    for (const Planned& f : plan.frames) n += f.steps_done == frame_steps;
    return n;
}

int next_frame_steps_drawn() { return plan.steps_drawn; }
