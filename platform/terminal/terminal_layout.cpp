/*
 * Fits a picture, its rulers and its text line into a terminal's cells, and caps the picture by
 * what the link can carry. lay_out_picture runs laid_out with room kept for the rulers, then
 * without it if that does not fit. link_limit lays the picture out with no cap from the link,
 * estimates its sending time from one timed frame, and returns a cap in the form lay_out_picture
 * takes. Nothing is kept between calls.
 */
#include "terminal_layout.h"

#include <algorithm>

#include "graphics.h"

namespace {

constexpr int line_rows = 1;  // the line under the picture

std::string cells_text(int columns, int rows) { return std::to_string(columns) + " x " + std::to_string(rows); }

}  // namespace

namespace {

// The picture laid out in the terminal with `left` columns and `below` rows kept free for the
// rulers beside it; fits false where the picture left is smaller than the least worth showing.
PictureLayout laid_out(const TerminalSize& size, PictureGrain grain, int limit_w, int limit_h, int left, int below) {
    PictureLayout layout;
    const bool half_cells = grain == PictureGrain::half_cells;
    // Rounded down to whole pixels: 805 pixels over 80 columns give 10. An unknown size of 0 gives
    // 0, which is turned away below.
    const int cell_w = half_cells ? 1 : size.width / size.columns;
    const int cell_h = half_cells ? 2 : size.height / size.rows;
    layout.cell_w = cell_w;
    layout.cell_h = cell_h;
    layout.line_row = size.rows - line_rows;
    if (cell_w <= 0 || cell_h <= 0) {
        layout.too_small = wrapped_lines("The terminal does not say its size in pixels: no picture", size.columns);
        return layout;
    }
    const int least_w = half_cells ? least_cells_picture_w : least_picture_w;
    const int least_h = half_cells ? least_cells_picture_h : least_picture_h;
    const int picture_columns = size.columns - left;
    const int picture_rows = size.rows - line_rows - below;
    const PictureGrid grid{cell_w, cell_h, half_cells ? 0 : limit_w, half_cells ? 0 : limit_h};
    // An area with no columns or rows left never reaches place_picture; the zero place fails the
    // size test instead.
    const PicturePlace place = picture_columns > 0 && picture_rows > 0
                                   ? place_picture(picture_columns * cell_w, picture_rows * cell_h, grid)
                                   : PicturePlace{0, 0, 0, 0, 0, 0};
    if (place.w < least_w || place.h < least_h) {
        // The cells that give the least picture worth showing, with the line under it.
        const int columns = (least_w + cell_w - 1) / cell_w;
        // Both divisions round up, so the advice is enough: with cells of 9 x 18 pixels, 160 x 120
        // needs 18 columns and 7 rows, 8 with the line.
        const int rows = (least_h + cell_h - 1) / cell_h + line_rows;
        layout.too_small = wrapped_lines("The picture needs at least " + cells_text(columns, rows) +
                                             " cells; the terminal has " + cells_text(size.columns, size.rows),
                                         size.columns);
        // Moved up so that the last message line lands on the bottom row: two lines in 24 rows
        // start at row 22. More lines than rows start at 0.
        layout.line_row = std::max(0, size.rows - static_cast<int>(layout.too_small.size()));
        return layout;
    }
    layout.fits = true;
    layout.place = place;
    layout.place.x += left * cell_w;  // in the terminal's whole space, as the mouse reports it
    // Taken after the shift, so it counts the columns kept on the left; lay_out_picture subtracts
    // them again to find the y ruler.
    layout.column = layout.place.x / cell_w;
    layout.row = place.y / cell_h;
    layout.columns = (place.w + cell_w - 1) / cell_w;
    layout.rows = (place.h + cell_h - 1) / cell_h;
    layout.line_row = layout.row + layout.rows + below;
    return layout;
}

}  // namespace

