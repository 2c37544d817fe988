#include "grid.h"

#include <algorithm>
#include <cmath>

#include "graphics.h"
#include "grid_label.h"

namespace {

// One direction's screen geometry: a grid position p becomes the line's row or column.
struct GridScreen {
    GridLines lines;
    int64_t max_x, max_y;
    int64_t label_offset;  // B + 2 for horizontal labels, maxy - A + 2 for vertical ones
    bool labels_shown;     // false when the value 0 has no place on the screen

    int64_t line_at(int64_t p) const { return lines == GridLines::horizontal ? max_y - p : p; }
    int64_t line_max() const { return lines == GridLines::horizontal ? max_y : max_x; }

    void draw_line(int64_t at) const {
        if (at < 0 || at > line_max()) return;
        const auto a = static_cast<int16_t>(at);
        if (lines == GridLines::horizontal) {
            line(1, a, static_cast<int16_t>(max_x), a);
        } else {
            line(a, 1, a, static_cast<int16_t>(max_y));
        }
    }

    void draw_labels(int64_t at, LabelStack& labels) const {
        if (!labels_shown) {
            labels.clear();
        } else if (lines == GridLines::horizontal) {
            labels.draw(label_offset, at + 2);
        } else {
            labels.draw(at + 2, label_offset);
        }
    }
};

// Collects the values of one line: consecutive values of a range share a line or move on to the
// next, since grid positions never decrease as the value grows.
class GridRun {
public:
    explicit GridRun(const GridScreen& screen) : screen_(screen) {}

    void add(int64_t at, real v) {
        move_to(at);
        if (v != 0) has_line_ = true;
        char text[label_capacity];
        labels_.add(text, format_label(v, text));
    }

    void add_unlabelled_line(int64_t at) {
        move_to(at);
        has_line_ = true;
    }

    void flush() {
        if (!open_) return;
        if (has_line_) screen_.draw_line(at_);
        screen_.draw_labels(at_, labels_);
        open_ = false;
        has_line_ = false;
    }

private:
    void move_to(int64_t at) {
        if (open_ && at != at_) flush();
        open_ = true;
        at_ = at;
    }

    const GridScreen& screen_;
    LabelStack labels_;
    int64_t at_ = 0;
    bool open_ = false;
    bool has_line_ = false;
};

}  // namespace

void draw_grid(GridLines lines, const AxisMap& along, const AxisMap& across, float start, float end) {
    const GridScreen screen{lines, getmaxx(), getmaxy(),
                            lines == GridLines::horizontal ? across.zero_at + 2 : getmaxy() - across.zero_at + 2,
                            across.has_zero};
    const real lo = std::trunc(static_cast<real>(start));
    const real hi = std::trunc(static_cast<real>(end));
    if (!(lo <= hi)) return;

    GridRun run(screen);
    if (along.flat) {
        const real v = along.flat_value;
        if (v == std::trunc(v)) run.add(screen.line_at(along.flat_at), v);
        run.flush();
        return;
    }

    // Only lines whose line or label can reach the screen are drawn: a label reaches
    // label_capacity cells to the right of its line and one cell below it.
    const int64_t reach = 2 + static_cast<int64_t>(label_capacity) * FONT_CELL;
    const int64_t first_at = -reach, last_at = screen.line_max();
    const int64_t p_a = lines == GridLines::horizontal ? screen.max_y - last_at : first_at;
    const int64_t p_b = lines == GridLines::horizontal ? screen.max_y - first_at : last_at;
    const real step = along.step;
    const real v_from = std::max(lo, std::floor(static_cast<real>(p_a - along.zero_at - 1) * step) - 1);
    const real v_to = std::min(hi, std::ceil(static_cast<real>(p_b - along.zero_at + 1) * step) + 1);
    if (!(v_from <= v_to)) return;
    const real count = v_to - v_from + 1;

    if (count <= exact_grid_limit) {
        const auto n = static_cast<long>(count);
        for (long i = 0; i < n; ++i) {
            const real v = v_from + static_cast<real>(i);
            run.add(screen.line_at(along.grid_position(v)), v);
        }
        run.flush();
        return;
    }

    // Denser than one whole number per pixel: every position from the first value's to the last's
    // holds whole numbers, and each gets its line and the label of its value nearest zero.
    const int64_t p_first = std::max(p_a, along.grid_position(v_from));
    const int64_t p_last = std::min(p_b, along.grid_position(v_to));
    for (int64_t p = p_first; p <= p_last; ++p) {
        const int64_t k = p - along.zero_at;
        real v = k > 0 ? std::ceil(static_cast<real>(k) * step) : k < 0 ? std::floor(static_cast<real>(k) * step) : 0;
        v = std::clamp(v, v_from, v_to);
        if (along.grid_position(v) == p) {
            run.add(screen.line_at(p), v);
        } else {
            run.add_unlabelled_line(screen.line_at(p));
        }
    }
    run.flush();
}
