// The program's standard streams: present from the start, checked at the end, and never a reason
// for the program to stop.
#pragma once

#include <string_view>

// Opens /dev/null on each of standard input, output and error that is closed, so that no file or
// connection opened later takes its number and receives the program's texts, and ignores SIGPIPE,
// so that a write to a closed pipe fails (and is reported) instead of ending the program without
// a word. Where standard output is a pipe, FIFO or terminal, its texts then go through a stream
// of the program's own whose writes never wait longer than standard_output_wait_ms for it to take
// them (a pipe nobody reads, a terminal whose output is stopped): what it does not take by then is
// a failure, as a full disk is. Call it first.
void standard_streams_open();

// How long standard output may take nothing before the text is given up as not written; after
// one such wait has failed, writes are tried without waiting.
inline constexpr int standard_output_wait_ms = 250;

// Standard output as a descriptor whose writes do not wait (non-blocking, the program's own) where
// standard_streams_open made one, else descriptor 1: for a signal handler's last words, with
// write_all_within.
int standard_output_descriptor();

// Flushes standard output, keeping the reason of the first failure for standard_output_finish.
void standard_output_flush();

// Flushes standard output and returns `status`, or 1 when the program's texts could not all be
// written (a full disk, a closed pipe, an output that was closed at start), with one line on
// standard error that says why.
int standard_output_finish(int status);

// Writes `line` and a newline to standard error without waiting for a reader: a pipe, FIFO or
// terminal through a non-blocking description of the program's own, anything else only when poll
// says it takes data now (a file always does). When it takes nothing now (nobody reads it, output
// stopped), the line is dropped and counted; a line longer than PIPE_BUF may have been cut, since a
// pipe takes such a write in parts. The next line that can be written is preceded by
// "krivon: <n> earlier message(s) could not be written". Every message of the program goes here,
// except the lines a signal handler writes (startup_guard.h) before the program ends.
void message_line(std::string_view line);

// How many lines message_line has dropped so far.
unsigned long messages_dropped();
