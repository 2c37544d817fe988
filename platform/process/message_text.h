// Outside text (a path, an environment value, an argument) made safe to quote in a message.
#pragma once

#include <string>
#include <string_view>

// How the terminal reading the messages takes bytes from 0x80 up.
enum class TerminalText {
    utf8,       // as UTF-8: a byte of a valid sequence is part of its character
    eight_bit,  // one byte a character (Latin-1 and the like): every byte 0x80-0x9F is a C1 control
};

// The terminal's way as the locale's variables say it (the first set of LC_ALL, LC_CTYPE, LANG
// naming UTF-8 or utf8); eight_bit otherwise. Read once.
TerminalText message_terminal();

// `text` with whatever could move the cursor, change the terminal or reorder what is shown written
// as a visible escape, and backslashes doubled:
//   - the C0 controls 0x00-0x1F and DEL 0x7F: \n, \r, \t, the others as \x1b;
//   - a byte 0x80-0x9F (a C1 control to an 8-bit terminal) as \x9b, where it is not part of a
//     valid UTF-8 sequence; for an eight_bit terminal every such byte, wherever it stands;
//   - in valid UTF-8, the C1 controls U+0080-U+009F and the bidirectional embeddings, overrides
//     and isolates U+202A-U+202E and U+2066-U+2069, as \u009b, \u202e.
// Any other byte, valid UTF-8 or not, is kept as it is.
std::string printable(std::string_view text, TerminalText terminal);
std::string printable(std::string_view text);  // for message_terminal()
