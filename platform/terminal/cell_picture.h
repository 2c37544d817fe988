// The frame in text cells, for a terminal that shows no pictures: each cell an upper half block
// (U+2580), its top half the foreground colour and its bottom half the background, so that a
// cell is two pixels of the picture one above the other.
#pragma once

#include <string>

#include "terminal_picture.h"

// The colours as SGR gives them: 24-bit (38;2;r;g;b) where the terminal has direct colour, else
// the one of SGR's 16 colours of the same name as the palette's (SGR's 1 is red where the
// palette's 1 is blue): black, blue, green, cyan, red, magenta, brown as SGR's yellow, light grey
// as white, and the light ones as SGR's bright ones.
enum class CellColours { sixteen, direct };

// The SGR colour (0..15, 8..15 the bright ones) of a palette index for CellColours::sixteen.
int sgr_colour(uint8_t index);

// The sequences that draw `picture` (palette indices, one a half cell: picture.width columns,
// (picture.height + 1) / 2 rows, an odd last row's lower halves black) with its top-left cell at
// `row`, `column` (from 0), the colours given back to the terminal's own at the end.
std::string cell_picture(const TerminalPicture& picture, int row, int column, CellColours colours);
