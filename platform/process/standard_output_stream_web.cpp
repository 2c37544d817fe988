// The page's standard output (standard_output_stream.h): the text screen, which takes everything
// at once.
#include <unistd.h>

#include "standard_output_stream.h"
#include "standard_streams.h"

void standard_output_take_stream() {}

int standard_output_descriptor() { return STDOUT_FILENO; }
