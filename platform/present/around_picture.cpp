#include "around_picture.h"

#include <algorithm>

#include "font8x8.h"
#include "graphics.h"

namespace {

// Rows of one band line: the 8 of the glyphs and 2 between lines; the band's margin, in font pixels.
constexpr int line_pitch = 10;
constexpr int band_margin = 4;
// The characters the band keeps for the pointer's line: "at x " and "f(x) " with two long numbers.
constexpr size_t pointer_line_room = 48;

// Fills clipped to the space.
class Clipped {
public:
    Clipped(PaletteCanvas& canvas, int w, int h) : canvas_(canvas), w_(w), h_(h) {}
    void fill(int x, int y, int w, int h, uint8_t colour) {
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 = std::min(x + w, w_), y1 = std::min(y + h, h_);
        if (x1 > x0 && y1 > y0) canvas_.fill(x0, y0, x1 - x0, y1 - y0, colour);
    }
    void fill(const Box& b, uint8_t colour) { fill(b.x, b.y, b.w, b.h, colour); }

private:
    PaletteCanvas& canvas_;
    int w_, h_;
};

int text_width(const std::string& text, int scale) { return static_cast<int>(text.size()) * FONT_CELL * scale; }

// The text's glyphs at `scale`, top-left at (x, y), each row's runs of set pixels one fill.
void draw_text(Clipped& out, int x, int y, int scale, const std::string& text, uint8_t colour) {
    for (size_t c = 0; c < text.size(); ++c) {
        const uint8_t* glyph = font8x8_glyph(text[c]);
        const int left = x + static_cast<int>(c) * FONT_CELL * scale;
        for (int row = 0; row < FONT_CELL; ++row) {
            for (int col = 0; col < FONT_CELL;) {
                if (!(glyph[row] & (0x80 >> col))) {
                    ++col;
                    continue;
                }
                int end = col;
                while (end < FONT_CELL && (glyph[row] & (0x80 >> end))) ++end;
                out.fill(left + col * scale, y + row * scale, (end - col) * scale, scale, colour);
                col = end;
            }
        }
    }
}

Box x_strip(const ScreenLayout& l) {
    return {l.x_ruler.x, l.x_ruler.y, l.x_ruler.w, ruler_tick_length * l.text_scale};
}

Box y_strip(const ScreenLayout& l) {
    const int w = ruler_tick_length * l.text_scale;
    return {l.picture.x - w, l.picture.y, w, l.picture.h};
}

Box x_labels_box(const ScreenLayout& l, int space_w) {
    return {0, l.x_ruler.y + (ruler_tick_length + ruler_label_gap) * l.text_scale, space_w, FONT_CELL * l.text_scale};
}

Box y_labels_box(const ScreenLayout& l) {
    const int t = l.text_scale;
    return {0, l.picture.y - FONT_CELL / 2 * t, l.picture.x - (ruler_tick_length + ruler_label_gap) * t,
            l.picture.h + FONT_CELL * t};
}

void paint_marks(const ScreenLayout& l, const AroundPicture& a, Clipped& out, std::vector<Box>& painted) {
    const PicturePlace& p = l.picture;
    const Box xs = x_strip(l), ys = y_strip(l);
    out.fill(xs, BLACK);
    out.fill(ys, BLACK);
    if (a.marked_from >= 0 && a.marked_to >= 0) {
        const int from = std::clamp(std::min(a.marked_from, a.marked_to), 0, SURFACE_WIDTH - 1);
        const int to = std::clamp(std::max(a.marked_from, a.marked_to), 0, SURFACE_WIDTH - 1);
        const int left = picture_column_left(p, from);
        out.fill(left, xs.y, picture_column_right(p, to) - left, xs.h, interval_colour);
    }
    auto column_tick = [&](int c, uint8_t colour) {
        const int left = picture_column_left(p, c);
        out.fill(left, xs.y, picture_column_right(p, c) - left, xs.h, colour);
    };
    auto row_tick = [&](int r, uint8_t colour) {
        const int top = picture_row_top(p, r);
        out.fill(ys.x, top, ys.w, picture_row_bottom(p, r) - top, colour);
    };
    for (const RulerMark& m : a.rulers.x) column_tick(m.at, ruler_colour);
    for (const RulerMark& m : a.rulers.y) row_tick(m.at, ruler_colour);
    if (a.pointer_column >= 0) column_tick(a.pointer_column, mark_colour);
    if (a.pointer_row >= 0) row_tick(a.pointer_row, mark_colour);
    painted.push_back(xs);
    painted.push_back(ys);
}

// Where each label of `a` goes: its text and top-left corner.
template <typename Each>
void place_labels(const ScreenLayout& l, int space_w, int space_h, const AroundPicture& a, Each each) {
    const PicturePlace& p = l.picture;
    const int t = l.text_scale;
    const Box xb = x_labels_box(l, space_w), yb = y_labels_box(l);
    for (const RulerMark& m : a.rulers.x) {
        const int middle = (picture_column_left(p, m.at) + picture_column_right(p, m.at)) / 2;
        const int w = text_width(m.label, t);
        each(m.label, std::clamp(middle - w / 2, 0, std::max(0, space_w - w)), xb.y);
    }
    for (const RulerMark& m : a.rulers.y) {
        const int middle = (picture_row_top(p, m.at) + picture_row_bottom(p, m.at)) / 2;
        const int y = std::clamp(middle - FONT_CELL / 2 * t, 0, std::max(0, space_h - FONT_CELL * t));
        each(m.label, std::max(0, yb.x + yb.w - text_width(m.label, t)), y);
    }
}

void paint_labels(const ScreenLayout& l, int space_w, int space_h, const AroundPicture& a, const AroundPicture* shown,
                  Clipped& out, std::vector<Box>& painted) {
    const int t = l.text_scale;
    const Box xb = x_labels_box(l, space_w), yb = y_labels_box(l);
    if (shown) {
        // Only where the labels on the screen are: far fewer pixels than the labels' whole room,
        // and only those and the new labels' are painted.
        place_labels(l, space_w, space_h, *shown, [&](const std::string& text, int x, int y) {
            const Box label{x, y, text_width(text, t), FONT_CELL * t};
            out.fill(label, BLACK);
            painted.push_back(label);
        });
    } else {
        out.fill(xb, BLACK);
        out.fill(yb, BLACK);
        painted.push_back(xb);
        painted.push_back(yb);
    }
    place_labels(l, space_w, space_h, a, [&](const std::string& text, int x, int y) {
        draw_text(out, x, y, t, text, ruler_colour);
        if (shown) painted.push_back({x, y, text_width(text, t), FONT_CELL * t});
    });
}

}  // namespace

