#include "frame_rulers.h"

#include "float_text.h"
#include "frame_geometry.h"
#include "graphics.h"
#include "ruler_ticks.h"
#include "view_state.h"

namespace {

// The ticks of start..end along a map whose positions run 0..max_position; `to_place` turns a
// position into the column or row the tick stands at.
template <typename ToPlace>
std::vector<RulerMark> axis_marks(const AxisMap& map, float start, float end, int max_position, bool labels_along,
                                  ToPlace to_place) {
    std::vector<RulerMark> marks;
    if (map.flat) {
        marks.push_back({static_cast<int>(to_place(map.flat_at)), shortest_decimal(static_cast<float>(map.flat_value))});
        return marks;
    }
    for (RulerTick& t : ruler_ticks(start, end, working::to_long_double(map.step), labels_along)) {
        const int64_t at = to_place(map.grid_position(working::from_long_double(t.value)));
        if (at < 0 || at > max_position) continue;
        marks.push_back({static_cast<int>(at), std::move(t.label)});
    }
    return marks;
}

}  // namespace

FrameRulers frame_rulers() {
    const int maxx = getmaxx(), maxy = getmaxy();
    FrameRulers rulers;
    rulers.x = axis_marks(x_axis_map(maxx), x_start, x_end, maxx, true, [](int64_t p) { return p; });
    rulers.y = axis_marks(y_axis_map(maxy), y_start, y_end, maxy, false, [maxy](int64_t p) { return maxy - p; });
    return rulers;
}
