// The dotted grid, drawn by one of two paths:
// - value by value (draw_each_value): the values that share a line merged into one line and one
//   label made of the union of their glyphs, each run's characters found per digit place from
//   its first and last value (add_label_characters), so its cost follows the lines, not the
//   values, while its pixels stay those of drawing every whole number's line and label on its own
//   (wherever the screen's coordinates fit in 16 bits).
// - per position (draw_each_position), when the screen shows more than exact_grid_limit whole
//   numbers: every row or column between the first value and the last gets its line and the label
//   of its value nearest zero, so that a frame costs the screen's positions however many whole
//   numbers share each of them.
// Both draw only the values whose line or label can reach the screen, a label also from a line
// just off its left edge; at those edges both paths keep the pixels of the plain drawing.
#include "grid.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "font8x8.h"
#include "graphics.h"
#include "label_layer.h"
#include "label_text.h"

namespace {

// One grid's screen geometry: a grid position p becomes the line's row or column.
struct GridScreen {
    GridLines lines;
    int64_t max_x, max_y;
    int64_t label_offset;  // B + 2 for horizontal labels, maxy - A + 2 for vertical ones
    bool labels_placed;    // labels stand beside the other axis's 0: false when it gives 0 no position
    int64_t label_cells;   // the most characters a label of the range has

    bool horizontal() const { return lines == GridLines::horizontal; }
    int64_t line_at(int64_t p) const { return horizontal() ? max_y - p : p; }
    int64_t line_max() const { return horizontal() ? max_y : max_x; }

    // How far before the screen's first row or column a line may lie and still have its label reach
    // the screen: a horizontal label covers the 8 rows from 2 below its line, a vertical one its
    // cells from 2 right of it.
    int64_t label_reach() const { return horizontal() ? FONT_CELL + 1 : 2 + label_cells * FONT_CELL; }

    // The vertical line of column `at`, dotted from row 1.
    void draw_column(int64_t at) const {
        if (at >= 0 && at <= max_x) line(static_cast<int16_t>(at), 1, static_cast<int16_t>(at), static_cast<int16_t>(max_y));
    }

    int64_t label_x(int64_t at) const { return horizontal() ? label_offset : at + 2; }
    int64_t label_y(int64_t at) const { return horizontal() ? at + 2 : label_offset; }
};

// The labels of the whole numbers that share one line, as the set of characters met in each cell.
class SharedLabels {
public:
    void add(const char* text, size_t length) {
        for (size_t i = 0; i < length; ++i) sets_[i] = static_cast<uint16_t>(sets_[i] | 1u << label_symbol(text[i]));
        cells_ = std::max(cells_, length);
    }

    // The labels of every whole number from lo to hi.
    void add_range(int64_t lo, int64_t hi) { cells_ = std::max(cells_, add_label_characters(lo, hi, sets_)); }

    // Hands place(cell, glyph) the union of each cell's glyphs, and empties the labels.
    template <typename Place>
    void draw_into(Place place) {
        for (size_t i = 0; i < cells_; ++i) {
            if (sets_[i] != 0) place(i, glyph_of(sets_[i]));
            sets_[i] = 0;
        }
        cells_ = 0;
    }

    void clear() {
        std::fill(sets_, sets_ + cells_, uint16_t{0});
        cells_ = 0;
    }

private:
    // The union of the glyphs of a set of characters, for every set, made once.
    static const PackedGlyph& glyph_of(unsigned set) {
        static const auto unions = [] {
            std::array<PackedGlyph, 1u << (minus_symbol + 1)> made;
            for (unsigned s = 0; s < made.size(); ++s) {
                uint8_t rows[8] = {};
                for (unsigned rest = s; rest != 0; rest &= rest - 1) {
                    const uint8_t* glyph = font8x8_glyph(label_character(std::countr_zero(rest)));
                    for (int r = 0; r < 8; ++r) rows[r] = static_cast<uint8_t>(rows[r] | glyph[r]);
                }
                made[s] = pack_glyph(rows);
            }
            return made;
        }();
        return unions[set];
    }

    uint16_t sets_[label_capacity] = {};
    size_t cells_ = 0;
};

// Bit 63 - i of every 64 rows or columns of a dotted line drawn from the first, i = 0 .. 63: row or
// column n is its step n - 1, and 64 is a whole number of the pattern's 16 steps.
constexpr uint64_t dotted_from_one = [] {
    uint64_t word = 0;
    for (int i = 0; i < 64; ++i) {
        if ((DOTTED_PATTERN >> (15 - ((i + 15) & 15))) & 1u) word |= uint64_t{1} << (63 - i);
    }
    return word;
}();

class GridDrawing {
public:
    GridDrawing(const GridScreen& screen, const AxisMap& along, LabelColumn& column, LabelRow& row)
        : screen_(screen), along_(along), column_(column), row_(row) {
        if (screen_.horizontal()) {
            column_.start(screen_.label_offset);
        } else {
            row_.start(screen_.label_offset);
        }
    }