PictureLayout lay_out_picture(const TerminalSize& size, PictureGrain grain, int limit_w, int limit_h) {
    // Also guards laid_out's divisions by columns and rows. The empty layout has no message lines.
    if (size.columns <= 0 || size.rows <= 0) return {};
    PictureLayout with_rulers = laid_out(size, grain, limit_w, limit_h, y_ruler_columns, x_ruler_rows);
    if (with_rulers.fits) {
        with_rulers.rulers = true;
        with_rulers.y_ruler_column = with_rulers.column - y_ruler_columns;
        with_rulers.x_ruler_row = with_rulers.row + with_rulers.rows;
        return with_rulers;
    }
    return laid_out(size, grain, limit_w, limit_h, 0, 0);
}

PictureLimit link_limit(const TerminalSize& size, const LinkSample& sample, int frame_ms, double fractional_cost,
                        int terminal_max_w, int terminal_max_h) {
    const PictureLimit own{SURFACE_WIDTH, SURFACE_HEIGHT};
    // An answer's time includes a round trip, so only the rest of the frame time is left for the
    // bytes.
    const int64_t budget_ms = frame_ms - sample.round_trip_ms;
    if (sample.bytes == 0 || sample.pixels <= 0 || budget_ms <= 0) return own;
    // At least 1 ms, since the rate divides by it and an answer may come as fast as a bare
    // query's.
    const double transfer_ms = static_cast<double>(std::max<int64_t>(1, sample.answer_ms - sample.round_trip_ms));
    const double bytes_per_ms = static_cast<double>(sample.bytes) / transfer_ms;
    const double bytes_per_pixel = static_cast<double>(sample.bytes) / sample.pixels;
    // With 100000 bytes for 200000 pixels at 500 bytes per ms, a budget of 200 ms carries 200000
    // pixels at a whole scale, but 50000 at a fractional cost of 4.
    const auto arrives = [&](const PicturePlace& place) {
        const double cost = place.whole > 0 ? 1 : fractional_cost;
        return static_cast<double>(place.w) * place.h * bytes_per_pixel * cost / bytes_per_ms <= static_cast<double>(budget_ms);
    };
    const PictureLayout free = lay_out_picture(size, PictureGrain::pixels, terminal_max_w, terminal_max_h);
    if (!free.fits || arrives(free.place)) return {terminal_max_w, terminal_max_h};
    // Scale 1 is the floor and is not tested, so a very slow link still gets it.
    PictureLimit best = own;
    for (int scale = 2; scale <= free.place.w / SURFACE_WIDTH + 1; ++scale) {
        const PicturePlace whole{0, 0, SURFACE_WIDTH * scale, SURFACE_HEIGHT * scale, scale, scale};
        // The pixels grow with the square of the scale, so once one is too slow the larger ones
        // are too.
        if (!arrives(whole)) break;
        best = {whole.w, whole.h};
    }
    return best;
}

std::string centred_line(const std::string& text, int columns) {
    if (columns <= 0) return {};
    // Counted and cut by characters: a UTF-8 character is its first byte and the continuation
    // bytes after it, never split.
    const auto continuation = [&](size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
    size_t end = 0;
    int characters = 0;
    while (end < text.size() && characters < columns) {
        ++end;
        while (end < text.size() && continuation(end)) ++end;
        ++characters;
    }
    // Only the left padding is written: "abc" in 8 columns gets 2 spaces before it and none after.
    return std::string(static_cast<size_t>((columns - characters) / 2), ' ') + text.substr(0, end);
}

std::vector<std::string> wrapped_lines(const std::string& text, int columns) {
    std::vector<std::string> lines;
    if (columns <= 0) return lines;
    const size_t width = static_cast<size_t>(columns);
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        const size_t space = text.find(' ', at);
        std::string word = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
        at = space == std::string::npos ? text.size() : space + 1;
        if (word.size() > width) word.resize(width);
        // The 1 is the joining space: at width 11 "The picture" just fits, and "needs" starts the
        // next line.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    // Empty text still gives one empty line; only a width of 0 or less gives none.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}
