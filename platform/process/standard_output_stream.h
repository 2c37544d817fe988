// Standard output as the program's own stream, whose writes wait only a bounded time
// (standard_streams_open uses it): a file per platform, as the page has no descriptors to wait on.
#pragma once

// Where standard output is a pipe, FIFO or terminal, opens it again as a description of the
// program's own (O_NONBLOCK there changes nothing for the programs sharing it) and makes stdout a
// stream that writes through it with write_all_within: standard_output_wait_ms at the first write
// that finds it full, no wait after that one has failed. Elsewhere (a file) stdout stays as it is.
void standard_output_take_stream();
