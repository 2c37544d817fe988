// --save and --table: the built program writing a view without any screen, checked against the
// viewer's own frames, pixel for pixel, and against what the frame drew.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fit.h"
#include "frame_rulers.h"
#include "report_picture.h"
#include "float_text.h"
#include "frame.h"
#include "frame_geometry.h"
#include "graphics.h"
#include "headless_display.h"
#include "krivon1.h"
#include "krivon_version.h"
#include "png_file.h"
#include "screenshot.h"
#include "test_support.h"
#include "view_files.h"
#include "view_readout.h"
#include "view_state.h"

namespace {

// What one run of the built program left behind. The status also stays -1 when a pipe could not be
// made, so a test expecting 0 or 2 fails then too.
struct ProgramRun {
    int status = -1;  // the exit status, or -1 when ended by a signal
    std::string output, error;
};

// How run_krivon sets up the child. The defaults inherit the test's environment, capture standard
// output, and give an empty standard input with no new session.
struct RunOptions {
    std::map<std::string, std::string> environment;  // set in the child ("" value: unset)
    int output_fd = -1;      // standard output; -1: a pipe whose bytes `output` holds
    int input_fd = -1;       // standard input; -1: /dev/null
    bool new_session_with_terminal = false;  // the child's controlling terminal is input_fd
    rlim_t file_size_limit = RLIM_INFINITY;  // RLIMIT_FSIZE in the child
};

// Reads until read gives 0 (end of file) or -1 (an error), and returns what came before. On a pipe
// the end of file comes once no process holds the write end open, so run_krivon closes its own
// copies first.
std::string read_all(int fd) {
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    return text;
}

// Runs the built krivon with `arguments` and waits for it.
ProgramRun run_krivon(const std::vector<std::string>& arguments, const RunOptions& options = {}) {
    // `out` keeps its -1s when the caller hands in output_fd; only standard error always goes
    // through a pipe.
    int out[2] = {-1, -1}, err[2];
    if (options.output_fd < 0 && pipe(out) != 0) return {};
    if (pipe(err) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        // setsid has to come first: TIOCSCTTY gives a controlling terminal to a session leader
        // that has none yet.
        if (options.new_session_with_terminal) {
            setsid();
            ioctl(options.input_fd, TIOCSCTTY, 0);
        }
        const int input = options.input_fd >= 0 ? options.input_fd : open("/dev/null", O_RDONLY);
        dup2(input, STDIN_FILENO);
        dup2(options.output_fd >= 0 ? options.output_fd : out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        // Changed after the fork, so the test process keeps its own environment and one run's
        // variables do not reach the next.
        for (const auto& [name, value] : options.environment) {
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
        // An ignored signal stays ignored across execv, and so does the resource limit, so both
        // hold for the program itself.
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
        const rlimit limit{options.file_size_limit, options.file_size_limit};
        setrlimit(RLIMIT_FSIZE, &limit);
        // execv wants an array of char pointers ending in a null one. The pointers lead into
        // `arguments`, which stays alive until execv replaces the process; nothing is written
        // through them.
        std::vector<char*> argv = {const_cast<char*>(KRIVON_BINARY)};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // A pending alarm survives execv. A program that hangs is ended by SIGALRM after 60
        // seconds and reported as -1, instead of blocking the whole test run.
        alarm(60);
        execv(KRIVON_BINARY, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and the stdio buffers
        // copied from the test process, which would otherwise run or be flushed twice.
        _exit(127);
    }
    // The parent's copies of the write ends must go before reading, or read_all would wait for an
    // end of file that its own descriptor holds back.
    close(err[1]);
    ProgramRun run;
    if (options.output_fd < 0) {
        close(out[1]);
        // The output is drained before waitpid: a child blocked on a full pipe would not exit, and
        // a picture can be larger than a pipe holds.
        run.output = read_all(out[0]);
        close(out[0]);
    }
    run.error = read_all(err[0]);
    close(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A fresh folder for one test's files.
std::string make_folder() {
    // mkdtemp writes the unique letters over the X's in place, so this has to be a writable array.
    // A failure gives an empty string.
    char name[] = "/tmp/krivon-save-XXXXXX";
    return mkdtemp(name) ? std::string(name) : std::string();
}

// The names in `folder`, sorted, "." and ".." left out.
std::vector<std::string> folder_entries(const std::string& folder) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list, the same as an empty folder.
    if (DIR* d = opendir(folder.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(d);
    }
    // readdir promises no order; sorting lets the tests compare the list with a literal one.
    std::sort(names.begin(), names.end());
    return names;
}

// The bytes of a file, read in binary mode so that PNG data can be compared whole. A file that
// cannot be opened gives an empty string.
std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed read
// the caller still gets an image, so tests that index into its pixels assert the size first.
IndexedImage read_picture(const std::string& path) {
    IndexedImage image;
    const Status read = read_palette_png(path, image);
    EXPECT_TRUE(read.ok()) << path << ": " << read.reason;
    return image;
}

// The frame the viewer shows after typing `codes` from the initial view, and the --view text its
// readout gives back.
struct ViewerFrame {
    std::vector<uint8_t> pixels;
    std::string view;
};
// The order matters: frame_after_keys runs the viewer, and headless_shown_view takes no argument
// but tells of the view that run left showing.
ViewerFrame viewer_frame(const std::vector<int>& codes) {
    ViewerFrame f;
    f.pixels = frame_after_keys(codes);
    f.view = view_argument_of(headless_shown_view());
    return f;
}

// The view crosses from this process to the built program as decimal text, so equal pixels also
// need the text to give back the ends of x closely enough to draw the same frame.
TEST(Save, FiveViewsArePixelForPixelTheViewersFrames) {
    const std::string folder = make_folder();
    struct Case {
        std::string name;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"initial", {}},
        {"zoomed in and panned by keys", keys("plus", 2) + keys("left") + keys("minus") + keys("right", 3)},
        {"below zero", keys("left", 3)},
        {"far out", keys("minus", 40)},
        {"deep in", keys("right", 40) + keys("plus", 30)},
    };
    for (const Case& c : cases) {
        const ViewerFrame expected = viewer_frame(c.codes);
        const std::string path = folder + "/view.png";
        std::vector<std::string> arguments = {"--save=" + path};
        // The initial view is saved without --view, which also checks the view the program takes
        // by default.
        if (!c.codes.empty()) arguments.push_back("--view=" + expected.view);
        const ProgramRun run = run_krivon(arguments);
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.error;
        EXPECT_EQ(run.output, "") << c.name;
        EXPECT_EQ(run.error, "") << c.name;
        const IndexedImage saved = read_picture(path);
        EXPECT_EQ(saved.width, SURFACE_WIDTH);
        EXPECT_EQ(saved.height, SURFACE_HEIGHT);
        EXPECT_TRUE(saved.pixels == expected.pixels) << c.name << " (--view=" << expected.view << ")";
        // The stored picture is an anchor outside both sides: without it the viewer and --save
        // could change together and still agree.
        if (c.name == "initial") {
            EXPECT_TRUE(matches_golden(saved.pixels, "initial"));
        }
    }
}

// Pixel (x, y) of the picture must equal pixel (x / 3, y / 3) of the frame: saved columns 0 to 2
// show frame column 0, columns 3 to 5 show column 1.
TEST(Save, ScaleThreeIsTheFrameEnlarged) {
    const std::string folder = make_folder();
    const ViewerFrame expected = viewer_frame(keys("plus"));
    const ProgramRun run = run_krivon({"--save=" + folder + "/big.png", "--view=" + expected.view, "--scale=3"});
    ASSERT_EQ(run.status, 0) << run.error;
    const IndexedImage saved = read_picture(folder + "/big.png");
    // Asserted, not expected: the loop below turns these sizes into indexes of the smaller frame.
    ASSERT_EQ(saved.width, 3 * SURFACE_WIDTH);
    ASSERT_EQ(saved.height, 3 * SURFACE_HEIGHT);
    // Mismatches are counted and checked once, so a wrong picture gives one failure instead of one
    // for every pixel.
    size_t wrong = 0;
    for (int y = 0; y < saved.height; ++y) {
        for (int x = 0; x < saved.width; ++x) {
            wrong += saved.pixels[size_t(y) * size_t(saved.width) + size_t(x)] !=
                     expected.pixels[size_t(y / 3) * SURFACE_WIDTH + size_t(x / 3)];
        }
    }
    EXPECT_EQ(wrong, 0u);
}

// --with-rulers: the frame at twice its size where the layout puts it, the y ruler's labels left
// of it, the x ruler's under it and the readout under them, all on black; the same picture as
// report_picture draws from the viewer's frame and rulers.
TEST(Save, WithRulersTheFrameHasItsRulersAndReadoutAroundIt) {
    const std::string folder = make_folder();
    const ViewerFrame expected = viewer_frame(keys("plus") + keys("left"));
    for (const int scale : {2, 1}) {
        std::vector<std::string> arguments = {"--save=" + folder + "/report.png", "--with-rulers", "--view=" + expected.view};
        // Scale 2 is left off the command line, so the first round checks that it is the default
        // with rulers; the second asks for 1.
        if (scale != 2) arguments.push_back("--scale=" + std::to_string(scale));
        const ProgramRun run = run_krivon(arguments);
        ASSERT_EQ(run.status, 0) << run.error;
        const IndexedImage saved = read_picture(folder + "/report.png");
        ASSERT_EQ(saved.width, (SURFACE_WIDTH + y_ruler_width) * scale);
        ASSERT_EQ(saved.height, (SURFACE_HEIGHT + x_ruler_height + band_height) * scale);
        // The layout is worked out again from the saved size alone, then used to find the frame
        // inside the picture.
        const ScreenLayout layout = place_screen(saved.width, saved.height);
        ASSERT_TRUE(layout.rulers);
        ASSERT_EQ(layout.picture.whole, scale);
        EXPECT_EQ(layout.picture.x, y_ruler_width * scale) << "the block fills the picture";
        const auto at = [&](int x, int y) { return saved.pixels[size_t(y) * size_t(saved.width) + size_t(x)]; };
        size_t wrong = 0, y_ruler = 0, x_ruler = 0, band = 0;
        for (int y = 0; y < saved.height; ++y) {
            for (int x = 0; x < saved.width; ++x) {
                // Position relative to the frame's top left corner: negative px lies in the y
                // ruler's strip, and py from layout.picture.h on lies below the frame.
                const int px = x - layout.picture.x, py = y - layout.picture.y;
                if (px >= 0 && py >= 0 && px < layout.picture.w && py < layout.picture.h) {
                    wrong += at(x, y) != expected.pixels[size_t(py / scale) * SURFACE_WIDTH + size_t(px / scale)];
                    continue;
                }
                if (at(x, y) == BLACK) continue;
                // Ink outside the frame is sorted into three areas that do not overlap. The corner
                // below the y ruler counts by its row, for the x ruler or the readout band.
                y_ruler += px < 0 && py >= 0 && py < layout.picture.h;
                x_ruler += py >= layout.picture.h && py < layout.picture.h + x_ruler_height * scale;
                band += py >= layout.picture.h + x_ruler_height * scale;
            }
        }
        EXPECT_EQ(wrong, 0u) << "the frame inside, pixel for pixel";
        // One pixel of ink becomes scale * scale pixels, so the least amount grows with it: 40 at
        // scale 1, 160 at scale 2.
        EXPECT_GT(y_ruler, 40u * size_t(scale * scale));
        EXPECT_GT(x_ruler, 40u * size_t(scale * scale));
        EXPECT_GT(band, 40u * size_t(scale * scale));
        // The view the two keys lead to: plus gives -3 to 3, and left moves both ends by a fifth
        // of that width, 1.2, to -4.2 and 1.8. It is drawn here because frame_rulers and
        // view_readout take no view and tell of the current one.
        draw_view_frame({-4.2f, 1.8f});
        AroundPicture around;
        around.rulers = frame_rulers();
        around.readout = view_readout();
        const ReportPicture drawn = report_picture(expected.pixels.data(), around, scale);
        EXPECT_TRUE(drawn.pixels == saved.pixels) << "as report_picture draws it at scale " << scale;
    }
}

TEST(Save, TheTextChunksAreAScreenshotsAndTheTimeIsSourceDateEpoch) {
    const std::string folder = make_folder();
    RunOptions options;
    // 86400 seconds is exactly one day after the start of 1970, hence 2 January at midnight below.
    options.environment["SOURCE_DATE_EPOCH"] = "86400";
    ASSERT_EQ(run_krivon({"--save=" + folder + "/a.png", "--view=-1.8:1.8"}, options).status, 0);
    ASSERT_EQ(run_krivon({"--save=" + folder + "/b.png", "--view=-1.8:1.8"}, options).status, 0);
    std::vector<PngText> texts;
    ASSERT_TRUE(read_png_texts(folder + "/a.png", texts).ok());
    // The program drew its view in another process; this draws the same one here, so that
    // view_readout gives the text to compare with.
    draw_view(-1.8f, 1.8f);
    // Asserted before the four entries are indexed.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].key, "Title");
    EXPECT_EQ(texts[0].text, krivon_title);
    EXPECT_EQ(texts[1].key, "Description");
    EXPECT_EQ(texts[1].text, view_readout());
    EXPECT_EQ(texts[2].text, std::string("krivon ") + krivon_version);
    EXPECT_EQ(texts[3].key, "Creation Time");
    EXPECT_EQ(texts[3].text, "Fri, 02 Jan 1970 00:00:00 GMT");
    // With the creation time fixed, two runs of the same view must give identical files.
    EXPECT_EQ(file_text(folder + "/a.png"), file_text(folder + "/b.png")) << "the same view, the same bytes";
}

TEST(Save, RefusedPathsAndValuesSayWhyAndLeaveNothing) {
    const std::string folder = make_folder();
    // Serves as the target that is a directory, and must still be empty after every case.
    mkdir((folder + "/sub").c_str(), 0755);
    struct Case {
        std::vector<std::string> arguments;
        std::map<std::string, std::string> environment;
        std::string error;
    };
    // The expected messages are whole lines, so wording and quoting are fixed too. The escape byte
    // in the third path must come out as the four characters \x1b, so that a file name cannot send
    // control sequences to the terminal. 99999999999999 seconds is over three million years, hence
    // the separate message for a number that is valid but too large.
    const Case cases[] = {
        {{"--save=" + folder + "/missing/a.png"}, {}, "krivon: --save: " + folder + "/missing/a.png: No such file or directory\n"},
        {{"--save=" + folder + "/sub"}, {}, "krivon: --save: " + folder + "/sub: Is a directory\n"},
        {{"--save=" + folder + "/a\x1b[2J/b.png"}, {}, "krivon: --save: " + folder + "/a\\x1b[2J/b.png: No such file or directory\n"},
        {{"--save=" + folder + "/a.png", "--scale=10"}, {}, "krivon: --scale: '10' is not a whole number from 1 to 8\n"},
        {{"--save=" + folder + "/a.png", "--view=1:1"}, {}, "krivon: --view: the start 1 is not less than the end 1\n"},
        {{"--save=" + folder + "/a.png"}, {{"SOURCE_DATE_EPOCH", "yesterday"}},
         "krivon: --save: SOURCE_DATE_EPOCH 'yesterday' is not a whole number of seconds since 1970\n"},
        {{"--save=" + folder + "/a.png"}, {{"SOURCE_DATE_EPOCH", "-1"}},
         "krivon: --save: SOURCE_DATE_EPOCH '-1' is not a whole number of seconds since 1970\n"},
        {{"--save=" + folder + "/a.png"}, {{"SOURCE_DATE_EPOCH", "99999999999999"}},
         "krivon: --save: SOURCE_DATE_EPOCH '99999999999999' lies beyond the year 9999\n"},
        {{"--table=" + folder + "/missing/t.csv"}, {}, "krivon: --table: " + folder + "/missing/t.csv: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        RunOptions options;
        options.environment = c.environment;
        const ProgramRun run = run_krivon(c.arguments, options);
        EXPECT_EQ(run.status, 2) << c.arguments[0];
        EXPECT_EQ(run.error, c.error) << c.arguments[0];
        EXPECT_EQ(run.output, "") << c.arguments[0];
        // Listing the folder after each case also finds a temporary file left behind. The cases
        // share the folder, so a leftover would show in the later ones too.
        EXPECT_EQ(folder_entries(folder), std::vector<std::string>{"sub"}) << c.arguments[0];
        EXPECT_EQ(folder_entries(folder + "/sub"), std::vector<std::string>{}) << c.arguments[0];
    }
}

// A write cut short (here by a file size limit, as by a full disk) leaves the older file as it was.
TEST(Save, AWriteThatFailsHalfWayLeavesTheOlderFile) {
    const std::string folder = make_folder();
    const std::string path = folder + "/graph.png";
    // The older picture differs from the new one in both scale and view, so any byte written over
    // it would show in the comparison.
    ASSERT_EQ(run_krivon({"--save=" + path, "--scale=2"}).status, 0);
    const std::string older = file_text(path);
    RunOptions options;
    options.file_size_limit = 2000;  // well short of any frame's PNG
    const ProgramRun run = run_krivon({"--save=" + path, "--view=-1:1"}, options);
    EXPECT_EQ(run.status, 2);
    // "File too large" is the system's text for EFBIG, which the write gets because run_krivon
    // ignores SIGXFSZ; with the signal left alone the child would die and the status would be -1.
    EXPECT_EQ(run.error, "krivon: --save: " + path + ": File too large\n");
    EXPECT_EQ(file_text(path), older);
    // The one name left shows that the unfinished output was removed as well.
    EXPECT_EQ(folder_entries(folder), std::vector<std::string>{"graph.png"});
}

TEST(Save, ASymbolicLinkIsReplacedNotFollowed) {
    const std::string folder = make_folder();
    const std::string target = folder + "/target.txt", link = folder + "/link.png";
    { std::ofstream(target) << "keep me"; }
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(run_krivon({"--save=" + link}).status, 0);
    struct stat s {};
    // lstat looks at the link itself. stat would follow it to target.txt and report a regular file
    // even if the link were still there.
    ASSERT_EQ(lstat(link.c_str(), &s), 0);
    EXPECT_TRUE(S_ISREG(s.st_mode));
    EXPECT_EQ(file_text(target), "keep me");
    EXPECT_EQ(read_picture(link).pixels, frame_after_keys({}));
}

TEST(Save, StandardOutputIntoAPipeAndRefusedIntoATerminal) {
    const std::string folder = make_folder();
    // Both runs get the same fixed time, so the file and the piped output can be compared byte for
    // byte.
    ASSERT_EQ(run_krivon({"--save=" + folder + "/f.png", "--view=-2:3"}, {{{"SOURCE_DATE_EPOCH", "0"}}}).status, 0);
    const ProgramRun piped = run_krivon({"--save=-", "--view=-2:3"}, {{{"SOURCE_DATE_EPOCH", "0"}}});
    EXPECT_EQ(piped.status, 0) << piped.error;
    EXPECT_EQ(piped.error, "");
    EXPECT_TRUE(piped.output == file_text(folder + "/f.png")) << "the same bytes as the file";

    // The child's standard output is the slave end, which is a terminal to it; whatever it writes
    // there can be read from the master end.
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    RunOptions options;
    options.output_fd = slave;
    const ProgramRun refused = run_krivon({"--save=-"}, options);
    close(slave);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.error, "krivon: --save: standard output is a terminal: name a file, or send it into a pipe\n");
    // Without O_NONBLOCK the read could wait for bytes that are not coming. An error and an end of
    // file both give a value below 1, so either passes.
    fcntl(master, F_SETFL, O_NONBLOCK);
    char byte;
    EXPECT_LE(read(master, &byte, 1), 0) << "nothing was written to the terminal";
    close(master);
}

// With a display there (a socket where X clients connect) and a controlling terminal, --save
// connects to neither and writes nothing to the terminal.
TEST(Save, NoDisplayOrTerminalIsTouched) {
    const std::string folder = make_folder();
    mkdir("/tmp/.X11-unix", 01777);
    int display = 0, listener = -1;
    sockaddr_un address{};
    // Looks for a display number from 4711 to 4810 whose socket name is free; bind fails on a name
    // that exists. The listener is -1 again after each failed try, so the assertion below catches
    // the case where none was free.
    for (display = 4711; display < 4811; ++display) {
        address = {};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%d", display);
        // Non-blocking, so that accept further down returns -1 at once when no client is waiting.
        listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) break;
        close(listener);
        listener = -1;
    }
    ASSERT_GE(listener, 0);
    ASSERT_EQ(listen(listener, 8), 0);
    // Xlib tries the abstract name first: a listener there too.
    sockaddr_un abstract = address;
    // An abstract name starts with a zero byte, so the path moves up by one to make room for it.
    std::memmove(abstract.sun_path + 1, address.sun_path, sizeof abstract.sun_path - 1);
    abstract.sun_path[0] = '\0';
    const int abstract_listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    // Every byte within the given length belongs to an abstract name, so the length must stop at
    // the path's last character. For "/tmp/.X11-unix/X4711" that is the offset of sun_path plus 1
    // plus 20; the full size would bind a different name, padded with zeros.
    ASSERT_EQ(bind(abstract_listener, reinterpret_cast<sockaddr*>(&abstract),
                   static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + std::strlen(address.sun_path))), 0);
    ASSERT_EQ(listen(abstract_listener, 8), 0);

    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios before{};
    // The modes are taken before the run, for comparison with those after it.
    tcgetattr(slave, &before);
    RunOptions options;
    // DISPLAY leads to the two listeners and TERM names a usable terminal, so a program that
    // wanted either would find it. WAYLAND_DISPLAY is unset to leave no other display on offer.
    options.environment = {{"DISPLAY", ":" + std::to_string(display)}, {"WAYLAND_DISPLAY", ""}, {"TERM", "xterm"}};
    options.input_fd = slave;
    options.new_session_with_terminal = true;
    const ProgramRun run = run_krivon({"--save=" + folder + "/a.png"}, options);
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.error, "");
    // A connection stays queued on the listener even after its client has exited, so asking once
    // the program is done misses none.
    EXPECT_LT(accept(listener, nullptr, nullptr), 0) << "a client connected to the display";
    EXPECT_LT(accept(abstract_listener, nullptr, nullptr), 0) << "a client connected to the display";
    fcntl(master, F_SETFL, O_NONBLOCK);
    char byte;
    EXPECT_LE(read(master, &byte, 1), 0) << "something was written to the terminal";
    termios after{};
    // The slave was kept open until here so that its modes can still be read.
    tcgetattr(slave, &after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "the terminal's modes changed";
    close(master);
    close(slave);
    close(listener);
    close(abstract_listener);
    // Closing a socket leaves its file in place, and the number would stay taken for later runs;
    // the abstract name goes away with its socket.
    unlink(address.sun_path);
}

// Each row of --table: a column the curve is drawn at, the x the frame sampled and f(x) as it
// computed it; the curve's pixel in that column lies at the height the value gives.
TEST(Table, TheRowsAreTheColumnsAndValuesTheFrameDrew) {
    for (const XRange view : {initial_view, XRange{-1.8f, 1.8f}}) {
        // The shortest decimal text that reads back as the same float, so the program samples
        // exactly the range drawn here.
        const std::string view_text = "--view=" + shortest_decimal(view.start) + ":" + shortest_decimal(view.end);
        const ProgramRun run = run_krivon({"--table", view_text});
        ASSERT_EQ(run.status, 0) << run.error;
        // Sets the current view that sample_x and y_axis_map work from, so it must come before
        // them.
        draw_view(view.start, view.end);
        const std::vector<uint8_t> frame = screen_now();
        const AxisMap y = y_axis_map(getmaxy());
        std::istringstream lines(run.output);
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line, "column,x,f(x)");
        int column = 0, on_curve = 0, rows_on_screen = 0;
        // `column` counts the rows read, and each row's first field must equal it: no column may
        // be missing, repeated or out of order.
        for (; std::getline(lines, line); ++column) {
            const size_t a = line.find(','), b = line.find(',', a + 1);
            ASSERT_NE(b, std::string::npos) << line;
            EXPECT_EQ(line.substr(0, a), std::to_string(column));
            float x = 0;
            // Read as long double and compared exactly below: the table must carry f(x) without
            // rounding it to a narrower type.
            long double f = 0;
            std::from_chars(line.data() + a + 1, line.data() + b, x);
            std::from_chars(line.data() + b + 1, line.data() + line.size(), f);
            EXPECT_EQ(x, sample_x(column)) << line;
            EXPECT_EQ(f, krivon1(x)) << line;
            // Heights count up from the bottom and rows count down from the top: height 0 is row
            // 479 and height 479 is row 0.
            const int64_t row = getmaxy() - curve_height_of(y, f);
            // The table also lists values outside the y range; they have no pixel to look up.
            if (row < 0 || row > getmaxy()) continue;
            ++rows_on_screen;
            on_curve += frame[size_t(row) * SURFACE_WIDTH + size_t(column)] == YELLOW ||
                        (column < 301 && row < 56);  // under the information panel
        }
        // getmaxx() is the number of the last column, so the rows are columns 0 to 638: the curve
        // is not drawn at column 639.
        EXPECT_EQ(column, getmaxx());
        // Keeps the next check from passing on a table with few or no points on the screen.
        EXPECT_GT(rows_on_screen, 600);
        EXPECT_EQ(on_curve, rows_on_screen);
    }
}

}  // namespace
