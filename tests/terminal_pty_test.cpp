// The built program in a pseudo-terminal that plays a sixel terminal, a kitty terminal, WezTerm
// and terminals without pictures: the frames of a key walk, flow control, resizing, and every way
// out giving the terminal back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "frame.h"
#include "frame_rulers.h"
#include "report_picture.h"
#include "view_readout.h"
#include "credits.h"
#include "png_file.h"
#include "terminal_layout.h"
#include "terminal_picture.h"
#include "terminal_pictures.h"
#include "terminal_player.h"
#include "test_support.h"

namespace {

constexpr int wide_columns = 200, wide_rows = 70;  // 1600 x 1120 pixels: room for the picture at 2x

struct Key {
    std::string bytes;
    const char* name;
};

const Key walk[] = {{"+", "plus"}, {"\x1b[D", "left"},    {"\x1bOC", "right"}, {"\x1bOk", "plus"},
                    {"-", "minus"}, {"\x1b[C", "right"},   {"\x1b[1~", "home"}, {"\x1bOm", "minus"},
                    {"\x1bOD", "left"}, {"\x1bOH", "home"}};

std::string modes_differ(const termios& a, const termios& b) {
    std::string out;
    if (a.c_iflag != b.c_iflag) out += " c_iflag";
    if (a.c_oflag != b.c_oflag) out += " c_oflag";
    if (a.c_cflag != b.c_cflag) out += " c_cflag";
    if (a.c_lflag != b.c_lflag) out += " c_lflag";
    for (size_t i = 0; i < NCCS; ++i) {
        if (a.c_cc[i] != b.c_cc[i]) out += " c_cc[" + std::to_string(i) + "]";
    }
    return out;
}

// Everything the program took is given back: the modes, the main screen, the cursor, the
// keyboard protocol's stack and the title's.
void expect_given_back(const PlayedTerminal& t, const char* how) {
    EXPECT_EQ(modes_differ(t.modes(), t.modes_before()), "") << how;
    // A reply that came after the modes were given back would be echoed, and a shell would read it.
    std::string text = t.stray;
    for (const auto& [row, line] : t.lines) text += line;
    EXPECT_EQ(text.find("^["), std::string::npos) << how << ": " << text;
    EXPECT_FALSE(t.alternate_screen) << how;
    EXPECT_FALSE(t.cursor_hidden) << how;
    EXPECT_EQ(t.keyboard_pushes, 0) << how;
    EXPECT_EQ(t.title_pushes, 0) << how;
}

// Waits for the first frame, all of it: its query, the last of its bytes, has come.
bool first_frame_in(PlayedTerminal& t) {
    return t.run_until([&] { return t.pictures.size() == 1 && t.frame_queries == 1; });
}

const std::string closing_text = std::string(credit_line_1) + credit_line_2 + "\n\n";

class TerminalRun : public ::testing::TestWithParam<PlayedKind> {};

}  // namespace

namespace {

std::string kind_text(PlayedKind kind) {
    switch (kind) {
        case PlayedKind::kitty: return "Kitty";
        case PlayedKind::sixel: return "Sixel";
        case PlayedKind::iterm: return "WezTerm";
        case PlayedKind::no_pictures: return "NoPictures";
        case PlayedKind::sixteen_colours: return "SixteenColours";
    }
    return "?";
}

}  // namespace

void PrintTo(PlayedKind kind, std::ostream* out) { *out << kind_text(kind); }

