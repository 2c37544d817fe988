// A view written to a file without any screen: its picture (--save) or the numbers behind it
// (--table). No display, terminal or window is opened, and nothing is printed on success.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "status.h"
#include "x_range.h"

struct PictureRequest {
    XRange view = initial_view;
    std::string path;  // "-": standard output, which must not be a terminal
    int scale = 1;     // 1 to 8, nearest neighbour
    bool with_rulers = false;  // the report picture: the frame with its rulers and readout around it
};

// The time a saved picture says it was made, in `when`: SOURCE_DATE_EPOCH (whole seconds since
// 1970, digits only, up to the year 9999) where it is set, so that the same view gives the same
// bytes; else the clock's. Why not when the variable is set but not such a number.
Status picture_time(const char* source_date_epoch, std::time_t& when);

// Writes the picture of the request (the frame, or with_rulers the report picture of
// report_picture.h) as a PNG with a screenshot's text chunks (Title, Description
// the view's readout, Software, Creation Time), to the file through a temporary name renamed over
// it, or to standard output. Returns the exit status: 0, or 2 with the one line
// "krivon: --save: <path>: <reason>" on standard error (the path escaped as printable() does) and
// no file left behind.
int save_view_picture(const PictureRequest& request);

// The rows of --table for `view`: "column,x,f(x)", then one line per column the curve is drawn at,
// its x (the float the frame samples) and f(x) (as the frame computed it, at working precision),
// each the shortest decimal that reads back as the same value.
std::string view_table(XRange view);

// Writes view_table to `path` ("" for standard output) as save_view_picture writes its file.
// Returns the exit status: 0, or 2 with "krivon: --table: <path>: <reason>".
int write_view_table(XRange view, const std::string& path);

struct CommandLine;

// Does what `command_line` asks when that needs no screen, and returns the exit status
// (standard_output_finish's): the answer it holds (--help, --version, a refused argument, written
// already), --save's picture or --table's numbers. Nothing for a run of the viewer.
std::optional<int> finish_without_a_screen(const CommandLine& command_line);