Box BandLines::line_box(int line) const { return {0, y + line * line_pitch * scale, band_w, FONT_CELL * scale}; }

BandLines band_lines(const ScreenLayout& layout, const AroundPicture& around) {
    BandLines b;
    b.band_w = layout.band.w;
    // The scale and the place follow from the readout alone (and room for the longest pointer
    // line), so that the pointer's moves and the messages never move the lines.
    const int fixed = static_cast<int>(std::max(around.readout.size(), pointer_line_room));
    const int most = std::max(1, layout.picture.w / SURFACE_WIDTH + (layout.picture.whole > 0 ? 0 : 1));
    for (b.scale = most; b.scale > 1; --b.scale) {
        const bool wide = fixed * FONT_CELL * b.scale + 2 * band_margin * b.scale <= layout.band.w;
        if (wide && band_height * b.scale <= layout.band.h) break;
    }
    const int s = b.scale;
    const int right_most = layout.band.w - band_margin * s - static_cast<int>(around.readout.size()) * FONT_CELL * s;
    b.x = std::max(band_margin * s, std::min(layout.y_ruler.x, right_most));
    b.y = layout.band.y + band_margin * s;
    const int columns = std::max(0, (layout.band.w - band_margin * s - b.x) / (FONT_CELL * s));
    b.lines[0] = around.readout;
    b.lines[1] = fitted_message(around.pointer, static_cast<size_t>(columns));
    const int after = static_cast<int>(around.readout.size()) + 2;
    b.message_x = b.x + after * FONT_CELL * s;
    b.message = fitted_message(around.message, static_cast<size_t>(std::max(0, columns - after)));
    return b;
}