    // Every whole number from `from` to `to` (both inside ±2^62), run by run of values that share
    // a line: each run's labels are merged from the run's range, not counted value by value.
    void draw_each_value(real from, real to) {
        int64_t v = static_cast<int64_t>(from);
        const auto last = static_cast<int64_t>(to);
        for (;;) {
            const int64_t p = along_.grid_position(static_cast<real>(v));
            const int64_t run_end = last_value_at(p, v, last);
            labels_.add_range(v, run_end);
            finish_line(screen_.line_at(p), v != 0 || run_end != 0);
            if (run_end == last) break;
            v = run_end + 1;
        }
    }

    // Denser than the screen can show value by value: every position from the first value's to the
    // last's holds whole numbers; each gets its line and the label of its value nearest zero.
    void draw_each_position(real from, real to, int64_t p_from, int64_t p_to) {
        const int64_t first = std::max(p_from, along_.grid_position(from));
        const int64_t last = std::min(p_to, along_.grid_position(to));
        for (int64_t p = first; p <= last; ++p) {
            const real v = dense_label_value(along_, p, from, to);
            const int64_t at = screen_.line_at(p);
            finish_line(at, true);
            if (!screen_.labels_placed || working::isnan(v) || !label_reaches_screen(at)) continue;
            char text[label_capacity];
            const size_t length = format_label(v, text);
            if (screen_.horizontal()) {
                column_.add_text(screen_.label_y(at), text, length);
            } else {
                row_.add_text(screen_.label_x(at), text, length);
            }
        }
    }

    // One whole number v at position p, printed in full.
    void draw_value(int64_t p, real v) {
        char text[label_capacity];
        draw_value(p, v != 0, text, format_label(v, text));
    }

    void finish() {
        if (screen_.horizontal()) {
            draw_rows();
            column_.draw();
        } else {
            draw_columns();
            row_.draw();
        }
    }

private:
    // The last whole number up to `last` that shares position p with `v`. The boundary is found from
    // the step and then checked against grid_position itself, which alone decides.
    int64_t last_value_at(int64_t p, int64_t v, int64_t last) const {
        // With at most half a unit per pixel no two whole numbers share a position.
        if (along_.step <= real(0.5)) return v;
        const int64_t k = p - along_.zero_at;
        const real bound = k >= 0 ? working::ceil_of_product(k + 1, along_.step) - 1
                                  : working::floor_of_product(k, along_.step);
        int64_t end = std::clamp(trunc64(std::clamp<real>(bound, v, last)), v, last);
        while (end < last && along_.grid_position(static_cast<real>(end + 1)) == p) ++end;
        while (end > v && along_.grid_position(static_cast<real>(end)) != p) --end;
        return end;
    }

    // Whether a label of the line at `at` can have a pixel on the screen (its length aside).
    bool label_reaches_screen(int64_t at) const {
        const int64_t x = screen_.label_x(at), y = screen_.label_y(at);
        return x < SURFACE_WIDTH && y > -FONT_CELL && y < SURFACE_HEIGHT && x > -screen_.label_reach();
    }

    void draw_value(int64_t p, bool has_line, const char* text, size_t length) {
        labels_.add(text, length);
        finish_line(screen_.line_at(p), has_line);
    }

    void finish_line(int64_t at, bool has_line) {
        if (has_line && screen_.horizontal() && at >= 0 && at <= screen_.max_y) add_row(at);
        if (has_line && !screen_.horizontal() && at >= 0 && at <= screen_.max_x) add_column(at);
        if (screen_.labels_placed && screen_.horizontal()) {
            const int64_t y = screen_.label_y(at);
            labels_.draw_into([&](size_t cell, const PackedGlyph& glyph) { column_.add(cell, y, glyph); });
        } else if (screen_.labels_placed) {
            const int64_t x = screen_.label_x(at);
            labels_.draw_into([&](size_t cell, const PackedGlyph& glyph) {
                row_.add(x + static_cast<int64_t>(cell) * FONT_CELL, glyph);
            });
        } else {
            labels_.clear();
        }
    }

