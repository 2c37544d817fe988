// The program's standard streams: present from the start, and checked at the end.
#pragma once

// Opens /dev/null on each of standard input, output and error that is closed, so that no file or
// connection opened later takes its number and receives the program's texts. Call it first.
void standard_streams_open();

// Flushes standard output, keeping the reason of the first failure for standard_output_finish.
void standard_output_flush();

// Flushes standard output and returns `status`, or 1 when the program's texts could not all be
// written (a full disk, a closed pipe, an output that was closed at start), with one line on
// standard error that says why.
int standard_output_finish(int status);
