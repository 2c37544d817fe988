// A terminal played by the test: the built program runs in a pseudo-terminal (no X), started by a
// small job-control shell, and what it writes is read as a sixel, a kitty, a WezTerm (iTerm2's
// inline images) or a plain terminal would: the queries answered, the pictures decoded (a plain
// terminal's text cells too), the line under them, the title and the modes kept.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "terminal_pictures.h"

// no_pictures has direct colour, sixteen_colours has not.
enum class PlayedKind { sixel, kitty, iterm, no_pictures, sixteen_colours };

// tmux in front of the played terminal, as tmux 3.3 is: it answers the device attributes itself
// (?1;2c) and drops pictures and their queries, but with passthrough on hands what comes wrapped
// (ESC P tmux; ... ESC \, its ESC bytes doubled) to the terminal, whose replies come back. TMUX
// is set for the program (naming no server it could ask).
enum class PlayedTmux { none, passthrough_on, passthrough_off };

struct ShownPicture {
    std::vector<uint8_t> frame;  // the frame's indices, the picture's scale undone
    int row = 0, column = 0, scale = 0;
    int width = 0, height = 0;   // the picture's own size in pixels
    std::vector<int> indices;    // its pixels, palette indices (or 0xRRGGBB where a PNG is RGB)
    std::string error;  // why the picture is not a frame at a whole scale, empty when it is
};

// A text cell as a plain terminal shows it: an upper half block's two colours as palette indices
// (-1 for a colour that is none of the palette's), or a character of text.
struct ShownCell {
    int top = -1, bottom = -1;
};

class PlayedTerminal {
public:
    // Starts `binary` with `arguments` in a terminal of `columns` x `rows` cells of 8 x 16 pixels,
    // DISPLAY and WAYLAND_DISPLAY unset, its standard output into a file of its own. The first
    // query of device attributes (what the terminal offers) is answered `first_answer_delay_ms` late.
    // With `standard_output_fd` not -1, that descriptor is the program's standard output instead.
    PlayedTerminal(PlayedKind kind, const std::string& binary, const std::vector<std::string>& arguments, int columns,
                   int rows, int first_answer_delay_ms = 0, int standard_output_fd = -1,
                   PlayedTmux tmux = PlayedTmux::none);
    ~PlayedTerminal();
    PlayedTerminal(const PlayedTerminal&) = delete;
    PlayedTerminal& operator=(const PlayedTerminal&) = delete;

    // Types bytes as keys, in one write.
    void type(const std::string& bytes);
    // Reads and answers what the program sends until `done` holds; false after `timeout_ms`.
    bool run_until(const std::function<bool()>& done, int timeout_ms = 20000);
    // Reads for `ms`, a chance for the program to do what it must not.
    void run_for(int ms);
    // A new size: the kernel tells the program by SIGWINCH.
    void resize(int columns, int rows);
    // Sends a signal to the program.
    void signal(int sig);
    // Lets the program, stopped, go on in the foreground (as the shell's fg).
    void continue_in_foreground();
    // Sets the terminal's modes, as a shell does for a job it stopped.
    void set_modes(const termios& modes);

    // Whether the program has asked what the terminal offers (its first query of device attributes).
    bool asked() const { return first_query_seen_; }
    bool exited() const { return exited_; }
    // Whether the program has read every reply sent to it so far: a reply still on its way when it
    // gives the modes back (at a signal that ends it) would be echoed whatever it did.
    bool replies_read() const;
    // The program's resident memory now, in kB (VmRSS); -1 when it is gone.
    long resident_kb() const;
    bool stopped() const { return stopped_; }
    int wait_status() const { return wait_status_; }
    // The modes of the terminal now, and as they were before the program started.
    termios modes() const;
    const termios& modes_before() const { return modes_before_; }
    std::string standard_output() const;

    // What the program has drawn and said.
    std::vector<ShownPicture> pictures;
    std::map<int, std::string> lines;  // text written to each row after erasing it
    std::map<int, std::map<int, ShownCell>> cells;  // the half blocks by row and column, since the last clear
    int cell_rows_drawn = 0;             // rows of half blocks written in all
    std::string title;
    std::map<std::pair<int, int>, std::string> placed;  // text written at a cell (row, column) the cursor was put at, until erased
    std::string clipboard;  // the text of the last OSC 52 that set the clipboard, base64 undone
    bool alternate_screen = false, cursor_hidden = false;
    int keyboard_pushes = 0, title_pushes = 0;
    int frame_queries = 0;           // queries of device attributes after the first
    bool hold_replies = false;       // while true, those queries are not answered
    int replies_held = 0;
    std::string stray;               // bytes that were neither a sequence nor text of a line
    std::string written;             // every byte the program wrote to the terminal
    std::string flood;               // while not empty and the program holds the terminal (no echo), typed again and again, as fast as the terminal takes it
    long long flooded_bytes = 0;     // how much of it the terminal took

    // tmux's side: what came wrapped for the terminal, and focus reports.
    int passed_through = 0;          // wrapped sequences the terminal took
    int tmux_answers = 0;            // device attributes tmux answered itself
    int kitty_deletions = 0;         // kitty graphics deletions the terminal took
    int pane_renames = 0;            // APC strings not wrapped, which tmux takes for the pane's title
    // The mouse reports the program asked for: every motion (1003), SGR (1006), in pixels (1016,
    // which the played terminal, not tmux, says it knows).
    bool mouse_motion = false, mouse_sgr = false, mouse_pixels = false;
    bool focus_reporting = false;    // the program asked for focus reports (mode 1004)
    // The pane gains or loses the focus: reported to the program where it asked.
    void focus(bool in);

    // Answers the queries held back so far.
    void release_replies();

private:
    void take(const std::string& bytes);
    // Text placed in `row` from column `from` up to `to` is erased.
    void erase_placed(int row, int from, int to);
    void sequence(const std::string& s);
    void reply(const std::string& bytes);
    void send_due_replies();
    void read_shell_report();
    size_t take_complete(const std::string& bytes);
    void type_flood();

    PlayedKind kind_;
    PlayedTmux tmux_ = PlayedTmux::none;
    bool passing_through_ = false;  // the sequence in hand came through tmux's passthrough
    long long bytes_read() const;  // the program's rchar: all it has read so far; -1 if unknown

    int master_ = -1;
    int slave_ = -1;
    long long reply_read_at_ = 0;  // rchar once the last reply has been read
    pid_t shell_ = -1;
    pid_t program_ = -1;
    int report_fd_ = -1, control_fd_ = -1;
    bool exited_ = false, stopped_ = false;
    int wait_status_ = -1;
    termios modes_before_{};
    std::string output_path_;
    std::string unread_;  // bytes of an unfinished sequence
    int cursor_row_ = 0, cursor_column_ = 0;
    int line_row_ = -1;  // the row whose text is being written
    int foreground_ = -1, background_ = -1;  // the SGR colours, as palette indices; -1 the default
    bool black_background_ = false;
    std::map<int, std::map<int, bool>> black_cells_;  // cells cleared to black since the last clear
    void set_colours(const std::string& params);
    void picture_shown(ShownPicture shown, const DecodedPicture& picture, bool unset_needs_black);
    bool first_query_seen_ = false;
    std::vector<std::string> image_pieces_;
    int first_answer_delay_ms_ = 0;
    int64_t delayed_reply_due_ = -1;
    std::string delayed_reply_;
};
