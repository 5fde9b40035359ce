/*
 * Spawns a program with one end of a Unix socket pair as both its standard input and output, and
 * keeps the other end. writeLine and readLine exchange newline-ended text over our end, and
 * readLine holds surplus bytes in a buffer between calls. finish ends the exchange and reaps the
 * process. The destructor calls finish with no grace, so a program still running when its object
 * is dropped is killed at once.
 */
#include "tools/arena/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

std::unique_ptr<ChildProcess> ChildProcess::start(const std::vector<std::string>& argv,
                                                  std::string& error) {
    if (argv.empty() || argv[0].empty()) {
        error = "no program named";
        return nullptr;
    }
    // Close-on-exec from the start: no other game's socket leaks into this program, even when
    // another thread starts one at the same moment.
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        error = std::string("socketpair: ") + std::strerror(errno);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The same socket end serves as both standard input and standard output; standard error stays
    // the arena's own.
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Our copy of the program's end must go, or reading ours would never see the end of its output
    // after it exits.
    close(ends[1]);
    if (failed) {
        close(ends[0]);
        // posix_spawnp reports its failure as its return value, not through errno.
        error = argv[0] + ": " + std::strerror(failed);
        return nullptr;
    }
    return std::unique_ptr<ChildProcess>(new ChildProcess(pid, ends[0]));
}

ChildProcess::~ChildProcess() {
    finish(std::chrono::milliseconds(0));
}

bool ChildProcess::writeLine(const std::string& line) {
    if (socket < 0) return false;
    const std::string data = line + "\n";
    std::size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE; a
        // short send simply continues from where it stopped.
        const ssize_t n = send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

ChildProcess::Read ChildProcess::readLine(std::string& line, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const std::size_t newline = buffered.find('\n');
        if (newline != std::string::npos) {
            // A newline past maxLineBytes counts as too long; the bytes stay buffered, so later
            // reads report TooLong again.
            if (newline > maxLineBytes) return Read::TooLong;
            line = buffered.substr(0, newline);
            buffered.erase(0, newline + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return Read::Line;
        }
        if (buffered.size() > maxLineBytes) return Read::TooLong;
        if (socket < 0) return Read::Closed;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left is taken anew on each pass, so interrupted polls and partial chunks never
        // stretch the deadline; a zero timeout still hands out a line already buffered.
        if (left.count() <= 0) return Read::Timeout;
        pollfd fd{socket, POLLIN, 0};
        const int ready = poll(&fd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return ready == 0 ? Read::Timeout : Read::Closed;
        char chunk[4096];
        const ssize_t got = recv(socket, chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return Read::Closed;
        buffered.append(chunk, static_cast<std::size_t>(got));
    }
}

void ChildProcess::finish(std::chrono::milliseconds grace) {
    // pid is set to -1 at the end, so a second call, such as the destructor's after an explicit
    // finish, does nothing.
    if (pid <= 0) return;
    if (socket >= 0) {
        if (grace.count() > 0) (void)writeLine("quit");
        // Shutting only our writing half tells the program its input has ended.
        shutdown(socket, SHUT_WR);  // the end of its input
    }
    int status = 0;
    // With zero grace this is one check without waiting, then a kill if it still runs.
    pid_t reaped = waitpid(pid, &status, WNOHANG);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (reaped == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        reaped = waitpid(pid, &status, WNOHANG);
    }
    if (reaped == 0) {
        kill(pid, SIGKILL);
        reaped = waitpid(pid, &status, 0);
    }
    // When waitpid fails, ended keeps its earlier text.
    if (reaped == pid)
        ended = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                    : "exited with status " + std::to_string(WEXITSTATUS(status));
    if (socket >= 0) close(socket);
    socket = -1;
    pid = -1;
}
