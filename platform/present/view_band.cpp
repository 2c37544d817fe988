#include "view_band.h"

#include <algorithm>

#include "font8x8.h"
#include "graphics.h"

namespace {

// Rows of one line: the 8 of the glyphs and 2 between lines, in font pixels.
constexpr int line_pitch = 10;
// The space kept between the text and the picture or the screen's edge, in font pixels.
constexpr int margin = 4;

// The readout's colour is the panel's credit lines'; a message stands out in the title's.
constexpr uint8_t readout_colour = LIGHTGRAY;
constexpr uint8_t message_colour = WHITE;
constexpr uint8_t help_colour = LIGHTGRAY;

size_t longest(const std::vector<std::string>& lines) {
    size_t n = 0;
    for (const std::string& l : lines) n = std::max(n, l.size());
    return n;
}

// "x A to B, y C to D" as "x A", "to B", "y C", "to D": short lines for a narrow band.
std::vector<std::string> readout_lines(const std::string& readout) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < readout.size()) {
        size_t cut = readout.find(" to ", at);
        const size_t comma = readout.find(", ", at);
        if (cut == std::string::npos || (comma != std::string::npos && comma < cut)) cut = comma;
        if (cut == std::string::npos) cut = readout.size();
        lines.push_back(readout.substr(at, cut - at));
        at = cut;
        if (readout.compare(at, 2, ", ") == 0) at += 2;
        if (readout.compare(at, 1, " ") == 0) at += 1;
    }
    return lines;
}

// A message cut into lines of at most `columns` characters, at spaces where it can be.
std::vector<std::string> broken(const std::string& message, size_t columns) {
    std::vector<std::string> lines;
    if (columns == 0) return lines;
    size_t at = 0;
    while (at < message.size()) {
        size_t end = std::min(message.size(), at + columns);
        if (end < message.size()) {
            const size_t space = message.rfind(' ', end);
            if (space != std::string::npos && space > at) end = space;
        }
        lines.push_back(message.substr(at, end - at));
        at = end;
        while (at < message.size() && message[at] == ' ') ++at;
    }
    return lines;
}

int text_height(size_t lines) { return lines == 0 ? 0 : static_cast<int>(lines) * line_pitch - 2; }

}  // namespace

BandText band_text(int drawable_w, int drawable_h, const PicturePlace& picture, const std::string& readout,
                   const std::string& message) {
    const int picture_scale = std::max(1, picture.w / SURFACE_WIDTH);
    const int below = drawable_h - (picture.y + picture.h);
    // Under the picture: the whole readout on one line, the message under it.
    for (int scale = picture_scale; scale >= 1; --scale) {
        const int columns = (drawable_w - 2 * margin * scale) / (FONT_CELL * scale);
        if (columns < static_cast<int>(readout.size())) continue;
        std::vector<std::string> lines = {readout};
        for (std::string& l : broken(message, static_cast<size_t>(columns))) lines.push_back(std::move(l));
        if (text_height(lines.size()) + 2 * margin > below / scale) continue;
        BandText text;
        text.scale = scale;
        const int width = static_cast<int>(longest(lines)) * FONT_CELL * scale;
        // Centred under the picture; a line wider than the picture is moved left to stay inside
        // the margins.
        text.x = picture.x + std::max(0, (picture.w - width) / 2);
        text.x = std::clamp(text.x, margin * scale, std::max(margin * scale, drawable_w - margin * scale - width));
        text.y = picture.y + picture.h + margin * scale;
        text.colours.assign(lines.size(), message_colour);
        text.colours[0] = readout_colour;
        text.lines = std::move(lines);
        return text;
    }
    // Left of the picture: short lines, at the bottom of the band, beside the x axis' end.
    const std::vector<std::string> short_lines = readout_lines(readout);
    for (int scale = picture_scale; scale >= 1; --scale) {
        const int columns = (picture.x - 2 * margin * scale) / (FONT_CELL * scale);
        if (columns < static_cast<int>(longest(short_lines))) continue;
        std::vector<std::string> lines = short_lines;
        for (std::string& l : broken(message, static_cast<size_t>(columns))) lines.push_back(std::move(l));
        if (text_height(lines.size()) + margin > picture.h / scale) continue;
        BandText text;
        text.scale = scale;
        text.x = margin * scale;
        text.y = picture.y + picture.h - (text_height(lines.size()) + margin) * scale;
        text.colours.assign(lines.size(), message_colour);
        std::fill_n(text.colours.begin(), short_lines.size(), readout_colour);
        text.lines = std::move(lines);
        return text;
    }
    return {};
}

BandText help_text(int /*drawable_w*/, int drawable_h, const PicturePlace& picture,
                   const std::vector<std::string>& lines) {
    if (lines.empty()) return {};
    const int picture_scale = std::max(1, picture.w / SURFACE_WIDTH);
    const int right_x = picture.x + picture.w;
    const int right_w = std::max(0, picture.x);  // the picture is centred: both bands are as wide
    for (int scale = picture_scale; scale >= 1; --scale) {
        const int columns = (right_w - 2 * margin * scale) / (FONT_CELL * scale);
        if (columns < static_cast<int>(longest(lines))) continue;
        if ((text_height(lines.size()) + margin) * scale > drawable_h - picture.y) continue;
        BandText text;
        text.scale = scale;
        text.x = right_x + margin * scale;
        text.y = picture.y;
        text.lines = lines;
        text.colours.assign(lines.size(), help_colour);
        return text;
    }
    return {};
}

BandBitmap band_bitmap(const BandText& text) {
    BandBitmap b;
    b.width = static_cast<int>(longest(text.lines)) * FONT_CELL;
    b.height = text_height(text.lines.size());
    b.pixels.assign(static_cast<size_t>(b.width) * static_cast<size_t>(b.height), BLACK);
    for (size_t l = 0; l < text.lines.size(); ++l) {
        const std::string& line = text.lines[l];
        for (size_t c = 0; c < line.size(); ++c) {
            const uint8_t* glyph = font8x8_glyph(line[c]);
            for (int row = 0; row < FONT_CELL; ++row) {
                for (int col = 0; col < FONT_CELL; ++col) {
                    if (!(glyph[row] & (0x80 >> col))) continue;
                    const size_t y = l * line_pitch + static_cast<size_t>(row);
                    const size_t x = c * FONT_CELL + static_cast<size_t>(col);
                    b.pixels[y * static_cast<size_t>(b.width) + x] = text.colours[l];
                }
            }
        }
    }
    return b;
}
