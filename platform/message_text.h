// Outside text (a path, an environment value, an argument) made safe to quote in a message.
#pragma once

#include <string>
#include <string_view>

// `text` with each control character written as an escape (\n, \r, \t, others as \x1b), and
// backslashes doubled, so that nothing it holds can move the cursor or change a terminal.
std::string printable(std::string_view text);