namespace {

std::string kind_name(const ::testing::TestParamInfo<PlayedKind>& info) { return kind_text(info.param); }

TEST_P(TerminalRun, AKeyWalkShowsEachFrameThenEscGivesTheTerminalBack) {
    PlayedTerminal t(GetParam(), KRIVON_BINARY, {"--terminal"}, wide_columns, wide_rows);
    ASSERT_TRUE(first_frame_in(t)) << t.stray;
    EXPECT_TRUE(t.alternate_screen);
    EXPECT_TRUE(t.cursor_hidden);
    EXPECT_EQ(t.keyboard_pushes, GetParam() == PlayedKind::kitty ? 1 : 0);
    std::vector<int> codes;
    for (size_t i = 0; i <= std::size(walk); ++i) {
        const ShownPicture& shown = t.pictures.back();
        const std::vector<uint8_t> expected = frame_after_keys(codes);
        EXPECT_EQ(shown.error, "") << "after " << i << " keys";
        EXPECT_EQ(differences(shown.frame, expected), "") << "after " << i << " keys";
        // The first picture at its own size; from the next on at twice it, which the terminal has
        // room for and the link carries in time, unless the machine is very busy. Centred in what
        // the rulers leave, above the line either way.
        const int scale = shown.scale;
        EXPECT_TRUE(scale == 1 || (scale == 2 && i > 0)) << scale;
        EXPECT_EQ(shown.column, y_ruler_columns + (wide_columns - y_ruler_columns - 80 * scale) / 2);
        EXPECT_EQ(shown.row, (wide_rows - 30 * scale - 1 - x_ruler_rows) / 2);
        const std::string& line = t.lines[shown.row + 30 * scale + x_ruler_rows];
        EXPECT_NE(line.find("x "), std::string::npos) << line;
        EXPECT_EQ(t.title.rfind("Krivon v1.2 \u2014 x ", 0), 0u) << t.title;
        EXPECT_NE(t.title.find(line.substr(line.find_first_not_of(' '))), std::string::npos) << t.title << " / " << line;
        if (i == std::size(walk)) break;
        t.type(walk[i].bytes);
        codes = codes + keys(walk[i].name);
        ASSERT_TRUE(t.run_until([&] { return t.pictures.size() == i + 2 && t.frame_queries == static_cast<int>(i) + 2; }))
            << walk[i].name;
    }
    t.type("\x1b");
    ASSERT_TRUE(t.run_until([&] { return t.exited(); }));
    EXPECT_TRUE(WIFEXITED(t.wait_status()) && WEXITSTATUS(t.wait_status()) == 0) << t.wait_status();
    expect_given_back(t, "Esc");
    EXPECT_EQ(t.standard_output(), closing_text);
    EXPECT_EQ(t.stray.find("krivon"), std::string::npos) << "a start that works says nothing: " << t.stray;
}

TEST_P(TerminalRun, TwoKeysInOneReadGiveOneFrame) {
    PlayedTerminal t(GetParam(), KRIVON_BINARY, {"--terminal"}, wide_columns, wide_rows);
    ASSERT_TRUE(first_frame_in(t));
    t.type("++");
    ASSERT_TRUE(t.run_until([&] { return t.pictures.size() == 2 && t.frame_queries == 2; }));
    t.type("\x03");  // Ctrl-C ends it as Esc does, and a third frame would have come before it
    ASSERT_TRUE(t.run_until([&] { return t.exited(); }));
    ASSERT_EQ(t.pictures.size(), 2u);
    EXPECT_EQ(differences(t.pictures[1].frame, frame_after_keys(keys("plus", 2))), "");
    EXPECT_TRUE(WIFEXITED(t.wait_status()) && WEXITSTATUS(t.wait_status()) == 0) << t.wait_status();
    expect_given_back(t, "Ctrl-C");
    EXPECT_EQ(t.standard_output(), closing_text);
}

TEST_P(TerminalRun, NoFrameIsSentBeforeTheTerminalAnsweredTheLastOne) {
    PlayedTerminal t(GetParam(), KRIVON_BINARY, {"--terminal"}, wide_columns, wide_rows);
    ASSERT_TRUE(first_frame_in(t));
    t.hold_replies = true;
    t.type("+");
    ASSERT_TRUE(t.run_until([&] { return t.pictures.size() == 2 && t.replies_held == 1; }));
    // Keys one at a time, each with time to be drawn if the program did not wait.
    for (const char* k : {"+", "-", "\x1b[D", "-"}) {
        t.type(k);
        t.run_for(150);
    }
    EXPECT_EQ(t.pictures.size(), 2u);
    t.hold_replies = false;
    t.release_replies();
    ASSERT_TRUE(t.run_until([&] { return t.pictures.size() == 3 && t.frame_queries == 3; }));
    t.run_for(300);
    EXPECT_EQ(t.pictures.size(), 3u) << "the frame after the keys is drawn once";
    EXPECT_EQ(differences(t.pictures.back().frame, frame_after_keys(keys("plus", 2) + keys("minus") + keys("left") + keys("minus"))), "");
}

TEST_P(TerminalRun, EscWhileAFrameIsOnItsWayWaitsForItsReplyBeforeGivingTheTerminalBack) {
    PlayedTerminal t(GetParam(), KRIVON_BINARY, {"--terminal"}, wide_columns, wide_rows);
    ASSERT_TRUE(first_frame_in(t));
    t.hold_replies = true;
    t.type("+");
    ASSERT_TRUE(t.run_until([&] { return t.replies_held == 1; }));
    t.type("\x1b[27u");
    t.run_for(300);  // long enough to end, if the program did not wait
    EXPECT_FALSE(t.exited());
    t.hold_replies = false;
    t.release_replies();
    ASSERT_TRUE(t.run_until([&] { return t.exited(); }));
    t.run_for(100);  // anything echoed after the end
    expect_given_back(t, "Esc with a frame on its way");
    EXPECT_EQ(t.standard_output(), closing_text);
}

// The picture's size and place in a terminal of `columns` x `rows` cells of 8 x 16 pixels: as
// large as there is room for, or, where the first frame took long (a busy machine), within the
// picture's own size.
PicturePlace place_in(int columns, int rows, int shown_width) {
    const TerminalSize size{columns, rows, columns * 8, rows * 16};
    const PicturePlace room = lay_out_picture(size, PictureGrain::pixels).place;
    return shown_width == room.w ? room : lay_out_picture(size, PictureGrain::pixels, 640, 480).place;
}

TEST_P(TerminalRun, AResizeRedrawsCentredAtTheSizeThereIsRoomForAndATerminalTooSmallSaysSo) {
    PlayedTerminal t(GetParam(), KRIVON_BINARY, {"--terminal"}, wide_columns, wide_rows);
    ASSERT_TRUE(first_frame_in(t));
    const struct {
        int columns, rows;
    } sizes[] = {{100, 41}, {80, 24}};
    for (const auto& size : sizes) {
        const size_t shown = t.pictures.size();
        t.resize(size.columns, size.rows);
        ASSERT_TRUE(t.run_until([&] { return t.pictures.size() == shown + 1; })) << size.columns;
        const ShownPicture& picture = t.pictures.back();
        const PicturePlace place = place_in(size.columns, size.rows, picture.width);
        EXPECT_EQ(picture.column * 8, place.x) << size.columns;
        EXPECT_EQ(picture.row * 16, place.y) << size.columns;
        EXPECT_EQ(picture.width, place.w) << size.columns;
        EXPECT_EQ(picture.height, place.h) << size.columns;
        if (place.w < 640) {  // smaller: the frame reduced, every pixel a palette index
            const std::vector<uint8_t> frame = frame_after_keys({});
            const TerminalPicture expected = terminal_picture(frame.data(), place);
            ASSERT_EQ(picture.indices.size(), expected.indices.size());
            EXPECT_TRUE(std::equal(picture.indices.begin(), picture.indices.end(), expected.indices.begin())) << size.columns;
        }
        const int line_row = picture.row + (picture.height + 15) / 16 + x_ruler_rows;  // the x ruler between
        // The line comes after the picture, maybe in a later read.
        EXPECT_TRUE(t.run_until([&] { return t.lines[line_row].find("x ") != std::string::npos; })) << t.lines[line_row];
    }
    t.resize(30, 8);
    ASSERT_TRUE(t.run_until([&] { return t.lines[7].find("x 8") != std::string::npos; })) << t.lines[7];
    EXPECT_EQ(t.lines[5], "The picture needs at least 20");
    EXPECT_EQ(t.lines[6], "x 9 cells; the terminal has 30");
    EXPECT_EQ(t.lines[7], "             x 8");
    const size_t shown = t.pictures.size();
    t.type("+");  // keys still work, without a picture
    t.run_for(200);
    EXPECT_EQ(t.pictures.size(), shown);
    t.resize(wide_columns, wide_rows);
    ASSERT_TRUE(t.run_until([&] { return t.pictures.size() == shown + 1; }));
    EXPECT_EQ(differences(t.pictures.back().frame, frame_after_keys(keys("plus"))), "");
}

TEST_P(TerminalRun, CtrlZGivesTheTerminalBackAndFgTakesItAgain) {
    PlayedTerminal t(GetParam(), KRIVON_BINARY, {"--terminal"}, wide_columns, wide_rows);
    ASSERT_TRUE(first_frame_in(t));
    t.type("\x1a");
    ASSERT_TRUE(t.run_until([&] { return t.stopped(); }));
    expect_given_back(t, "Ctrl-Z");
    t.continue_in_foreground();
    ASSERT_TRUE(t.run_until([&] { return t.pictures.size() == 2; }));
    EXPECT_TRUE(t.alternate_screen);
    EXPECT_EQ(differences(t.pictures[1].frame, frame_after_keys({})), "");
    t.type("+");
    ASSERT_TRUE(t.run_until([&] { return t.pictures.size() == 3; }));
    t.signal(SIGTERM);  // ends as Esc does
    ASSERT_TRUE(t.run_until([&] { return t.exited(); }));
    EXPECT_TRUE(WIFEXITED(t.wait_status()) && WEXITSTATUS(t.wait_status()) == 0) << t.wait_status();
    expect_given_back(t, "SIGTERM after Ctrl-Z");
    EXPECT_EQ(t.standard_output(), closing_text);
}

TEST_P(TerminalRun, AfterSigstopTheModesTheShellSetAreRawAgainAndTheScreenIsRedrawn) {
    PlayedTerminal t(GetParam(), KRIVON_BINARY, {"--terminal"}, wide_columns, wide_rows);
    ASSERT_TRUE(first_frame_in(t));
    const termios raw = t.modes();
    EXPECT_NE(modes_differ(raw, t.modes_before()), "");
    t.signal(SIGSTOP);
    ASSERT_TRUE(t.run_until([&] { return t.stopped(); }));
    t.set_modes(t.modes_before());  // as a shell does for the job it stopped
    t.continue_in_foreground();
    ASSERT_TRUE(t.run_until([&] { return t.pictures.size() == 2; }));
    EXPECT_EQ(modes_differ(t.modes(), raw), "");
    t.type("\x1b[27u");
    ASSERT_TRUE(t.run_until([&] { return t.exited(); }));
    expect_given_back(t, "Esc after SIGSTOP");
}

TEST_P(TerminalRun, AHangUpOrACrashGivesTheTerminalBackAndEndsByItsSignal) {
    for (const int sig : {SIGHUP, SIGSEGV, SIGABRT}) {
        PlayedTerminal t(GetParam(), KRIVON_BINARY, {"--terminal"}, wide_columns, wide_rows);
        // The signal comes once the frame's query is answered and the program has read the answer:
        // a reply still on its way when the modes are given back would be echoed whatever the
        // program did.
        ASSERT_TRUE(first_frame_in(t));
        ASSERT_TRUE(t.run_until([&] { return t.replies_read(); }));
        t.signal(sig);
        ASSERT_TRUE(t.run_until([&] { return t.exited(); }));
        EXPECT_TRUE(WIFSIGNALED(t.wait_status()) && WTERMSIG(t.wait_status()) == sig) << sig << ": " << t.wait_status();
        expect_given_back(t, strsignal(sig));
        EXPECT_EQ(t.standard_output(), "") << sig;
    }
}

TEST_P(TerminalRun, F12SavesTheFrameAndTheLineSaysWhere) {
    char dir_template[] = "/tmp/krivon-terminal-save-XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    const std::string folder = std::string(dir_template) + "/pictures";
    setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
    PlayedTerminal t(GetParam(), KRIVON_BINARY, {"--terminal"}, wide_columns, wide_rows);
    unsetenv("XDG_PICTURES_DIR");
    ASSERT_TRUE(first_frame_in(t));
    const int line_row = t.pictures[0].row + 30 * t.pictures[0].scale + x_ruler_rows;  // the x ruler between
    const std::string readout = t.lines[line_row];
    t.type("\x1b[24~");
    ASSERT_TRUE(t.run_until([&] { return t.lines[line_row].find("saved as") != std::string::npos; })) << t.lines[line_row];
    EXPECT_EQ(t.pictures.size(), 1u) << "saving draws no new picture";
    std::error_code error;
    std::vector<std::filesystem::path> saved;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_NE(t.lines[line_row].find(saved[0].filename().string()), std::string::npos) << t.lines[line_row];
    IndexedImage image;
    EXPECT_TRUE(read_palette_png(saved[0].string(), image).ok());
    EXPECT_EQ(differences(image.pixels, frame_after_keys({})), "");
    t.type("+");  // the next frame's line is the readout again
    ASSERT_TRUE(t.run_until([&] { return t.pictures.size() == 2 && t.frame_queries == 3; }));
    EXPECT_EQ(t.lines[line_row].find("saved as"), std::string::npos) << t.lines[line_row];
    EXPECT_NE(t.lines[line_row], readout);
    std::filesystem::remove_all(dir_template);
}

// Shift+F12, where the terminal reports Shift with it (ESC [ 24 ; 2 ~), saves the report picture:
// the frame with its rulers and readout at twice its size, as --save --with-rulers writes it.
TEST_P(TerminalRun, ShiftF12SavesTheReportPicture) {
    char dir_template[] = "/tmp/krivon-terminal-report-XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    const std::string folder = std::string(dir_template) + "/pictures";
    setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
    PlayedTerminal t(GetParam(), KRIVON_BINARY, {"--terminal"}, wide_columns, wide_rows);
    unsetenv("XDG_PICTURES_DIR");
    ASSERT_TRUE(first_frame_in(t));
    const int line_row = t.pictures[0].row + 30 * t.pictures[0].scale + x_ruler_rows;  // the x ruler between
    t.type("\x1b[24;2~");
    ASSERT_TRUE(t.run_until([&] { return t.lines[line_row].find("saved as") != std::string::npos; })) << t.lines[line_row];
    std::error_code error;
    std::vector<std::filesystem::path> saved;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 1u);
    IndexedImage image;
    ASSERT_TRUE(read_palette_png(saved[0].string(), image).ok());
    const std::vector<uint8_t> frame = frame_after_keys({});
    draw_view_frame(initial_view);
    AroundPicture around;
    around.rulers = frame_rulers();
    around.readout = view_readout();
    const ReportPicture expected = report_picture(frame.data(), around, report_scale);
    EXPECT_EQ(image.width, expected.width);
    EXPECT_TRUE(image.pixels == expected.pixels);
    t.type("\x1b");
    ASSERT_TRUE(t.run_until([&] { return t.exited(); }));
    std::filesystem::remove_all(dir_template);
}

