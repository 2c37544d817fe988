// The command table and the option table against every text that lists them (the README, the
// manual, the page's buttons) and against the frame loop that runs them.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "fit.h"
#include "headless_display.h"
#include "key_codes.h"
#include "test_support.h"
#include "view_commands.h"
#include "view_state.h"

namespace {

// A file that cannot be opened leaves the stream neither good nor at its end, so the check here
// fails. The check does not stop the test: it goes on with an empty text, and the comparison fails
// too.
std::string source_file(const std::string& name) {
    std::ifstream in(std::string(KRIVON_SOURCE_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(in.good() || in.eof()) << "cannot read " << name;
    return text.str();
}

// getline drops the line breaks, and a break at the very end of the text adds no empty last line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The rows of the Markdown table that follows the line `header` in `text`, as "| a | b |" lines.
std::vector<std::string> markdown_rows(const std::string& text, const std::string& header) {
    const std::vector<std::string> lines = lines_of(text);
    std::vector<std::string> rows;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != header) continue;
        // Starts two lines on, to pass over the header and the dashes under it, and ends at the
        // first line that does not begin with a bar. Only the first table with this header is
        // read, and a header that is missing gives no rows.
        for (size_t j = i + 2; j < lines.size() && lines[j].rfind("|", 0) == 0; ++j) rows.push_back(lines[j]);
        break;
    }
    return rows;
}

// The tag and first line of each .TP paragraph of the manual's section `section` (".SH KEYS").
std::vector<std::string> manual_entries(const std::string& text, const std::string& section) {
    const std::vector<std::string> lines = lines_of(text);
    std::vector<std::string> entries;
    bool inside = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Every .SH line sets the flag anew, so the next section's heading ends this one. An entry
        // counts only when both lines after its .TP exist.
        if (lines[i].rfind(".SH ", 0) == 0) inside = lines[i] == section;
        if (inside && lines[i] == ".TP" && i + 2 < lines.size()) entries.push_back(lines[i + 1] + "\n" + lines[i + 2]);
    }
    return entries;
}

// Makes one text of the list, so that a failed EXPECT_EQ shows a line by line difference. Order,
// number and repeats of the lines count in the comparison.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

// Builds the rows the table should have and compares them whole, so a missing, extra or reordered
// row fails as much as a changed word.
TEST(CommandTable, TheReadmeKeyTableIsTheTable) {
    std::vector<std::string> expected;
    for (const Command& c : commands()) expected.push_back(std::string("| ") + c.keys + " | " + c.does + " |");
    EXPECT_EQ(joined(markdown_rows(source_file("README.md"), "| Key | Does |")), joined(expected))
        << "README.md's key table differs from the command table (src/program/commands.cpp); it should read as above";
}

TEST(CommandTable, TheManualsKeysAreTheTable) {
    std::vector<std::string> expected;
    for (const Command& c : commands()) expected.push_back(std::string(c.manual_tag) + "\n" + c.manual);
    EXPECT_EQ(joined(manual_entries(source_file("data/krivon.1.in"), ".SH KEYS")), joined(expected))
        << "data/krivon.1.in's KEYS differ from the command table: each .TP's tag and first line as above";
}

TEST(CommandTable, HelpListsEveryCommandAndOption) {
    testing::internal::CaptureStdout();
    const char* argv[] = {"krivon", "--help"};
    // The call has to return after printing the help, since the captured output is read only
    // afterwards.
    read_command_line(2, argv);
    const std::string help = testing::internal::GetCapturedStdout();
    // rfind with position 0 looks at the start alone: the usage line must come first in the
    // output.
    EXPECT_EQ(help.rfind(usage_line() + "\n", 0), 0u);
    EXPECT_NE(help.find("Options:\n" + help_options_text() + "\n"), std::string::npos) << help;
    EXPECT_NE(help.find("Keys:\n" + help_keys_text() + "\n"), std::string::npos) << help;
    for (const Command& c : commands()) EXPECT_NE(help_keys_text().find(c.keys), std::string::npos) << c.name;
    const std::vector<std::string> lines = help_lines();
    ASSERT_EQ(lines.size(), commands().size());
    // size() counts bytes, so a character outside ASCII takes more than one of the 19.
    for (const std::string& l : lines) EXPECT_LE(l.size(), 19u) << l;
}

// The page's key buttons (data-key) are the table's, with its labels, and every command with a
// web key has its button.
TEST(CommandTable, ThePagesKeyButtonsAreTheTable) {
    const std::string page = source_file("web/index.html");
    // Turns the page's entities into the UTF-8 text the table holds. The ampersand comes last, so
    // that an entity's name written out with &amp; is not decoded a second time by the rows before
    // it.
    const auto decoded = [](std::string label) {
        const std::pair<const char*, const char*> entities[] = {
            {"&minus;", "\u2212"}, {"&larr;", "\u2190"}, {"&rarr;", "\u2192"}, {"&amp;", "&"}};
        for (const auto& [entity, text] : entities) {
            for (size_t at; (at = label.find(entity)) != std::string::npos;) label.replace(at, std::strlen(entity), text);
        }
        return label;
    };
    std::vector<std::string> found;
    // Stepping on by one character is enough to leave the button just found. Buttons without
    // data-key are passed over.
    for (size_t at = 0; (at = page.find("<button", at)) != std::string::npos; ++at) {
        const size_t end = page.find("</button>", at);
        const std::string button = page.substr(at, end - at);
        const size_t key = button.find("data-key=\"");
        if (key == std::string::npos) continue;
        // The 10 is the length of data-key=" with its quote. A button <button
        // data-key="a">&larr;</button> is recorded as "a ←": the key up to the closing quote, then
        // the text after the tag's first '>'. An attribute value that holds a '>' would break
        // this.
        const std::string web_key = button.substr(key + 10, button.find('"', key + 10) - key - 10);
        found.push_back(web_key + " " + decoded(button.substr(button.find('>') + 1)));
    }
    std::vector<std::string> expected;
    for (const Command& c : commands()) {
        // An empty web_key marks a command that has no button on the page.
        if (*c.web_key) expected.push_back(std::string(c.web_key) + " " + c.button);
    }
    EXPECT_EQ(joined(found), joined(expected)) << "web/index.html's buttons with data-key against the command table";
}

