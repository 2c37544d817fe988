// The whole run: graphics start-up, the frame loop until ESC, shut-down.
#pragma once

#include <cstdint>

// Returns the exit status: 1 when the graphics could not be started ("gr. error"), 0 after ESC.
int krivon_main();

// Reads one key (two codes for a key without a character) and runs its command. Returns 0 for ESC,
// which ends the frame loop, and 1 for every other key.
int16_t read_key_command();
