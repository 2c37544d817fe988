/*
 * Carries out the runs that need no display: saving a view as a PNG and writing its samples as a
 * table. Both draw the frame first, because the pixels, rulers, readout and sample positions are
 * read from the state that drawing leaves behind. Output is built whole in memory and then sent to
 * standard output or to a named file. Failures become a message and exit status 2, and the
 * dispatcher at the end hands the status on, or nothing when the viewer should run.
 */
#include "view_files.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "command_line.h"
#include "fit.h"
#include "float_text.h"
#include "frame.h"
#include "frame_rulers.h"
#include "report_picture.h"
#include "graphics.h"
#include "krivon1.h"
#include "message_text.h"
#include "png_file.h"
#include "screenshot.h"
#include "standard_streams.h"
#include "view_readout.h"
#include "temporary_file.h"
#include "write_all.h"

namespace {

// The shortest decimal that reads back as the same working-precision value.
std::string shortest_real(real value) {
    char text[64];
    // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
    const std::to_chars_result r = working::to_chars(text, text + sizeof text, value);
    return std::string(text, r.ptr);
}

int refuse(const std::string& option, const std::string& where, const std::string& reason) {
    message_line("krivon: " + option + ": " + printable(where) + ": " + printable(reason));
    return 2;
}

}  // namespace

Status picture_time(const char* source_date_epoch, std::time_t& when) {
    // Only an unset variable means the present time; one that is set but empty goes on to the
    // parser and is refused.
    if (!source_date_epoch) {
        when = std::time(nullptr);
        return {};
    }
    const std::string_view text = source_date_epoch;
    long long seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // from_chars stops at the first character it cannot use, so "12x" yields 12 and is caught by
    // comparing the end pointer. A number too large for long long is caught by the error code. The
    // emptiness test comes first so that text[0] is not read from an empty text.
    if (text.empty() || text[0] == '-' || text[0] == '+' || error != std::errc() || end != text.data() + text.size()) {
        return Status::failure("SOURCE_DATE_EPOCH '" + std::string(text) + "' is not a whole number of seconds since 1970");
    }
    constexpr long long last_second_of_9999 = 253402300799;  // the last a Creation Time's year of four digits holds
    if (seconds > last_second_of_9999) {
        return Status::failure("SOURCE_DATE_EPOCH '" + std::string(text) + "' lies beyond the year 9999");
    }
    when = static_cast<std::time_t>(seconds);
    return {};
}

int save_view_picture(const PictureRequest& request) {
    std::time_t when = 0;
    // The time is settled before anything is drawn, so a bad SOURCE_DATE_EPOCH ends the run with
    // no output written.
    if (const Status timed = picture_time(std::getenv("SOURCE_DATE_EPOCH"), when); !timed.ok()) {
        message_line("krivon: --save: " + printable(timed.reason));
        return 2;
    }
    const bool to_output = request.path == "-";
    if (to_output && isatty(STDOUT_FILENO)) {
        message_line("krivon: --save: standard output is a terminal: name a file, or send it into a pipe");
        return 2;
    }
    // This must come before surface_pixels, frame_rulers and view_readout, which describe the
    // frame last drawn.
    draw_view_frame(request.view);
    PngPicture picture;
    picture.pixels = surface_pixels();
    picture.width = SURFACE_WIDTH;
    picture.height = SURFACE_HEIGHT;
    picture.scale = request.scale;
    // A document's build writes many: zlib's quicker search halves its part of a run (the file is
    // about 8 KB instead of 6 at the start view, the pixels the same).
    picture.compression = PngCompression::quick;
    // Declared outside the block because picture.pixels may point into its buffer, which has to
    // live until the PNG has been encoded.
    ReportPicture report;
    if (request.with_rulers) {
        AroundPicture around;
        around.rulers = frame_rulers();
        around.readout = view_readout();
        report = report_picture(surface_pixels(), around, request.scale);
        picture.pixels = report.pixels.data();
        picture.width = report.width;
        picture.height = report.height;
        // The report was already composed at the requested scale, so leaving the scale in place
        // would enlarge it a second time: a scale of 2 would give 4.
        picture.scale = 1;
    }
    picture.texts = picture_texts(view_readout(), when);
    // Made in memory and written in one piece: libpng's many small writes cost more than the picture.
    std::vector<uint8_t> png;
    // Encoding finishes before the destination is touched, so a failure here leaves a file already
    // at that path as it was.
    if (const Status made = write_png_to_memory(picture, png); !made.ok()) {
        return refuse("--save", to_output ? "standard output" : request.path, made.reason);
    }
    const auto write_picture = [&](int fd) {
        // write_all gives 0 or an errno value, which is turned into the Status that write_file
        // expects from its callback.
        const int error = write_all(fd, png.data(), png.size());
        return error == 0 ? Status{} : Status::from_errno(error);
    };
    if (to_output) {
        const Status written = write_picture(STDOUT_FILENO);
        return written.ok() ? 0 : refuse("--save", "standard output", written.reason);
    }
    // Not synced: a document's build writes many, and wants them as quickly as cp writes a file.
    const Status written = write_file(
        request.path, WhenTaken::replace, write_picture, Durability::system_writes);
    return written.ok() ? 0 : refuse("--save", request.path, written.reason);
}

std::string view_table(XRange view) {
    // Drawing fits the view, and sample_x takes its positions from that fit; without it the rows
    // would belong to an earlier range.
    draw_view_frame(view);
    std::string text = "column,x,f(x)\n";
    for (int16_t column = 0; column < getmaxx(); ++column) {
        const float x = sample_x(column);
        text += std::to_string(column) + "," + shortest_decimal(x) + "," + shortest_real(krivon1(x)) + "\n";
    }
    return text;
}

int write_view_table(XRange view, const std::string& path) {
    const std::string text = view_table(view);
    // An empty path stands for standard output here, whereas the picture uses "-" for it.
    if (path.empty()) {
        std::fputs(text.c_str(), stdout);
        return 0;  // a failure to write it is reported when the program ends
    }
    const Status written = write_file(path, WhenTaken::replace, [&](int fd) {
        const int error = write_all(fd, text.data(), text.size());
        return error == 0 ? Status{} : Status::from_errno(error);
    }, Durability::system_writes);
    return written.ok() ? 0 : refuse("--table", path, written.reason);
}

// An empty result tells the caller to go on to the viewer. The other kinds pass their status
// through standard_output_finish, which matters for the table, whose text may still be waiting in
// stdout's buffer.
std::optional<int> finish_without_a_screen(const CommandLine& command_line) {
    switch (command_line.kind) {
        case RunKind::answered: return standard_output_finish(command_line.status);
        case RunKind::save:
            return standard_output_finish(save_view_picture(
                {command_line.start, command_line.path, command_line.scale, command_line.with_rulers}));
        case RunKind::table: return standard_output_finish(write_view_table(command_line.start, command_line.path));
        case RunKind::viewer: break;
    }
    return std::nullopt;
}
