// The terminal's bytes to the console's key codes, and its replies to what it offers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_codes.h"
#include "terminal_input.h"
#include "terminal_offer.h"

namespace {

// A key without a character arrives as two codes: no_character_key, then one of these scan codes.
constexpr int up = up_scan_code, down = down_scan_code, end = end_scan_code, page_up = page_up_scan_code,
              page_down = page_down_scan_code, insert = insert_scan_code, del = delete_scan_code;
// F1 to F10 are counted on from the first one; F11 has a constant of its own and is not reached by
// counting.
constexpr int f1 = f1_scan_code, f5 = f1_scan_code + 4, f10 = f1_scan_code + 9, f11 = f11_scan_code;

// The codes (and, for other events, a negative stand-in) the bytes give, fed at once.
std::vector<int> codes_of(const std::vector<TerminalEvent>& events) {
    std::vector<int> out;
    for (const TerminalEvent& e : events) {
        // There is no default, so an event kind without a case here would leave no trace in the
        // result and a test could miss it.
        switch (e.kind) {
            case TerminalEventKind::key: out.insert(out.end(), e.codes.begin(), e.codes.end()); break;
            case TerminalEventKind::save_screenshot: out.push_back(-1); break;
            case TerminalEventKind::suspend: out.push_back(-2); break;
            case TerminalEventKind::device_attributes: out.push_back(-3); break;
            case TerminalEventKind::graphics_ok: out.push_back(-4); break;
            case TerminalEventKind::graphics_error: out.push_back(-5); break;
            case TerminalEventKind::keyboard_flags: out.push_back(-6); break;
            case TerminalEventKind::focus_in: out.push_back(-7); break;
            case TerminalEventKind::focus_out: out.push_back(-8); break;
            case TerminalEventKind::save_report: out.push_back(-9); break;
            // The values follow the marker: button code, column, row, and 1 for a release or 0
            // otherwise. A release of button 0 at 5, 7 becomes -10, 0, 5, 7, 1.
            case TerminalEventKind::mouse:
                out.push_back(-10);
                out.insert(out.end(), e.values.begin(), e.values.end());
                break;
            case TerminalEventKind::mode_report:
                out.push_back(-11);
                out.insert(out.end(), e.values.begin(), e.values.end());
                break;
            case TerminalEventKind::graphics_geometry: out.push_back(-12); break;
            case TerminalEventKind::terminal_name: out.push_back(-13); break;
            case TerminalEventKind::capability: out.push_back(-14); break;
        }
    }
    return out;
}

// These must stay equal to the numbers codes_of pushes. The kinds without a name here appear in no
// expected list.
constexpr int save = -1, suspend = -2, attributes = -3, focus_in = -7, focus_out = -8, report = -9, mouse = -10,
              mode = -11;

// Uses a new parser for each call and never lets time pass, so the bytes must hold whole
// sequences: a lone ESC at the end would still be waiting and give no code.
std::vector<int> codes(const std::string& bytes) {
    TerminalInput input;
    return codes_of(input.feed(bytes, 0));
}

struct KeyCase {
    const char* name;
    std::string bytes;
    std::vector<int> expected;
};

TEST(TerminalKeys, EveryFormGivesTheConsolesCodes) {
    // In the sequences with a modifier, the second number is 1 plus shift 1, alt 2 and ctrl 4. So
    // 5 is ctrl and 6 is ctrl+shift, while 4 is alt+shift and must not turn c into ctrl-c. When
    // adding a case, remember that a \x escape swallows every hexadecimal digit after it, so an
    // ESC followed directly by such a character needs the literal split in two.
    const KeyCase cases[] = {
        {"plus", "+", {plus_key}},
        {"minus", "-", {minus_key}},
        {"keypad plus, application mode", "\x1bOk", {plus_key}},
        {"keypad minus, application mode", "\x1bOm", {minus_key}},
        {"keypad plus, kitty protocol", "\x1b[57413u", {plus_key}},
        {"keypad minus, kitty protocol", "\x1b[57412u", {minus_key}},
        {"left", "\x1b[D", {no_character_key, left_scan_code}},
        {"right", "\x1b[C", {no_character_key, right_scan_code}},
        {"left, application mode", "\x1bOD", {no_character_key, left_scan_code}},
        {"right, application mode", "\x1bOC", {no_character_key, right_scan_code}},
        {"ctrl+left", "\x1b[1;5D", {no_character_key, left_scan_code}},
        {"up", "\x1b[A", {no_character_key, up}},
        {"down, application mode", "\x1bOB", {no_character_key, down}},
        {"home", "\x1b[H", {no_character_key, home_scan_code}},
        {"home, application mode", "\x1bOH", {no_character_key, home_scan_code}},
        {"home, vt220", "\x1b[1~", {no_character_key, home_scan_code}},
        {"home, rxvt", "\x1b[7~", {no_character_key, home_scan_code}},
        {"keypad home, kitty protocol", "\x1b[57423u", {no_character_key, home_scan_code}},
        {"end", "\x1b[F", {no_character_key, end}},
        {"end, vt220", "\x1b[4~", {no_character_key, end}},
        {"page up", "\x1b[5~", {no_character_key, page_up}},
        {"page down", "\x1b[6~", {no_character_key, page_down}},
        {"insert", "\x1b[2~", {no_character_key, insert}},
        {"delete", "\x1b[3~", {no_character_key, del}},
        {"F1", "\x1bOP", {no_character_key, f1}},
        {"F5", "\x1b[15~", {no_character_key, f5}},
        {"F10", "\x1b[21~", {no_character_key, f10}},
        {"F11", "\x1b[23~", {no_character_key, f11}},
        {"F12 saves", "\x1b[24~", {save}},
        {"shift+F12 saves the report picture", "\x1b[24;2~", {report}},
        {"ctrl+shift+F12 too", "\x1b[24;6~", {report}},
        {"ctrl+F12 saves the frame", "\x1b[24;5~", {save}},
        {"esc, kitty protocol", "\x1b[27u", {esc_key}},
        {"ctrl-c", "\x03", {esc_key}},
        {"ctrl-c, kitty protocol", "\x1b[99;5u", {esc_key}},
        {"ctrl-z", "\x1a", {suspend}},
        {"ctrl-z, kitty protocol", "\x1b[122;5u", {suspend}},
        {"enter", "\r", {13}},
        {"backspace", "\x7f", {8}},
        {"a letter", "a", {'a'}},
        {"alt+letter", "\x1bx", {'x'}},
        {"esc esc", "\x1b\x1b[D", {esc_key, no_character_key, left_scan_code}},
        {"a character beyond ASCII is one key", "\xc3\xa9", {0xFF}},
        {"two keys in one read", "+\x1b[D", {plus_key, no_character_key, left_scan_code}},
        {"a cursor report is no key", "\x1b[12;40R", {}},
        {"a mouse or other private report is no key", "\x1b[>1;2;3c", {}},
        {"an OSC reply is no key", "\x1b]11;rgb:0000/0000/0000\x1b\\", {}},
        {"device attributes", "\x1b[?62;4;22c", {attributes}},
        {"focus in", "\x1b[I", {focus_in}},
        {"a wheel notch, SGR", "\x1b[<64;120;33M", {mouse, 64, 120, 33, 0}},
        {"a release, SGR", "\x1b[<0;5;7m", {mouse, 0, 5, 7, 1}},
        {"a drag's motion between keys, SGR", "+\x1b[<32;1600;1120M-", {plus_key, mouse, 32, 1600, 1120, 0, minus_key}},
        {"a mode report (DECRQM)", "\x1b[?1016;2$y", {mode, 1016, 2}},
        {"focus out between keys", "+\x1b[O-", {plus_key, focus_out, minus_key}},
        {"alt+shift+c, kitty protocol, is no ctrl-c", "\x1b[99;4u", {'c'}},
        {"an aborted control sequence keeps the byte that ended it", "\x1b[1\x1b[D", {no_character_key, left_scan_code}},
    };
    for (const KeyCase& c : cases) EXPECT_EQ(codes(c.bytes), c.expected) << c.name;
}

TEST(TerminalKeys, SequencesSplitAnywhereGiveTheSameKeys) {
    struct Case {
        const char* name;
        std::string bytes;
        // Counts the codes from codes_of, not the events: in the first case the left arrow gives
        // two and the other six inputs one each, 8 in all.
        size_t events;  // fed whole
    };
    // A UTF-8 lead byte announces how many continuation bytes, 80 to BF, follow it. A character
    // cut short is still one key, so E2 82 and a plus give 2; bytes that can belong to no
    // character are a key each, so FF C0 80 gives 3.
    const Case cases[] = {
        {"keys and replies", "\x1b[D\x1bOk\x1b[24~\x1b[?63;1;4c\x1b_Gi=31;OK\x1b\\\xc3\xa9-", 8},
        {"a continuation byte too many", "\xc3\xa9\xa9", 2},
        {"a stray continuation byte", "\x80+", 2},
        {"a lead byte cut short by ASCII", "\xe2\x82+", 2},
        {"a four-byte character and one more byte", "\xf0\x9f\x98\x80\x80", 2},
        {"bytes that lead nothing", "\xff\xc0\x80", 3},
        {"a string cut short", "\x1b_Gi=31\x1b[?62;c\x1b]0;x\x18+", 2},
    };
    for (const Case& c : cases) {
        const std::vector<int> whole = codes(c.bytes);
        // Pins the whole reading first. The loop below only compares readings with each other and
        // would accept the same mistake in both.
        EXPECT_EQ(whole.size(), c.events) << c.name;
        // Runs from 1 to one less than the length, so neither part is ever empty.
        for (size_t split = 1; split < c.bytes.size(); ++split) {
            TerminalInput input;
            std::vector<int> got = codes_of(input.feed(c.bytes.substr(0, split), 0));
            // The second part comes 10 ms later with no call to expire between, so a split right
            // after an ESC must still join up with the bytes that follow it.
            const std::vector<int> rest = codes_of(input.feed(c.bytes.substr(split), 10));
            got.insert(got.end(), rest.begin(), rest.end());
            EXPECT_EQ(got, whole) << c.name << ", split after byte " << split;
        }
    }
}

// A terminal's parser ends a string at CAN, at SUB and at an ESC that does not begin ST: the
// reply behind a string cut short (the device attributes that end the program's questions) is read.
TEST(TerminalKeys, AStringNotEndedBySTSwallowsNothingAfterIt) {
    // BEL is \a, CAN 0x18 and SUB 0x1a. In the first two cases the ESC that cuts the string short
    // also begins the next sequence, so it must not be used up. A string cut short reports nothing
    // itself, not even the OK it carries, and the SUB that cancels one is not read as ctrl-z.
    const KeyCase cases[] = {
        {"an APC cut short", "\x1b_Gi=31;OK\x1b[?62;c", {attributes}},
        {"a DCS cut short", "\x1bP1$r0m\x1b[?62;c", {attributes}},
        {"an OSC ended by BEL", "\x1b]11;rgb:0000/0000/0000\a\x1b[?62;c", {attributes}},
        {"an OSC cancelled by CAN", "\x1b]11;rgb:00\x18\x1b[?62;c", {attributes}},
        {"an APC cancelled by SUB", "\x1b_Gi=31;O\x1a\x1b[?62;c", {attributes}},
        {"a key after a cancelled string", "\x1bP1$r\x18+", {plus_key}},
        {"ST on its own is no key", "\x1b\\+", {plus_key}},
    };
    for (const KeyCase& c : cases) EXPECT_EQ(codes(c.bytes), c.expected) << c.name;
}

// A string or control sequence that never ends (a flood of it) is not kept beyond a bound: the rest
// of it is dropped as it comes, counted, and what follows its end is read as usual.
TEST(TerminalKeys, ASequenceThatNeverEndsIsKeptOnlyUpToABound) {
    struct Case {
        const char* name;
        std::string start, filler, end;
    };
    const Case cases[] = {
        {"an APC", "\x1b_G", "a", "\x1b\\"},
        {"an OSC", "\x1b]2;", "a", "\a"},
        {"a control sequence", "\x1b[", "1", "D"},
    };
    for (const Case& c : cases) {
        TerminalInput input;
        std::vector<int> got = codes_of(input.feed(c.start, 0));
        // 256 chunks of 4096 bytes are 1,048,576, the 1 << 20 compared with below.
        const std::string chunk(4096, c.filler[0]);
        for (int i = 0; i < 256; ++i) {  // 1 MiB
            const std::vector<int> more = codes_of(input.feed(chunk, i));
            got.insert(got.end(), more.begin(), more.end());
            // Checked after each chunk, not only at the end, so that a buffer which grows and is
            // later emptied is caught too. ASSERT stops at the first breach instead of repeating
            // it for the remaining chunks.
            ASSERT_LE(input.kept_bytes(), max_unfinished_bytes) << c.name << " after " << i << " chunks";
        }
        // Dropping bytes must not end the sequence: the parser has to remember that it is still
        // inside one, or the next filler would be read as typed keys.
        EXPECT_TRUE(input.waiting()) << c.name;
        // Only the plus may come out. The overlong control sequence ends in D, yet it must not be
        // taken for a left arrow.
        const std::vector<int> rest = codes_of(input.feed(c.end + "+", 300));
        got.insert(got.end(), rest.begin(), rest.end());
        EXPECT_EQ(got, std::vector<int>{plus_key}) << c.name;
        // The filler alone is 1 MiB, so the bytes held at first must be counted as well once they
        // are given up; at most the few bytes of the start and end may be missing.
        EXPECT_GE(input.dropped_bytes(), 1u << 20) << c.name;
        EXPECT_FALSE(input.waiting()) << c.name;
    }
}

TEST(TerminalKeys, ALoneEscIsTheEscKeyOnlyWhenNothingFollowsInTime) {
    struct Case {
        const char* name;
        int rest_after_ms;  // when the rest arrives; -1: it never does
        std::string rest;
        std::vector<int> expected;
    };
    // The limit itself belongs to the key: one millisecond before it the ESC still joins what
    // follows, at exactly lone_esc_ms it has become the esc key.
    const Case cases[] = {
        {"nothing follows", -1, "", {esc_key}},
        {"the rest of an arrow within the wait", lone_esc_ms - 1, "[D", {no_character_key, left_scan_code}},
        {"a key after the wait", lone_esc_ms, "+", {esc_key, plus_key}},
    };
    for (const Case& c : cases) {
        TerminalInput input;
        // Starting at 1000 rather than 0 shows that the deadline is counted from the arrival of
        // the ESC.
        std::vector<int> got = codes_of(input.feed("\x1b", 1000));
        EXPECT_TRUE(input.waiting()) << c.name;
        EXPECT_EQ(input.deadline(), 1000 + lone_esc_ms) << c.name;
        // When nothing follows, the clock is still moved to the deadline, which is when the ESC
        // has to settle.
        const int64_t arrival = c.rest_after_ms < 0 ? 1000 + lone_esc_ms : 1000 + c.rest_after_ms;
        EXPECT_TRUE(codes_of(input.expire(arrival - 1)).empty()) << c.name;
        // expire comes before feed, with the same time. In the other order a plus arriving too
        // late could be joined to the waiting ESC and read as alt and plus, and the esc key would
        // be lost.
        const std::vector<int> settled = codes_of(input.expire(arrival));
        got.insert(got.end(), settled.begin(), settled.end());
        // In the first case this feeds an empty string, which must add no code.
        const std::vector<int> rest = codes_of(input.feed(c.rest, arrival));
        got.insert(got.end(), rest.begin(), rest.end());
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_FALSE(input.waiting()) << c.name;
    }
}

// The wait for an unfinished sequence counts from the bytes that began it, not from an earlier
// sequence that has since ended.
TEST(TerminalKeys, TheWaitForAnUnfinishedSequenceStartsWithIt) {
    TerminalInput input;
    EXPECT_TRUE(input.feed("\x1b[1", 0).empty());
    // One read both ends the first sequence, ctrl+left, and begins a second, so the wait has to
    // start afresh at 900.
    EXPECT_EQ(codes_of(input.feed(";5D\x1b[2", 900)), (std::vector<int>{no_character_key, left_scan_code}));
    EXPECT_EQ(input.deadline(), 900 + unfinished_sequence_ms);
    // This is the moment the first sequence would have run out; the second, 900 ms younger, must
    // survive it.
    EXPECT_TRUE(input.expire(unfinished_sequence_ms).empty());
    // The tilde completes insert only if the earlier bytes were kept; otherwise it would come out
    // as a key of its own.
    EXPECT_EQ(codes_of(input.feed("~", 1100)), (std::vector<int>{no_character_key, insert_scan_code}));
}

TEST(TerminalKeys, AnUnfinishedSequenceIsNoEscAndIsDroppedInTheEnd) {
    TerminalInput input;
    EXPECT_TRUE(input.feed("\x1b[1;", 0).empty());
    EXPECT_TRUE(input.expire(unfinished_sequence_ms - 1).empty());
    EXPECT_TRUE(input.waiting());
    // At the limit the whole piece vanishes without a code: neither an esc key nor its bracket,
    // digit and semicolon as typed characters.
    EXPECT_TRUE(input.expire(unfinished_sequence_ms).empty());
    EXPECT_FALSE(input.waiting());
    EXPECT_EQ(codes_of(input.feed("+", unfinished_sequence_ms + 1)), std::vector<int>{plus_key});
}

// Cases may leave out the last three members, which then say no direct colour and no sixel size
// limit; 0 stands for a limit the terminal did not give.
struct ReplyCase {
    const char* terminal;
    std::string replies;
    PictureProtocol pictures;
    bool kitty_keyboard;
    bool direct_colour = false;
    int sixel_max_w = 0, sixel_max_h = 0;
};

TEST(TerminalOffer, RecordedRepliesSayWhatEachTerminalShows) {
    // The cases fix an order of preference. A graphics OK means kitty pictures even where
    // attribute 4, sixel, is present, as for konsole. The names iTerm2 and WezTerm also win over
    // attribute 4. Then comes sixel, and text cells if nothing else is offered. Attributes are
    // compared as whole numbers. P1+r reports a capability as present and P0+r as absent, and one
    // present out of the two is enough for direct colour.
    const ReplyCase cases[] = {
        {"xterm", "\x1bP>|XTerm(379)\x1b\\\x1bP1+r524742=382F382F38\x1b\\\x1bP0+r5463\x1b\\\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c",
         PictureProtocol::cells, false, true},
        {"xterm without direct colour", "\x1bP>|XTerm(379)\x1b\\\x1bP0+r524742\x1b\\\x1bP0+r5463\x1b\\\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c",
         PictureProtocol::cells, false, false},
        {"xterm as VT340", "\x1bP>|XTerm(379)\x1b\\\x1b[?2;0;1000;1000S\x1b[?63;1;2;4;6;9;15;16;22;28c", PictureProtocol::sixel, false,
         false, 1000, 1000},
        {"a sixel size refused", "\x1b[?2;3;0S\x1b[?63;1;2;4;6;9;15;16;22;28c", PictureProtocol::sixel, false},
        {"iTerm2", "\x1bP>|iTerm2 3.5.0\x1b\\\x1b[?62;4c", PictureProtocol::iterm, false},
        {"WezTerm", "\x1bP>|WezTerm 20230712-072601-f4abf8fd\x1b\\\x1bP1+r5463=\x1b\\\x1b[?65;4;6;18;22c",
         PictureProtocol::iterm, false, true},
        {"mlterm", "\x1b[?63;1;2;3;4;6;7;15;18;22;29c", PictureProtocol::sixel, false},
        {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?0u\x1b[?62;c", PictureProtocol::kitty, true},
        {"foot", "\x1b[?0u\x1b[?62;4;22c", PictureProtocol::sixel, true},
        {"konsole", "\x1b_Gi=31;OK\x1b\\\x1b[?62;1;4c", PictureProtocol::kitty, false},
        {"tmux", "\x1b[?1;2c", PictureProtocol::cells, false},
        {"a kitty graphics error", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c", PictureProtocol::cells, false},
        {"34 is not 4", "\x1b[?62;34;44c", PictureProtocol::cells, false},
    };
    for (const ReplyCase& c : cases) {
        TerminalOffer offer;
        std::vector<TerminalEvent> keys;
        TerminalInput input;
        read_replies(input.feed(c.replies, 0), offer, keys);
        // The device attributes, the reply ending in c, come last in each case and are what sets
        // answered.
        EXPECT_TRUE(offer.answered) << c.terminal;
        EXPECT_EQ(offer.pictures, c.pictures) << c.terminal;
        EXPECT_EQ(offer.kitty_keyboard, c.kitty_keyboard) << c.terminal;
        EXPECT_EQ(offer.direct_colour, c.direct_colour) << c.terminal;
        EXPECT_EQ(offer.sixel_max_w, c.sixel_max_w) << c.terminal;
        EXPECT_EQ(offer.sixel_max_h, c.sixel_max_h) << c.terminal;
        // No part of a reply may leak through as typing, or the program would act on keys nobody
        // pressed.
        EXPECT_TRUE(keys.empty()) << c.terminal;
    }
}

TEST(TerminalOffer, RepliesInPiecesAndKeysAmongThemAreKept) {
    // The offer, the keys and the parser are shared by both reads: what the first one learns has
    // to last until the second.
    TerminalOffer offer;
    std::vector<TerminalEvent> keys;
    TerminalInput input;
    read_replies(input.feed("+\x1b_Gi=31;OK\x1b\\", 0), offer, keys);
    // The graphics reply alone does not finish the questions; the device attributes are still to
    // come.
    EXPECT_FALSE(offer.answered);
    read_replies(input.feed("\x1b[D\x1b[?62;c", 1), offer, keys);
    EXPECT_TRUE(offer.answered);
    EXPECT_EQ(offer.pictures, PictureProtocol::kitty);
    // Keys typed between the replies are handed on in the order they were typed.
    EXPECT_EQ(codes_of(keys), (std::vector<int>{plus_key, no_character_key, left_scan_code}));
}


}  // namespace