// c sends the view as a command through OSC 52; the line says copied where the terminal said it
// takes OSC 52 (kitty), else that it may refuse it. Ctrl-C still quits.
TEST_P(TerminalRun, CCopiesTheViewThroughOsc52) {
    PlayedTerminal t(GetParam(), KRIVON_BINARY, {"--terminal"}, wide_columns, wide_rows);
    ASSERT_TRUE(first_frame_in(t));
    t.type("+");
    ASSERT_TRUE(t.run_until([&] { return t.pictures.size() == 2 && t.frame_queries == 2; }));
    const int line_row = t.pictures[1].row + 30 * t.pictures[1].scale + x_ruler_rows;  // the x ruler between
    t.type("c");
    ASSERT_TRUE(t.run_until([&] { return t.clipboard == "krivon --view=-3:3"; })) << t.clipboard;
    const std::string said = GetParam() == PlayedKind::kitty ? "copied" : "it may refuse it";
    ASSERT_TRUE(t.run_until([&] { return t.lines[line_row].find(said) != std::string::npos; })) << t.lines[line_row];
    t.type("\x03");
    ASSERT_TRUE(t.run_until([&] { return t.exited(); }));
    EXPECT_TRUE(WIFEXITED(t.wait_status()) && WEXITSTATUS(t.wait_status()) == 0);
    expect_given_back(t, "Ctrl-C after c");
}