TEST(OptionTable, TheManualsOptionsAndTheReadmeAreTheTable) {
    std::vector<std::string> manual, readme;
    for (const Option& o : options()) {
        manual.push_back(std::string(o.manual_tag) + "\n" + o.manual);
        std::string help = o.help;
        // The help text may break its lines for the terminal, but a Markdown table row must stay
        // on one line, so each break becomes a space.
        for (char& c : help) c = c == '\n' ? ' ' : c;
        readme.push_back(std::string("| ") + o.names + " | " + help + " |");
    }
    EXPECT_EQ(joined(manual_entries(source_file("data/krivon.1.in"), ".SH OPTIONS")), joined(manual))
        << "data/krivon.1.in's OPTIONS differ from the option table (src/program/command_line.cpp)";
    EXPECT_EQ(joined(markdown_rows(source_file("README.md"), "| Option | Does |")), joined(readme))
        << "README.md's option table differs from the option table";
    const std::string help = help_options_text();
    const std::string usage = usage_line();
    for (const Option& o : options()) {
        EXPECT_NE(help.find(o.names), std::string::npos) << o.names;
        EXPECT_NE(usage.find(o.usage), std::string::npos) << o.usage;
    }
}

// The codes a command's first key gives.
std::vector<int> codes_of(const Command& c) {
    std::vector<int> codes = {c.codes[0].first};
    // A negative second code means the key sends one code only. With two codes, both must be fed
    // to the loop in this order to count as one press.
    if (c.codes[0].second >= 0) codes.push_back(c.codes[0].second);
    return codes;
}

// A command is a function of the range it is given: twice from any range equals two presses of
// its key in the frame loop, which fits the view between them, from that range.
TEST(CommandTable, EachViewCommandIsPure) {
    // The fixed seed gives the same ranges on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> end(-1e6f, 1e6f);
    // Besides the initial view: a range that starts at zero, one wholly negative, a tiny one
    // around zero, and one so far out that neighbouring floats lie about 1e12 apart.
    std::vector<XRange> starts = {initial_view, {0.0f, 10.0f}, {-11.0f, -1.0f}, {-1e-30f, 3e-30f}, {1e19f, 2e19f}};
    for (int i = 0; i < 20; ++i) {
        const float a = end(random), b = end(random);
        // Pairs in the wrong order are dropped, not swapped, so fewer than 20 random ranges may be
        // added.
        if (a < b) starts.push_back({a, b});
    }
    for (const Command& c : commands()) {
        if (c.kind != CommandKind::view) continue;
        for (const XRange start : starts) {
            const XRange twice = c.view(c.view(start));
            // A stale width left in the view state must not matter.
            x_vzd = 12345.0f;
            EXPECT_EQ(c.view(c.view(start)), twice) << c.name;
            // The key is pressed twice and Esc then ends the loop, which leaves its final range in
            // x_start and x_end. The comparison below is exact, so the loop must round just as the
            // plain function does.
            run_with_keys(codes_of(c) + codes_of(c) + std::vector<int>{esc_key}, {}, start);
            EXPECT_EQ((XRange{x_start, x_end}), twice) << c.name << " from " << start.start << ":" << start.end;
        }
    }
}

TEST(CommandTable, KeysRunTheirCommands) {
    for (const Command& c : commands()) {
        for (const KeyCodes& k : c.codes) {
            // A negative first code marks an unused place in the command's list of keys.
            if (k.first < 0) continue;
            // Compares addresses: the lookup must return the table's own entry, not an equal copy.
            EXPECT_EQ(command_for_key(k.first, k.second), &c) << c.name;
        }
    }
    EXPECT_EQ(command_for_key('K', -1), nullptr);
    EXPECT_EQ(command_for_key(no_character_key, up_scan_code), nullptr);
}

TEST(CommandTable, CopyAndHelpReachTheDisplay) {
    const ScriptedRun run = run_with_keys(keys("plus") + keys("copy") + std::vector<int>{esc_key});
    // ASSERT and not EXPECT, since the next line indexes the list.
    ASSERT_EQ(headless_copied_texts().size(), 1u);
    EXPECT_EQ(headless_copied_texts()[0], "krivon --view=-3:3");
    // One wait for each of plus, copy and Esc: no key is read twice or skipped.
    EXPECT_EQ(run.key_waits, 3);
    std::vector<std::vector<std::string>> shown;
    run_with_keys(keys("help") + keys("plus") + std::vector<int>{esc_key},
                  [&](const uint8_t*) { shown.push_back(headless_shown_help()); });
    // One entry for each frame drawn: before any key, after help and after plus. Esc ends the loop
    // without another frame.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[0].empty());
    EXPECT_EQ(shown[1], help_lines());
    EXPECT_TRUE(shown[2].empty()) << "the key after ? hides the help";
    EXPECT_EQ(x_start, -3.0f) << "and does what it does";
}

}  // namespace
