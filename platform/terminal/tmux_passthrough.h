// Pictures from inside tmux: tmux shows no picture of a program in its pane, but passes sequences
// wrapped for it on to the terminal it runs in, where its allow-passthrough option lets it (tmux
// 3.3 and later; earlier ones always do).
#pragma once

#include <string>
#include <string_view>

// `bytes` as tmux's passthrough carries them to the outer terminal: ESC P tmux ; ... ESC \, each
// ESC in them doubled.
std::string tmux_wrap(std::string_view bytes);

enum class TmuxPassthrough { unknown, on, off };

// Reads this pane's allow-passthrough from tmux itself (`tmux show-options -Apv`, within half a
// second): off when tmux says off, on when it says on or all, unknown when it cannot tell (TMUX
// unset, no tmux to run, a tmux without the option, which passes everything).
TmuxPassthrough tmux_passthrough_setting();

// The one setting that lets pictures through, as a user writes it in ~/.tmux.conf.
inline constexpr const char* tmux_passthrough_line = "set -g allow-passthrough on";