// ? writes the keys right of the picture; the next key clears the screen and draws without them.
TEST_P(TerminalRun, QuestionMarkShowsTheKeysUntilTheNextKey) {
    PlayedTerminal t(GetParam(), KRIVON_BINARY, {"--terminal"}, wide_columns + 40, wide_rows);
    ASSERT_TRUE(first_frame_in(t));
    const std::string first = help_lines()[0];
    const auto help_shown = [&] {
        for (const auto& [cell, text] : t.placed) {
            if (text == first) return true;
        }
        return false;
    };
    t.type("?");
    ASSERT_TRUE(t.run_until(help_shown));
    const ShownPicture& picture = t.pictures.back();
    for (const auto& [cell, text] : t.placed) {
        if (text != first) continue;
        EXPECT_EQ(cell.first, picture.row) << "the first line beside the picture's top";
        EXPECT_GT(cell.second, picture.column + 80 * picture.scale - 1) << "right of the picture";
    }
    const size_t shown = t.pictures.size();
    t.type("+");
    ASSERT_TRUE(t.run_until([&] { return t.pictures.size() > shown && !help_shown(); }));
    EXPECT_EQ(differences(t.pictures.back().frame, frame_after_keys(keys("plus"))), "");
    t.type("\x1b");
    ASSERT_TRUE(t.run_until([&] { return t.exited(); }));
}

// Standard error is mostly the terminal, where the line under the picture says what F12 did; where
// it is elsewhere (a file), the report goes there too.
TEST_P(TerminalRun, F12IsReportedOnStandardErrorOnlyWhereThatIsNotTheTerminal) {
    char dir_template[] = "/tmp/krivon-terminal-report-XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    const std::string dir = dir_template;
    for (const bool to_file : {false, true}) {
        const std::string command = "export XDG_PICTURES_DIR=" + dir + "/pictures; exec " KRIVON_BINARY " --terminal" +
                                    (to_file ? " 2>" + dir + "/err" : "");
        PlayedTerminal t(GetParam(), "/bin/bash", {"-c", command}, wide_columns, wide_rows);
        ASSERT_TRUE(first_frame_in(t));
        const int line_row = t.pictures[0].row + 30 * t.pictures[0].scale + x_ruler_rows;  // the x ruler between
        t.type("\x1b[24~");
        ASSERT_TRUE(t.run_until([&] { return t.lines[line_row].find("saved as") != std::string::npos; }));
        t.type("\x1b[27u");
        ASSERT_TRUE(t.run_until([&] { return t.exited(); }));
        std::ifstream in(dir + "/err");
        const std::string in_file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(t.written.find("krivon: screenshot saved as"), std::string::npos);
        EXPECT_EQ(in_file.find("krivon: screenshot saved as " + dir + "/pictures/krivon-") != std::string::npos, to_file) << in_file;
    }
    std::filesystem::remove_all(dir);
}

// Started through nohup (SIGHUP ignored), the program keeps SIGHUP ignored: a hang-up of the
// terminal does not end it.
TEST_P(TerminalRun, AnIgnoredHangUpStaysIgnored) {
    PlayedTerminal t(GetParam(), "/bin/bash", {"-c", "trap '' HUP; exec " KRIVON_BINARY " --terminal"}, wide_columns,
                     wide_rows);
    ASSERT_TRUE(first_frame_in(t));
    t.signal(SIGHUP);
    t.type("+");
    ASSERT_TRUE(t.run_until([&] { return t.pictures.size() == 2 || t.exited(); }));
    EXPECT_FALSE(t.exited()) << t.wait_status();
    t.type("\x1b[27u");
    ASSERT_TRUE(t.run_until([&] { return t.exited(); }));
    EXPECT_TRUE(WIFEXITED(t.wait_status()) && WEXITSTATUS(t.wait_status()) == 0) << t.wait_status();
    expect_given_back(t, "Esc after an ignored SIGHUP");
}

TEST_P(TerminalRun, AClosedStandardOutputIsStatusOneNotSigpipe) {
    // The program ignores SIGPIPE and reports a closed output itself, with the terminal as well.
    PlayedTerminal t(GetParam(), "/bin/bash", {"-c", "set -o pipefail; " KRIVON_BINARY " --terminal | true"},
                     wide_columns, wide_rows);
    ASSERT_TRUE(first_frame_in(t));
    t.type("\x1b[27u");
    ASSERT_TRUE(t.run_until([&] { return t.exited(); }));
    EXPECT_TRUE(WIFEXITED(t.wait_status()) && WEXITSTATUS(t.wait_status()) == 1) << t.wait_status();
    std::string text = t.stray;
    for (const auto& [row, line] : t.lines) text += line;
    EXPECT_NE(text.find("krivon: could not write to standard output: Broken pipe"), std::string::npos) << text;
    expect_given_back(t, "a closed standard output");
}

TEST_P(TerminalRun, AFullStandardOutputNobodyReadsEndsItWithStatusOne) {
    for (const int sig : {0, SIGTERM}) {
        const FullPipe full;
        ASSERT_TRUE(full.ok());
        PlayedTerminal t(GetParam(), KRIVON_BINARY, {"--terminal"}, wide_columns, wide_rows, 0, full.write_end);
        ASSERT_TRUE(first_frame_in(t));
        if (sig != 0) {
            t.signal(sig);
        } else {
            t.type("\x1b[27u");
        }
        ASSERT_TRUE(t.run_until([&] { return t.exited(); }, 10000)) << (sig ? "SIGTERM" : "Esc");
        EXPECT_TRUE(WIFEXITED(t.wait_status()) && WEXITSTATUS(t.wait_status()) == 1) << t.wait_status();
        std::string text = t.stray;
        for (const auto& [row, line] : t.lines) text += line;
        EXPECT_NE(text.find("krivon: could not write to standard output: it took nothing for 250 ms"), std::string::npos) << text;
        expect_given_back(t, sig ? "SIGTERM" : "Esc");
    }
}

INSTANTIATE_TEST_SUITE_P(, TerminalRun, ::testing::Values(PlayedKind::sixel, PlayedKind::kitty, PlayedKind::iterm), kind_name);

