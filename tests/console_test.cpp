// The text screen: cleared with terminal codes on a terminal, untouched when output is redirected.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "console.h"

namespace {

// Runs clrscr with standard output on `fd` and returns what reached the other end.
std::string clrscr_output(int fd, int read_fd) {
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    dup2(fd, STDOUT_FILENO);
    clrscr();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    char buffer[64] = {};
    const ssize_t n = read(read_fd, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : "";
}

TEST(Console, ClrscrClearsATerminalAndHomesTheCursor) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    EXPECT_EQ(clrscr_output(slave, master), "\x1b[H\x1b[2J");
    close(slave);
    close(master);
}

TEST(Console, ClrscrWritesNothingToARedirectedOutput) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
    EXPECT_EQ(clrscr_output(fds[1], fds[0]), "");
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
