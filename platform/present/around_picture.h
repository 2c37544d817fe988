// What is drawn around the picture, never over it: the x ruler under it, the y ruler left of it,
// the pointer's marks on both, a marked x interval, and the band's lines (the readout, the value
// under the pointer, a message). Drawn in the 8 x 8 font in the panel's colours, into whatever
// pixels a back end has (PaletteCanvas), where place_screen puts them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display.h"
#include "screen_layout.h"

// Everything around the picture, in picture pixels where it is a place on the picture.
struct AroundPicture {
    FrameRulers rulers;
    std::string readout;  // the view in words
    std::string pointer;  // "at x X, f(x) Y", "" while the pointer is off the picture
    std::string message;  // a save's result or a limit reached, "" for none
    int pointer_column = -1, pointer_row = -1;  // the pointer's picture pixel, -1 off the picture
    int marked_from = -1, marked_to = -1;        // an x interval being marked (columns), -1 for none
};

// The parts a back end can paint on their own: a pointer's move repaints only the marks and the
// pointer's line.
enum AroundPart : unsigned {
    around_marks = 1,       // the rulers' tick strips along the picture's edges: ticks, marks, the interval
    around_labels = 2,      // the rulers' labels
    around_readout = 4,     // the band's first line: the readout and, after it, a message
    around_pointer = 8,     // the band's second line
    around_message = 16,    // the same first line
    around_everything = 31,
};

// Colours, from the panel's: ticks and labels as its credit lines, the readout too; the pointer's
// marks and a message as its title; a marked interval as its formula.
inline constexpr uint8_t ruler_colour = 7;     // LIGHTGRAY
inline constexpr uint8_t mark_colour = 15;     // WHITE
inline constexpr uint8_t interval_colour = 8;  // DARKGRAY

// Where a back end's pixels are filled: a rectangle in one palette colour, already clipped to
// the space by the caller of fill (paint_around clips).
class PaletteCanvas {
public:
    virtual ~PaletteCanvas() = default;
    virtual void fill(int x, int y, int w, int h, uint8_t colour) = 0;
};

// The band's two lines at the largest whole scale at which the readout and the pointer's line fit
// the band's width (no larger than the picture's scale rounded up, at least 1), and where each goes:
// the readout with a message two characters after it (shortened to the band by fitted_message), then
// the pointer's reading.
struct BandLines {
    int scale = 1;
    int x = 0, y = 0;  // the first line's top-left
    std::string lines[2];
    int message_x = 0;    // where the message starts on the first line
    std::string message;
    Box line_box(int line) const;  // the rows one line takes, the band's whole width
    int band_w = 0;
};
BandLines band_lines(const ScreenLayout& layout, const AroundPicture& around);

// A message made to fit `columns` characters without breaking a word: the longest word holding a
// '/' (a path) shortened in its middle with "..." before its last '/', so that the file's name
// stays; a message that still does not fit is cut at its end with "...".
std::string fitted_message(const std::string& message, size_t columns);

// Paints `parts` (AroundPart bits) of what lies around the picture of a layout with rulers: each
// part's rectangles are cleared to black first, then drawn; nothing inside the picture is touched,
// nothing outside the space. With `shown`, what the canvas shows now in the same layout, only its
// labels and band text are cleared instead of all their room (the same pixels in the end, fewer
// filled), and only the rectangles of those labels and texts and of the new ones are returned.
// Returns the rectangles painted, each cut to the space (none empty), for a back end that shows
// only those.
std::vector<Box> paint_around(const ScreenLayout& layout, int space_w, int space_h, const AroundPicture& around,
                              unsigned parts, PaletteCanvas& canvas, const AroundPicture* shown = nullptr);
