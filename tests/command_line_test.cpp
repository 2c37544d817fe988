// The command line's answers, texts and exit statuses, in-process; and the program's streams when
// nobody takes what it writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "command_line.h"
#include "krivon_version.h"
#include "standard_streams.h"

namespace {

// Everything written to descriptor `fd` while `run` runs.
template <typename Run>
std::string written_to(int fd, Run run) {
    std::fflush(nullptr);
    FILE* capture = std::tmpfile();
    const int saved = dup(fd);
    dup2(fileno(capture), fd);
    run();
    std::fflush(nullptr);
    dup2(saved, fd);
    close(saved);
    std::string text;
    std::rewind(capture);
    for (int c; (c = std::fgetc(capture)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(capture);
    return text;
}

TEST(CommandLine, AnswersTextsAndStatuses) {
    struct Case {
        std::vector<const char*> arguments;
        bool run_viewer;
        int status;
        std::string output_starts, error;
    };
    const std::string usage =
        "Usage: krivon [--view=A:B] [--terminal[=WAY]] [--save=FILE.png [--scale=N] [--with-rulers]] [--table[=FILE.csv]] | -h "
        "| --help | -V | --version";
    const Case cases[] = {
        {{}, true, 0, "", ""},
        {{"--help"}, false, 0, usage + "\n\nKrivon shows the graph", ""},
        {{"-h"}, false, 0, usage + "\n\nKrivon shows the graph", ""},
        {{"--version"}, false, 0, std::string("krivon ") + krivon_version + "\n", ""},
        {{"-V"}, false, 0, std::string("krivon ") + krivon_version + "\n", ""},
        {{"--view=-1:1"}, true, 0, "", ""},
        {{"--terminal"}, true, 0, "", ""},
        {{"--terminal", "--view=-1:1"}, true, 0, "", ""},
        {{"--terminal=cells"}, true, 0, "", ""},
        {{"--terminal=iterm"}, true, 0, "", ""},
        {{"--terminal=ascii"}, false, 2, "", "krivon: --terminal: 'ascii' is none of cells, sixel, kitty, iterm\n" + usage + "\n"},
        {{"--terminal="}, false, 2, "", "krivon: --terminal: '' is none of cells, sixel, kitty, iterm\n" + usage + "\n"},
        {{"--terminal", "--help"}, false, 2, "", "krivon: unexpected argument '--help'\n" + usage + "\n"},
        {{"--bogus"}, false, 2, "", "krivon: unexpected argument '--bogus'\n" + usage + "\n"},
        {{"--help", "more"}, false, 2, "", "krivon: unexpected argument 'more'\n" + usage + "\n"},
        {{"\x9d" "2;t\x9c"}, false, 2, "", "krivon: unexpected argument '\\x9d2;t\\x9c'\n" + usage + "\n"},
        {{"a\x1b[2J"}, false, 2, "", "krivon: unexpected argument 'a\\x1b[2J'\n" + usage + "\n"},
        {{"--view=5:-5"}, false, 2, "", "krivon: --view: the start 5 is not less than the end -5\n"},
        {{"--save=a.png"}, false, 0, "", ""},
        {{"--save", "a.png", "--scale=8"}, false, 0, "", ""},
        {{"--table"}, false, 0, "", ""},
        {{"--table=t.csv", "--view=-1:1"}, false, 0, "", ""},
        {{"--save="}, false, 2, "", "krivon: --save: a file name is missing\n"},
        {{"--table="}, false, 2, "", "krivon: --table: a file name is missing after '='\n"},
        {{"--save=a.png", "--scale=0"}, false, 2, "", "krivon: --scale: '0' is not a whole number from 1 to 8\n"},
        {{"--save=a.png", "--scale=9"}, false, 2, "", "krivon: --scale: '9' is not a whole number from 1 to 8\n"},
        {{"--save=a.png", "--scale=2.5"}, false, 2, "", "krivon: --scale: '2.5' is not a whole number from 1 to 8\n"},
        {{"--save=a.png", "--scale=\x1b[2J"}, false, 2, "", "krivon: --scale: '\\x1b[2J' is not a whole number from 1 to 8\n"},
        {{"--scale=2"}, false, 2, "", "krivon: --scale: only with --save\n"},
        {{"--with-rulers"}, false, 2, "", "krivon: --with-rulers: only with --save\n"},
        {{"--save=a.png", "--with-rulers"}, false, 0, "", ""},
        {{"--save=a.png", "--table"}, false, 2, "", "krivon: --table: not with --save (one file at a time)\n"},
        {{"--save=a.png", "--terminal"}, false, 2, "", "krivon: --terminal: not with --save, which opens no terminal\n"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"krivon"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const std::string name = c.arguments.empty() ? "no argument" : c.arguments[0];
        CommandLine answer;
        std::string error;
        const std::string output = written_to(STDOUT_FILENO, [&] {
            error = written_to(STDERR_FILENO, [&] { answer = read_command_line(static_cast<int>(argv.size()), argv.data()); });
        });
        EXPECT_EQ(answer.run_viewer, c.run_viewer) << name;
        EXPECT_EQ(answer.status, c.status) << name;
        EXPECT_EQ(output.substr(0, c.output_starts.size()), c.output_starts) << name;
        if (c.output_starts.empty()) {
            EXPECT_EQ(output, "") << name;
        }
        EXPECT_EQ(error, c.error) << name;
    }
}

TEST(CommandLine, TerminalGoesWithTheView) {
    const struct {
        std::vector<const char*> argv;
        bool terminal;
        TerminalPictures pictures;
    } cases[] = {{{"krivon"}, false, TerminalPictures::best},
                 {{"krivon", "--terminal"}, true, TerminalPictures::best},
                 {{"krivon", "--view=-1:1", "--terminal"}, true, TerminalPictures::best},
                 {{"krivon", "--terminal=cells"}, true, TerminalPictures::cells},
                 {{"krivon", "--terminal=sixel", "--view=-1:1"}, true, TerminalPictures::sixel},
                 {{"krivon", "--terminal=kitty"}, true, TerminalPictures::kitty},
                 {{"krivon", "--terminal=iterm"}, true, TerminalPictures::iterm}};
    for (const auto& c : cases) {
        const CommandLine answer = read_command_line(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(answer.terminal, c.terminal) << c.argv.size();
        EXPECT_EQ(answer.pictures, c.pictures) << c.argv.back();
        EXPECT_TRUE(answer.run_viewer);
    }
    const char* view_then_terminal[] = {"krivon", "--view=-1:1", "--terminal"};
    EXPECT_EQ(read_command_line(3, view_then_terminal).start.end, 1.0f);
}

// Runs `body` in a child with standard output and error on the given descriptors and returns how
// the child ended, as waitpid says.
template <typename Body>
int in_child(int output, int error, Body body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(output, STDOUT_FILENO);
        dup2(error, STDERR_FILENO);
        alarm(30);  // a hang ends the child instead of the suite
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

std::string read_all(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    return text;
}

// `krivon --help | head -0`: the reader is gone before the text is written. The program ends
// with status 1 and the reason, not by SIGPIPE without a word.
TEST(StandardStreams, AClosedPipeIsStatusOneWithTheReason) {
    int out[2], err[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(err), 0);
    close(out[0]);
    const int status = in_child(out[1], err[1], [] {
        standard_streams_open();
        const char* argv[] = {"krivon", "--help"};
        return standard_output_finish(read_command_line(2, argv).status);
    });
    close(out[1]);
    close(err[1]);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_EQ(read_all(err[0]), "krivon: could not write to standard output: Broken pipe\n");
    close(err[0]);
}

// Standard error is a pipe nobody reads, full: a message is dropped at once instead of waited
// for, and counted; once the pipe takes text again, the next line says how many were lost.
TEST(StandardStreams, AFullStandardErrorDropsAndCountsTheLines) {
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    fcntl(err[1], F_SETFL, O_NONBLOCK);
    const std::string block(4096, '#');
    while (write(err[1], block.data(), block.size()) > 0) {
    }
    while (write(err[1], "#", 1) > 0) {
    }
    fcntl(err[1], F_SETFL, 0);  // the program's own descriptor blocks, as a pipe's does
    const int status = in_child(STDOUT_FILENO, err[1], [&] {
        message_line("krivon: screenshot saved as /p/1.png");
        message_line("krivon: screenshot saved as /p/2.png");
        if (messages_dropped() != 2) return 3;
        // The reader catches up.
        fcntl(err[0], F_SETFL, O_NONBLOCK);
        char buffer[4096];
        while (read(err[0], buffer, sizeof buffer) > 0) {
        }
        message_line("krivon: screenshot saved as /p/3.png");
        message_line("krivon: screenshot saved as /p/4.png");  // the loss is said once
        return messages_dropped() == 2 ? 0 : 4;
    });
    close(err[1]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(read_all(err[0]), "krivon: 2 earlier messages could not be written\nkrivon: screenshot saved as /p/3.png\n"
                                "krivon: screenshot saved as /p/4.png\n");
    close(err[0]);
}

// A line longer than the pipe can hold (a refused argument of 70 000 bytes, quoted) is dropped
// whole and counted, never cut in the middle without its newline.
TEST(StandardStreams, ALineLongerThanThePipeHoldsIsDroppedWholeAndCounted) {
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    const int status = in_child(STDOUT_FILENO, err[1], [] {
        const std::string long_argument(70000, 'a');
        const char* argv[] = {"krivon", long_argument.c_str()};
        if (read_command_line(2, argv).status != 2) return 3;
        if (messages_dropped() != 1) return 4;
        message_line("krivon: the next line");
        return 0;
    });
    close(err[1]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    const std::string text = read_all(err[0]);
    EXPECT_EQ(text, "krivon: 1 earlier message could not be written\nkrivon: the next line\n") << text.size() << " bytes";
    close(err[0]);
}

}  // namespace

namespace {

// The runs the program makes without loading its display, and what read_command_line makes of
// them: never the viewer. The others go to the viewer program, which answers them itself.
TEST(CommandLine, WhatRunsWithoutAScreen) {
    const struct {
        std::vector<const char*> arguments;
        bool without;
    } cases[] = {
        {{}, false}, {{"--view=-1:1"}, false}, {{"--terminal"}, false}, {{"--bogus"}, false}, {{"--scale=2"}, false},
        {{"--with-rulers"}, false}, {{"--savefile"}, true}, {{"--help"}, true}, {{"-V"}, true},
        {{"--view=-1:1", "--help"}, true}, {{"--save=a.png"}, true}, {{"--save", "a.png"}, true}, {{"--table"}, true},
        {{"--table=t.csv", "--view=-1:1"}, true}, {{"--save=a.png", "--bogus"}, true},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"krivon"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const int argc = static_cast<int>(argv.size());
        const std::string name = c.arguments.empty() ? "no argument" : c.arguments[0];
        EXPECT_EQ(runs_without_a_screen(argc, argv.data()), c.without) << name;
        if (!c.without) continue;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const CommandLine answer = read_command_line(argc, argv.data());
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        EXPECT_NE(answer.kind, RunKind::viewer) << name;
    }
}

}  // namespace
