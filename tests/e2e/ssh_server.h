// A private OpenSSH server on 127.0.0.1 for the cases that reach the program over a real SSH
// connection: a high port of its own, host and client keys made for it, its configuration, keys and
// log in a temporary folder, started and ended here. It lets in the user the tests run as (root
// too, by key), with that folder's authorized_keys.
#pragma once

#include <string>
#include <vector>

#include "desktop.h"

class SshServer {
public:
    SshServer();
    SshServer(const SshServer&) = delete;
    SshServer& operator=(const SshServer&) = delete;
    ~SshServer();

    bool ok() const { return error_.empty(); }
    // True when no SSH session with a terminal can run for the tests' user: it has no shell to log
    // in with (nologin, as the system's own users), or, not being root, sshd cannot hand it the
    // pseudo-terminal (which it gives to the tty group). The cases skip, saying so in error().
    bool user_cannot_log_in() const { return no_login_; }
    const std::string& error() const { return error_; }
    // The folder it keeps its files in, removed at the end; the tests may keep theirs there too.
    const std::string& folder() const { return dir_; }
    // The client's command line that runs `command` on it in a terminal of its own (ssh -tt), as
    // the user the tests run as, asking nothing.
    std::vector<std::string> client(const std::string& command) const;
    // The same, as one line for a shell.
    std::string client_line(const std::string& command) const;
    // What the server logged so far.
    std::string log() const;

private:
    bool start_on(int port);

    std::string dir_, error_, user_;
    int port_ = 0;
    bool no_login_ = false;
    Process sshd_;
};