    // The lines are gathered as sets of rows or columns and drawn at the end, all at once: one dotted
    // row of bits put into every row that has a line, or the row of the columns that have one put
    // into every dotted row. The same pixels as a dotted line in each, at a cost that follows the
    // rows of the screen rather than the lines.
    static void add_bit(uint64_t* words, int64_t i) { words[i / 64] |= uint64_t{1} << (63 - i % 64); }
    void add_row(int64_t row) { add_bit(rows_, row); }
    void add_column(int64_t column) { add_bit(columns_, column); }

    // Each row holds the pixels of a line from column 1 to maxx (the screen's last column).
    void draw_rows() const {
        uint64_t dotted[SURFACE_WIDTH / 64];
        std::fill(std::begin(dotted), std::end(dotted), dotted_from_one);
        dotted[0] &= ~(uint64_t{1} << 63);  // column 0
        putbits_in_rows(rows_, dotted);
    }

    // Each column holds the pixels of a line from row 1 to maxy.
    void draw_columns() const {
        int lines = 0;
        for (uint64_t word : columns_) lines += std::popcount(word);
        // A few lines are cheaper drawn one by one.
        constexpr int fewest_gathered = 48;
        if (lines < fewest_gathered) {
            for (int64_t c = 0; c < SURFACE_WIDTH; ++c) {
                if ((columns_[c / 64] >> (63 - c % 64)) & 1u) screen_.draw_column(c);
            }
            return;
        }
        uint64_t dotted[SURFACE_ROW_WORDS];
        std::fill(std::begin(dotted), std::end(dotted), dotted_from_one);
        dotted[0] &= ~(uint64_t{1} << 63);  // row 0; the rows past maxy are not drawn
        putbits_in_rows(dotted, columns_);
    }

    const GridScreen& screen_;
    const AxisMap& along_;
    uint64_t rows_[SURFACE_ROW_WORDS] = {};
    uint64_t columns_[SURFACE_WIDTH / 64] = {};
    SharedLabels labels_;
    LabelColumn& column_;
    LabelRow& row_;
};

// The layers are left empty after every grid: one of each serves them all.
LabelColumn label_column;
LabelRow label_row;

}  // namespace

real dense_label_value(const AxisMap& along, int64_t p, real from, real to) {
    const int64_t k = p - along.zero_at;
    const real near_zero = k > 0   ? working::ceil_of_product(k, along.step)
                           : k < 0 ? working::floor_of_product(k, along.step)
                                   : 0;
    const real v = std::clamp(near_zero, from, to);
    return along.grid_position(v) == p ? v : NAN;
}

void draw_grid(GridLines lines, const AxisMap& along, const AxisMap& across, float start, float end) {
    const real lo = working::trunc(static_cast<real>(start));
    const real hi = working::trunc(static_cast<real>(end));
    if (!(lo <= hi)) return;
    // No label of the range is longer than those of its ends: the longer magnitude, with the sign
    // where it is negative.
    char text[label_capacity];
    const auto longest = static_cast<int64_t>(std::max(format_label(lo, text), format_label(hi, text)));
    const GridScreen screen{lines, getmaxx(), getmaxy(),
                            lines == GridLines::horizontal ? across.zero_at + 2 : getmaxy() - across.zero_at + 2,
                            across.places_zero, longest};

    GridDrawing grid(screen, along, label_column, label_row);
    if (along.flat) {
        if (along.flat_value == working::trunc(along.flat_value)) grid.draw_value(along.flat_at, along.flat_value);
        grid.finish();
        return;
    }

    // Only the values whose line or label can reach the screen: positions p_a .. p_b. The frame's
    // own ranges end at the screen's edges; a map whose range runs far beyond them (one set up by
    // hand) would otherwise cost a value for every whole number of the range.
    const int64_t first_at = -screen.label_reach(), last_at = screen.line_max();
    const int64_t p_a = screen.horizontal() ? screen.max_y - last_at : first_at;
    const int64_t p_b = screen.horizontal() ? screen.max_y - first_at : last_at;
    const real step = along.step;
    const real from = std::max(lo, working::floor(static_cast<real>(p_a - along.zero_at) * step));
    const real to = std::min(hi, working::ceil(static_cast<real>(p_b - along.zero_at) * step));
    // Counting in 64 bits needs values inside ±2^62. No frame of the program shows so few whole
    // numbers that far out (float ends there are 2^39 apart), but a map set up by hand may.
    const real counting_range = 0x1p62;
    const bool countable = working::fabs(from) < counting_range && working::fabs(to) < counting_range;
    if (from <= to) {
        if (to - from + 1 <= static_cast<real>(exact_grid_limit) && countable) {
            grid.draw_each_value(from, to);
        } else {
            grid.draw_each_position(from, to, p_a, p_b);
        }
    }
    grid.finish();
}
