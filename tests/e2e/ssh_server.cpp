/*
 * Builds a throwaway sshd and the command lines that log in to it. The constructor works in a
 * fixed order: it checks the tools and the user's shell, makes the folder and keys, then tries
 * ports through start_on() until a server answers. A failure leaves its reason in error_ and ends
 * the setup early, so callers look at ok() before they use client(), which needs the folder, user
 * and port found here. Unless the user is root, a trial session is the last step.
 */
#include "ssh_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

constexpr const char* sshd_path = "/usr/sbin/sshd";  // sshd re-executes itself: an absolute path

// A file that cannot be opened reads as an empty string, so log() works before sshd has written
// anything.
std::string file_text(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A port on 127.0.0.1 that nothing listens on now, chosen by the kernel among the high ones.
int free_port() {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    int port = 0;
    // The port in `a` is still zero, which lets the kernel pick one; getsockname reads the pick
    // back. On failure the result stays 0, which the constructor does not try.
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0) {
        port = ntohs(a.sin_port);
    }
    // From here until sshd binds it, another process may take the port; the constructor's further
    // attempts cover that.
    close(s);
    return port;
}

bool accepts(int port) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return connected;
}

// Makes one shell word of any text: a single quote inside closes the quoting, adds an escaped
// quote and opens it again, so it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

SshServer::SshServer() {
    for (const char* tool : {sshd_path, "/usr/bin/ssh", "/usr/bin/ssh-keygen"}) {
        if (access(tool, X_OK) != 0) {
            error_ = std::string(tool) + " is not installed (tools/install-deps --test installs OpenSSH)";
            return;
        }
    }
    const passwd* user = getpwuid(geteuid());
    if (!user) {
        error_ = "the tests' user has no name";
        return;
    }
    user_ = user->pw_name;
    const std::string shell = user->pw_shell ? user->pw_shell : "";
    // "/usr/sbin/nologin" gives "nologin". Without a slash rfind returns npos, and npos + 1 wraps
    // to 0, which keeps the whole string.
    const std::string shell_name = shell.substr(shell.rfind('/') + 1);
    if (shell.empty() || shell_name == "nologin" || shell_name == "false" || access(shell.c_str(), X_OK) != 0) {
        no_login_ = true;
        error_ = "the user " + user_ + " has no shell to log in with (" + shell + "): sshd cannot run a session for it";
        return;
    }
    // mkdtemp writes the final name over the X's, so this must be a writable array. dir_ is set
    // only after it succeeds, and the destructor removes nothing while dir_ is empty.
    char dir_template[] = "/tmp/krivon-ssh-XXXXXX";
    if (!mkdtemp(dir_template)) {
        error_ = "no temporary folder";
        return;
    }
    dir_ = dir_template;
    for (const char* key : {"host_key", "client_key"}) {
        const ToolResult made = run_tool({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-C", "krivon-test", "-f", dir_ + "/" + key}, "");
        if (made.status != 0) {
            error_ = "ssh-keygen failed";
            return;
        }
    }
    std::filesystem::copy_file(dir_ + "/client_key.pub", dir_ + "/authorized_keys");
    // As root, sshd separates its privileges into an empty folder that the system's package makes at
    // boot; a container may not have it yet.
    if (geteuid() == 0) mkdir("/run/sshd", 0755);
    // A port that could not be had uses up an attempt too, so the loop is bounded at five.
    for (int attempt = 0; attempt < 5 && !sshd_.running(); ++attempt) {
        const int port = free_port();
        if (port > 0 && start_on(port)) break;
    }
    if (!sshd_.running()) {
        error_ = "sshd did not start: " + log();
        return;
    }
    if (geteuid() == 0) return;
    // Another user's sshd runs without separating privileges, and some systems do not let it give
    // the session its terminal: one session, tried, tells.
    const ToolResult tried = run_tool(client("true"), "", 30);
    if (tried.status == 0) return;
    // Only this failure, recognised by sshd's own log, sets no_login_ and lets the cases skip; any
    // other failed session stays a plain error.
    if (log().find("chown(/dev/pts") != std::string::npos) {
        no_login_ = true;
        error_ = "sshd run as " + user_ + " cannot hand a session its terminal here (" +
                 "it must give the pseudo-terminal to the tty group): only root's sshd can";
    } else {
        error_ = "a first session failed: " + tried.out + log();
    }
}

bool SshServer::start_on(int port) {
    const std::string config = dir_ + "/sshd_config";
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before sshd reads it.
    std::ofstream(config) << "Port " << port << "\nListenAddress 127.0.0.1\n"
                          << "HostKey " << dir_ << "/host_key\n"
                          << "PidFile none\n"
                          << "AuthorizedKeysFile " << dir_ << "/authorized_keys\n"
                          // The temporary folder is not the user's home: its modes are not checked.
                          << "StrictModes no\n"
                          << "PubkeyAuthentication yes\nPasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                          << "PermitRootLogin prohibit-password\nUsePAM no\n"
                          << "PrintMotd no\nPrintLastLog no\nX11Forwarding no\nAllowTcpForwarding no\n"
                          << "LogLevel VERBOSE\n";
    // -D keeps sshd in the foreground, so the process held here is the server itself; -e sends its
    // messages to stderr, the stream that log() reads back.
    sshd_ = Process({sshd_path, "-D", "-e", "-f", config}, {}, dir_ + "/sshd.out", dir_ + "/sshd.log");
    const auto start = std::chrono::steady_clock::now();
    // Leaves early when sshd exits, as it does when its port is taken, instead of waiting out the
    // 30 seconds.
    while (sshd_.running()) {
        if (accepts(port)) {
            port_ = port;
            return true;
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    sshd_ = Process();
    return false;
}

SshServer::~SshServer() {
    // The server goes first, since its log and keys are in the folder removed next.
    sshd_ = Process();
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

// The options keep the user's own SSH setup out: no configuration file, only this key, and a
// known_hosts in the temporary folder. BatchMode makes ssh fail where it would otherwise wait for
// an answer.
std::vector<std::string> SshServer::client(const std::string& command) const {
    return {"/usr/bin/ssh", "-tt", "-F", "/dev/null", "-i", dir_ + "/client_key", "-o", "IdentitiesOnly=yes", "-o",
            "BatchMode=yes", "-o", "StrictHostKeyChecking=no", "-o", "UserKnownHostsFile=" + dir_ + "/known_hosts",
            "-o", "LogLevel=ERROR", "-p", std::to_string(port_), user_ + "@127.0.0.1", command};
}

std::string SshServer::client_line(const std::string& command) const {
    std::string line;
    for (const std::string& a : client(command)) {
        if (!line.empty()) line += ' ';
        line += quoted(a);
    }
    return line;
}

std::string SshServer::log() const { return file_text(dir_ + "/sshd.log"); }
