// The program's standard streams: present from the start, checked at the end, and never a reason
// for the program to stop.
#pragma once

#include <string_view>

// Opens /dev/null on each of standard input, output and error that is closed, so that no file or
// connection opened later takes its number and receives the program's texts, and ignores SIGPIPE,
// so that a write to a closed pipe fails (and is reported) instead of ending the program without
// a word. Call it first.
void standard_streams_open();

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