std::string fitted_message(const std::string& message, size_t columns) {
    if (message.size() <= columns) return message;
    static const std::string dots = "...";
    std::string text = message;
    // The longest word with a '/': a path, shortened before its last '/'.
    size_t best = std::string::npos, best_length = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find(' ', at), text.size());
        if (text.substr(at, end - at).find('/') != std::string::npos && end - at > best_length) {
            best = at;
            best_length = end - at;
        }
        at = end + 1;
    }
    if (best != std::string::npos) {
        const std::string word = text.substr(best, best_length);
        const size_t name = word.rfind('/');
        const size_t excess = text.size() - columns;
        // Keep the word's first character (the root or the quote) and its last '/' with the name.
        if (name > 1 && excess + dots.size() <= name - 1) {
            const size_t cut_to = name, cut_from = name - (excess + dots.size());
            text = text.substr(0, best) + word.substr(0, cut_from) + dots + word.substr(cut_to) +
                   text.substr(best + best_length);
            return text;
        }
        if (name > 1) text = text.substr(0, best) + word.substr(0, 1) + dots + word.substr(name) + text.substr(best + best_length);
    }
    if (text.size() <= columns) return text;
    if (columns <= dots.size()) return text.substr(0, columns);
    return text.substr(0, columns - dots.size()) + dots;
}

std::vector<Box> paint_around(const ScreenLayout& layout, int space_w, int space_h, const AroundPicture& around,
                              unsigned parts, PaletteCanvas& canvas, const AroundPicture* shown) {
    std::vector<Box> painted;
    if (!layout.rulers) return painted;
    Clipped out(canvas, space_w, space_h);
    if (parts & around_marks) paint_marks(layout, around, out, painted);
    if (parts & around_labels) paint_labels(layout, space_w, space_h, around, shown, out, painted);
    const BandLines band = band_lines(layout, around);
    const unsigned line_parts[2] = {around_readout | around_message, around_pointer};
    for (int i = 0; i < 2; ++i) {
        if (!(parts & line_parts[i])) continue;
        const Box box = band.line_box(i);
        const BandLines before = shown ? band_lines(layout, *shown) : BandLines{};
        if (shown && before.scale == band.scale && before.y == band.y) {
            // From the line's start to the end of the longer of the line shown and the new one.
            const int end_before = i == 0 ? before.message_x + text_width(before.message, before.scale)
                                          : before.x + text_width(before.lines[1], before.scale);
            const int end_now = i == 0 ? band.message_x + text_width(band.message, band.scale)
                                       : band.x + text_width(band.lines[1], band.scale);
            const int from = std::min(before.x, band.x);
            const Box span{from, box.y, std::max(end_before, end_now) - from, box.h};
            out.fill(span, BLACK);
            painted.push_back(span);
        } else {
            out.fill(box, BLACK);
            painted.push_back(box);
        }
        draw_text(out, band.x, box.y, band.scale, band.lines[i], i == 0 ? ruler_colour : mark_colour);
        if (i == 0) draw_text(out, band.message_x, box.y, band.scale, band.message, mark_colour);
    }
    // Each rectangle as much of it as lies in the space.
    for (Box& b : painted) {
        const int x0 = std::max(b.x, 0), y0 = std::max(b.y, 0);
        b = {x0, y0, std::max(0, std::min(b.x + b.w, space_w) - x0), std::max(0, std::min(b.y + b.h, space_h) - y0)};
    }
    std::erase_if(painted, [](const Box& b) { return b.empty(); });
    return painted;
}