int64_t now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
}

// A flood of input: a key held down over a slow link, a paste, a string that never ends. What
// the program keeps of it is bounded, and SIGTERM ends it while the flood goes on.
struct Flood {
    const char* name;
    std::string start;     // typed once
    std::string repeated;  // then again and again
};

void PrintTo(const Flood& f, std::ostream* out) { *out << f.name; }

class TerminalFlood : public ::testing::TestWithParam<Flood> {};

TEST_P(TerminalFlood, KeepsTheMemoryItHadAndEndsBySigtermDuringIt) {
    PlayedTerminal t(PlayedKind::sixel, KRIVON_BINARY, {"--terminal"}, wide_columns, wide_rows);
    ASSERT_TRUE(first_frame_in(t));
    t.run_for(200);
    const long before = t.resident_kb();
    t.type(GetParam().start);
    t.flood = GetParam().repeated;
    const int64_t flood_end = now_ms() + 10000;
    t.run_until([&] { return t.flooded_bytes >= (4 << 20) || now_ms() >= flood_end; }, 15000);
    const long during = t.resident_kb();
    EXPECT_GE(t.flooded_bytes, 256 << 10) << "the program stopped reading";
#if !defined(__SANITIZE_ADDRESS__)  // which keeps freed memory aside for a while
    EXPECT_LE(during - before, 1024) << "kB before: " << before << ", during " << t.flooded_bytes << " bytes of flood: " << during;
#endif
    const int64_t sent = now_ms();
    t.signal(SIGTERM);
    ASSERT_TRUE(t.run_until([&] { return t.exited(); }, 10000)) << "SIGTERM during the flood";
    std::cout << "ended " << now_ms() - sent << " ms after SIGTERM, " << t.flooded_bytes << " bytes flooded, "
              << during - before << " kB more than before\n";
    t.flood.clear();
    EXPECT_TRUE(WIFEXITED(t.wait_status()) && WEXITSTATUS(t.wait_status()) == 0) << t.wait_status();
    EXPECT_EQ(t.standard_output(), closing_text);
    expect_given_back(t, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(, TerminalFlood,
                         ::testing::Values(Flood{"Keys", "", "a"}, Flood{"AStringNeverEnded", "\x1b_G", "a"},
                                           Flood{"APaste", "", "+-\x1b[D\x1b[C\xc3\xa9"}),
                         [](const auto& info) { return std::string(info.param.name); });

// While the program asks the terminal what it offers, before the screen is its own.
TEST(TerminalAsking, SigtstpStopsItWithTheTerminalGivenBack) {
    PlayedTerminal t(PlayedKind::sixel, KRIVON_BINARY, {"--terminal"}, wide_columns, wide_rows, 500);
    ASSERT_TRUE(t.run_until([&] { return t.asked(); }));
    t.signal(SIGTSTP);
    ASSERT_TRUE(t.run_until([&] { return t.stopped(); }));
    expect_given_back(t, "SIGTSTP while asking");
    t.continue_in_foreground();
    ASSERT_TRUE(t.run_until([&] { return t.pictures.size() == 1; }));
    EXPECT_EQ(differences(t.pictures[0].frame, frame_after_keys({})), "");
    t.type("\x1b[27u");
    ASSERT_TRUE(t.run_until([&] { return t.exited(); }));
    EXPECT_TRUE(WIFEXITED(t.wait_status()) && WEXITSTATUS(t.wait_status()) == 0) << t.wait_status();
    expect_given_back(t, "Esc after SIGTSTP while asking");
}

// As the window's start-up: "gr. error", the reason and status 1; the reply still on its way is
// read before the modes are given back.
TEST(TerminalAsking, SigintAndSigtermEndItWithGrError) {
    for (const int sig : {SIGINT, SIGTERM}) {
        PlayedTerminal t(PlayedKind::sixel, KRIVON_BINARY, {"--terminal"}, wide_columns, wide_rows, 600);
        ASSERT_TRUE(t.run_until([&] { return t.asked(); }));
        t.signal(sig);
        ASSERT_TRUE(t.run_until([&] { return t.exited(); })) << sigabbrev_np(sig);
        t.run_for(100);  // anything echoed after the end
        EXPECT_TRUE(WIFEXITED(t.wait_status()) && WEXITSTATUS(t.wait_status()) == 1) << sigabbrev_np(sig) << ": " << t.wait_status();
        EXPECT_EQ(t.standard_output(), "gr. error\n") << sigabbrev_np(sig);
        EXPECT_NE(t.stray.find(std::string("krivon: start-up ended by SIG") + sigabbrev_np(sig)), std::string::npos) << t.stray;
        EXPECT_TRUE(t.pictures.empty()) << sigabbrev_np(sig);
        expect_given_back(t, sigabbrev_np(sig));
    }
}

TEST(TerminalAsking, AReplyLaterThanTwoSecondsIsReadNotLeftForTheShell) {
    PlayedTerminal t(PlayedKind::sixel, KRIVON_BINARY, {"--terminal"}, wide_columns, wide_rows, 2600);
    ASSERT_TRUE(t.run_until([&] { return t.exited(); }));
    t.run_for(1000);  // the reply comes 2.6 s after the question, whenever the program has ended
    EXPECT_TRUE(WIFEXITED(t.wait_status()) && WEXITSTATUS(t.wait_status()) == 1) << t.wait_status();
    EXPECT_EQ(t.standard_output(), "gr. error\n");
    EXPECT_NE(t.stray.find("krivon: the terminal did not answer what it shows (no reply in 2 s)"), std::string::npos) << t.stray;
    expect_given_back(t, "a late reply");
}

TEST(TerminalChoice, KittyFarAwayGetsThePictureAtItsOwnSize) {
    // A terminal that answers in 40 ms (20 ms each way) is over a link where the picture at 2x
    // would take too long.
    PlayedTerminal t(PlayedKind::kitty, KRIVON_BINARY, {"--terminal"}, wide_columns, wide_rows, 40);
    ASSERT_TRUE(first_frame_in(t));
    EXPECT_EQ(t.pictures[0].scale, 1);
    EXPECT_EQ(t.pictures[0].error, "");
    EXPECT_EQ(t.pictures[0].column, y_ruler_columns + (wide_columns - y_ruler_columns - 80) / 2);
}

// The cells `t` shows: each half block's two colours, row by row from the picture's top-left.
std::vector<int> shown_cells(const PlayedTerminal& t, const PictureLayout& layout, std::string& error) {
    std::vector<int> out(static_cast<size_t>(layout.place.w) * static_cast<size_t>(layout.place.h), -2);
    for (int r = 0; r < layout.rows; ++r) {
        const auto row = t.cells.find(layout.row + r);
        for (int c = 0; c < layout.columns; ++c) {
            if (row == t.cells.end() || !row->second.count(layout.column + c)) {
                error = "no half block at cell (" + std::to_string(layout.column + c) + ", " + std::to_string(layout.row + r) + ")";
                return {};
            }
            const ShownCell cell = row->second.at(layout.column + c);
            out[static_cast<size_t>(2 * r * layout.place.w + c)] = cell.top;
            if (2 * r + 1 < layout.place.h) out[static_cast<size_t>((2 * r + 1) * layout.place.w + c)] = cell.bottom;
        }
    }
    return out;
}

class NoPicturesRun : public ::testing::TestWithParam<PlayedKind> {};

// In 16 colours and in direct colour alike, each cell's halves are the frame's colours, reduced by
// priority; the line says the picture is approximate; keys, the end and the terminal given back as
// with pictures, and nothing said on standard error.
TEST_P(NoPicturesRun, TheFrameInTextCellsOfHalfBlocks) {
    constexpr int columns = 120, rows = 40;
    PlayedTerminal t(GetParam(), KRIVON_BINARY, {}, columns, rows);
    const PictureLayout layout = lay_out_picture({columns, rows, columns * 8, rows * 16}, PictureGrain::half_cells);
    ASSERT_TRUE(layout.fits);
    std::vector<int> codes;
    for (const char* key : {"", "+", "\x1b[D"}) {
        t.type(key);
        if (*key) codes = codes + keys(*key == '+' ? "plus" : "left");
        const int queries = *key == '\0' ? 1 : *key == '+' ? 2 : 3;
        ASSERT_TRUE(t.run_until([&] { return t.frame_queries == queries; })) << key;
        const std::vector<uint8_t> frame = frame_after_keys(codes);
        const TerminalPicture expected = terminal_picture(frame.data(), layout.place);
        std::string error;
        const std::vector<int> shown = shown_cells(t, layout, error);
        ASSERT_EQ(error, "") << key;
        ASSERT_EQ(shown.size(), expected.indices.size());
        EXPECT_TRUE(std::equal(shown.begin(), shown.end(), expected.indices.begin())) << "after '" << key << "'";
        const std::string& line = t.lines[layout.line_row];
        EXPECT_NE(line.find("x "), std::string::npos) << line;
        EXPECT_NE(line.find("approximate"), std::string::npos) << line;
    }
    EXPECT_TRUE(t.alternate_screen);
    EXPECT_TRUE(t.pictures.empty());
    t.type("\x1b");
    ASSERT_TRUE(t.run_until([&] { return t.exited(); }));
    EXPECT_TRUE(WIFEXITED(t.wait_status()) && WEXITSTATUS(t.wait_status()) == 0) << t.wait_status();
    expect_given_back(t, "Esc");
    EXPECT_EQ(t.standard_output(), closing_text);
    EXPECT_EQ(t.stray.find("krivon"), std::string::npos) << t.stray;
}

INSTANTIATE_TEST_SUITE_P(, NoPicturesRun, ::testing::Values(PlayedKind::no_pictures, PlayedKind::sixteen_colours), kind_name);

TEST(TerminalChoice, TextCellsWhereAskedForInATerminalWithPictures) {
    PlayedTerminal t(PlayedKind::sixel, KRIVON_BINARY, {"--terminal=cells"}, 80, 24);
    ASSERT_TRUE(t.run_until([&] { return t.frame_queries == 1; }));
    EXPECT_TRUE(t.pictures.empty());
    EXPECT_GT(t.cell_rows_drawn, 0);
    EXPECT_NE(t.lines[23].find("approximate"), std::string::npos) << t.lines[23];
    t.type("\x1b");
    ASSERT_TRUE(t.run_until([&] { return t.exited(); }));
    expect_given_back(t, "Esc");
}

// And quietly: why no window opened is no news where the terminal shows the picture.
TEST(TerminalChoice, WithoutADisplayTheTerminalIsUsedUnaskedSayingNothing) {
    PlayedTerminal t(PlayedKind::sixel, KRIVON_BINARY, {}, wide_columns, wide_rows);
    ASSERT_TRUE(t.run_until([&] { return t.pictures.size() == 1; }));
    t.type("\x1b[27u");
    ASSERT_TRUE(t.run_until([&] { return t.exited(); }));
    EXPECT_TRUE(WIFEXITED(t.wait_status()) && WEXITSTATUS(t.wait_status()) == 0) << t.wait_status();
    EXPECT_EQ(t.stray.find("krivon"), std::string::npos) << t.stray;
}

}  // namespace

namespace {

// Inside tmux with passthrough on: the pictures and their queries go wrapped to the terminal around
// tmux; the pane's focus reports take the picture away (kitty's image removed) and bring it back.
TEST_P(TerminalRun, InsideTmuxThePicturesPassThroughAndFollowThePanesFocus) {
    PlayedTerminal t(GetParam(), KRIVON_BINARY, {"--terminal"}, wide_columns, wide_rows, 0, -1, PlayedTmux::passthrough_on);
    ASSERT_TRUE(t.run_until([&] { return t.pictures.size() == 1 && t.frame_queries == 1; })) << t.stray;
    EXPECT_GT(t.tmux_answers, 0) << "the first query is tmux's to answer";
    EXPECT_GT(t.passed_through, 0);
    EXPECT_EQ(t.pane_renames, 0) << "no kitty query went to tmux unwrapped";
    EXPECT_TRUE(t.focus_reporting);
    EXPECT_EQ(differences(t.pictures.back().frame, frame_after_keys({})), "");
    t.type("+");
    ASSERT_TRUE(t.run_until([&] { return t.pictures.size() == 2 && t.frame_queries == 2; }));
    EXPECT_EQ(differences(t.pictures.back().frame, frame_after_keys(keys("plus"))), "");

    const int deletions = t.kitty_deletions;
    t.focus(false);
    if (GetParam() == PlayedKind::kitty) {
        EXPECT_TRUE(t.run_until([&] { return t.kitty_deletions > deletions; })) << "the image leaves with the focus";
    }
    t.type("-");  // drawn only once the pane has the focus again
    t.run_for(300);
    EXPECT_EQ(t.pictures.size(), 2u);
    t.focus(true);
    ASSERT_TRUE(t.run_until([&] { return t.pictures.size() == 3; })) << "the picture comes back with the focus";
    EXPECT_EQ(differences(t.pictures.back().frame, frame_after_keys(keys("plus") + keys("minus"))), "");
    // tmux redraws the pane from its own cells when it comes back, without the picture: drawn again.
    t.focus(false);
    t.run_for(100);
    t.focus(true);
    ASSERT_TRUE(t.run_until([&] { return t.pictures.size() == 4; })) << "the picture is drawn again at each return";

    t.type("\x1b");
    ASSERT_TRUE(t.run_until([&] { return t.exited(); }));
    EXPECT_TRUE(WIFEXITED(t.wait_status()) && WEXITSTATUS(t.wait_status()) == 0) << t.wait_status();
    EXPECT_FALSE(t.focus_reporting) << "focus reports are given back too";
    expect_given_back(t, "Esc inside tmux");
}

// Inside tmux with passthrough off, nothing comes back through it: the frame in text cells, and
// the line says what to set.
TEST(TerminalChoice, InsideTmuxWithoutPassthroughTextCellsAndTheLineSaysWhatToSet) {
    PlayedTerminal t(PlayedKind::sixel, KRIVON_BINARY, {"--terminal"}, wide_columns, wide_rows, 0, -1,
                     PlayedTmux::passthrough_off);
    const PictureLayout layout =
        lay_out_picture({wide_columns, wide_rows, wide_columns * 8, wide_rows * 16}, PictureGrain::half_cells);
    ASSERT_TRUE(t.run_until([&] { return t.lines[layout.line_row].find("set -g allow-passthrough on") != std::string::npos; }, 30000))
        << t.lines[layout.line_row] << t.stray;
    EXPECT_EQ(t.pictures.size(), 0u);
    EXPECT_EQ(t.cell_rows_drawn, layout.rows);
    EXPECT_EQ(t.pane_renames, 0) << "no kitty query went to tmux unwrapped";
    t.type("\x1b");
    ASSERT_TRUE(t.run_until([&] { return t.exited(); }));
    EXPECT_TRUE(WIFEXITED(t.wait_status()) && WEXITSTATUS(t.wait_status()) == 0) << t.wait_status();
    EXPECT_EQ(t.stray.find("krivon"), std::string::npos) << t.stray;
    expect_given_back(t, "tmux without passthrough");
}

}  // namespace

namespace {

// The x range the title names ("Krivon v1.2 — x A to B, y ..."), {0, 0} when it names none.
std::pair<double, double> title_range(const std::string& title) {
    const size_t x = title.find("x ");
    if (x == std::string::npos) return {0, 0};
    const std::string range = view_argument_of(title.substr(x));
    const size_t colon = range.find(':');
    if (colon == std::string::npos) return {0, 0};
    return {std::strtod(range.c_str(), nullptr), std::strtod(range.c_str() + colon + 1, nullptr)};
}

// An SGR report in the played terminal's pixels (1-based) of picture column `column`, at the
// picture's middle row; `cells` gives the cell's position instead.
std::string mouse_at(const ShownPicture& shown, int button, double column, bool release, bool cells = false) {
    const int x = static_cast<int>(shown.column * 8 + (column + 0.5) * shown.scale);
    const int y = shown.row * 16 + 240 * shown.scale;
    const int rx = cells ? x / 8 + 1 : x + 1, ry = cells ? y / 16 + 1 : y + 1;
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(rx) + ";" + std::to_string(ry) + (release ? "m" : "M");
}

// The picture column of `x` in the x range on the screen, as the frame maps it (640 columns, 639
// steps of krok_x), and the x of a column.
double column_of(double x, std::pair<double, double> range) { return (x - range.first) / (range.second - range.first) * 639; }
double x_of(double column, std::pair<double, double> range) { return range.first + column * (range.second - range.first) / 639; }

// The picture column a report of mouse_at(shown, _, column, _) stands for: its pixel's middle.
double reported_column(const ShownPicture& shown, double column) {
    const int x = static_cast<int>(shown.column * 8 + (column + 0.5) * shown.scale);
    return (x + 0.5 - shown.column * 8) / shown.scale;
}

// The x ruler's labels in the row under `shown`: each label's text by its first cell.
std::map<int, std::string> x_ruler_labels(const PlayedTerminal& t, const ShownPicture& shown) {
    const int row = shown.row + (shown.height + 15) / 16;
    std::map<int, std::string> labels;
    for (const auto& [cell, text] : t.placed) {
        if (cell.first == row) labels[cell.second] = text;
    }
    return labels;
}

// The picture column of the grid line the frame draws for x = `n` (the y axis for 0): of the
// columns within three of where `n` falls in `range` (as the title rounds it), the one with most
// pixels of that line's colour.
int grid_line_column(const ShownPicture& shown, int n, std::pair<double, double> range) {
    const uint8_t colour = n == 0 ? 7 : 8;  // LIGHTGRAY axis, DARKGRAY dotted grid
    const int near = static_cast<int>(std::lround(column_of(n, range)));
    int best = near, most = -1;
    for (int c = std::max(0, near - 3); c <= std::min(639, near + 3); ++c) {
        int count = 0;
        for (int r = 0; r < 480; ++r) count += shown.frame[static_cast<size_t>(r * 640 + c)] == colour;
        if (count > most) {
            most = count;
            best = c;
        }
    }
    return best;
}

// "" when each whole-number label of the x ruler under `shown` covers the cell that shows its grid
// line in the frame (the middle of that picture column, by the picture's scale, in cells of 8
// pixels), and at least three do; else what is wrong.
std::string whole_numbers_at_their_grid_lines(const PlayedTerminal& t, const ShownPicture& shown, std::pair<double, double> range) {
    const std::map<int, std::string> labels = x_ruler_labels(t, shown);
    std::string faults;
    int whole = 0;
    for (const auto& [first, text] : labels) {
        char* end = nullptr;
        const long n = std::strtol(text.c_str(), &end, 10);
        if (*end != '\0') continue;  // not a whole number
        ++whole;
        const int column = grid_line_column(shown, static_cast<int>(n), range);
        const int cell = (shown.column * 8 + (2 * column + 1) * shown.width / 1280) / 8;
        if (first <= cell && cell < first + static_cast<int>(text.size())) continue;
        faults += "label ";
        faults += text;
        faults += " not at cell ";
        faults += std::to_string(cell);
        faults += "; ";
    }
    if (whole < 3) faults += "fewer than three whole numbers labelled; ";
    if (!faults.empty()) {
        faults += "labels:";
        for (const auto& [first, text] : labels) {
            faults += ' ';
            faults += std::to_string(first);
            faults += ':';
            faults += text;
        }
    }
    return faults;
}

// The rulers in the terminal's own text: the x ruler's labels under the picture, each whole
// number at its grid line's cell, the y ruler's ending a space before the picture; a key redraws
// them for the new view.
TEST_P(TerminalRun, TheRulersAreTextInTheCellsOfTheirTicks) {
    PlayedTerminal t(GetParam(), KRIVON_BINARY, {"--terminal"}, wide_columns, wide_rows);
    ASSERT_TRUE(first_frame_in(t)) << t.stray;
    const ShownPicture shown = t.pictures.back();
    const std::pair<double, double> start = title_range(t.title);
    EXPECT_EQ(whole_numbers_at_their_grid_lines(t, shown, start), "");
    int y_labels = 0;
    for (const auto& [cell, text] : t.placed) {
        if (cell.first < shown.row || cell.first >= shown.row + (shown.height + 15) / 16 || cell.second >= shown.column) continue;
        ++y_labels;
        EXPECT_EQ(cell.second + static_cast<int>(text.size()), shown.column - 1) << text;
        char* end = nullptr;
        std::strtod(text.c_str(), &end);
        EXPECT_EQ(*end, '\0') << text << ": a number";
    }
    EXPECT_GE(y_labels, 3) << "the y ruler";
    const std::map<int, std::string> before = x_ruler_labels(t, shown);

    t.type("+");
    ASSERT_TRUE(t.run_until([&] { return t.pictures.size() == 2 && t.frame_queries == 2; }));
    const std::pair<double, double> zoomed = title_range(t.title);
    ASSERT_LT(zoomed.second - zoomed.first, start.second - start.first) << t.title;
    EXPECT_EQ(whole_numbers_at_their_grid_lines(t, t.pictures.back(), zoomed), "");
    EXPECT_NE(x_ruler_labels(t, t.pictures.back()), before) << "the labels of the new view";
}

// The terminal's mouse as the window's: the wheel zooms about the pointer, a drag moves the graph
// by its pixels, a right-drag shows the interval it marks, a motion reads the value under the
// pointer into the line and leaves the picture alone; the reports are given back at the end.
TEST_P(TerminalRun, TheMouseZoomsAboutThePointerDragsAndReadsTheValue) {
    PlayedTerminal t(GetParam(), KRIVON_BINARY, {"--terminal"}, wide_columns, wide_rows);
    ASSERT_TRUE(first_frame_in(t)) << t.stray;
    EXPECT_TRUE(t.mouse_motion && t.mouse_sgr && t.mouse_pixels) << "every motion, SGR, in pixels";
    ShownPicture shown = t.pictures.back();
    auto frame_done = [&](size_t pictures) {
        return t.run_until([&] { return t.pictures.size() == pictures && t.frame_queries == static_cast<int>(pictures); });
    };

    // The wheel near x = 3: the x under the pointer stays under it, the width 3/5 of what it was.
    const double at = reported_column(shown, column_of(3, {-5, 5}));
    t.type(mouse_at(shown, 64, column_of(3, {-5, 5}), false));
    ASSERT_TRUE(frame_done(2));
    std::pair<double, double> range = title_range(t.title);
    EXPECT_NEAR(range.second - range.first, 6, 1e-4) << t.title;
    EXPECT_NEAR(column_of(x_of(at, {-5, 5}), range), at, 1) << t.title;
    // From the second frame on the picture may be larger, where the link carries it.
    shown = t.pictures.back();

    // A drag of 100 picture pixels to the right: the range 100 x krok_x to the left (krok_x the
    // frame's step between its 640 columns).
    const double krok = (range.second - range.first) / 639;
    const std::pair<double, double> before = range;
    std::string drag = mouse_at(shown, 0, 200, false);
    for (int c = 220; c <= 300; c += 20) drag += mouse_at(shown, 32, c, false);
    drag += mouse_at(shown, 0, 300, true);
    t.type(drag);
    ASSERT_TRUE(t.run_until([&] { return std::abs(title_range(t.title).first - (before.first - 100 * krok)) < 1e-4; }))
        << t.title << " after a drag from " << before.first;
    t.run_until([&] { return t.frame_queries == static_cast<int>(t.pictures.size()); });

    // A motion over the picture: the line reads the value there, the picture is not sent again.
    const size_t pictures = t.pictures.size();
    t.type(mouse_at(shown, 35, 320, false));
    const int line_row = shown.row + 30 * shown.scale + x_ruler_rows;  // the x ruler between
    ASSERT_TRUE(t.run_until([&] { return t.lines[line_row].find("at x ") != std::string::npos; })) << t.lines[line_row];
    t.run_for(200);
    EXPECT_EQ(t.pictures.size(), pictures) << "a motion redraws the line only";

    // A right-drag from the column of x = 1 to that of x = 2 shows about 1 to 2.
    range = title_range(t.title);
    t.type(mouse_at(shown, 2, column_of(1, range), false) + mouse_at(shown, 34, column_of(1.5, range), false) +
           mouse_at(shown, 2, column_of(2, range), true));
    ASSERT_TRUE(t.run_until([&] {
        const auto r = title_range(t.title);
        return std::abs(r.first - 1) < 0.05 && std::abs(r.second - 2) < 0.05;
    })) << t.title;

    t.type("\x1b");
    ASSERT_TRUE(t.run_until([&] { return t.exited(); }));
    EXPECT_FALSE(t.mouse_motion || t.mouse_sgr || t.mouse_pixels) << "the mouse's reports are given back";
    expect_given_back(t, "Esc after the mouse");
}

// A terminal that reports cells only (tmux, which does not know mode 1016): the wheel zooms about
// the cell's middle.
TEST(TerminalMouse, InCellsTheWheelZoomsAboutTheCellsMiddle) {
    PlayedTerminal t(PlayedKind::sixel, KRIVON_BINARY, {"--terminal"}, wide_columns, wide_rows, 0, -1, PlayedTmux::passthrough_on);
    ASSERT_TRUE(first_frame_in(t)) << t.stray;
    EXPECT_TRUE(t.mouse_motion && t.mouse_sgr);
    EXPECT_FALSE(t.mouse_pixels);
    const ShownPicture shown = t.pictures.back();
    const double column = column_of(3, {-5, 5});
    t.type(mouse_at(shown, 65, column, false, true));
    // The whole frame: its query, after its title, has come.
    ASSERT_TRUE(t.run_until([&] { return t.pictures.size() == 2 && t.frame_queries == 2; }));
    const std::pair<double, double> range = title_range(t.title);
    EXPECT_NEAR(range.second - range.first, 14, 1e-4) << t.title;
    // x = 3 stays within the cell it was in (8 picture pixels at 1x).
    EXPECT_NEAR(column_of(3, range), column, 8) << t.title;
    t.type("\x1b");
    ASSERT_TRUE(t.run_until([&] { return t.exited(); }));
    EXPECT_FALSE(t.mouse_motion || t.mouse_sgr);
}

}  // namespace
