#pragma once
// A program the arena plays against: started without a shell from an argument vector, its
// standard input and output joined to one socket of ours (a socket, so that writing to a
// program that has died is an error returned, never a signal that ends the arena). Every read
// has a deadline and a bounded line length, so a silent or flooding program cannot hang us.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

class ChildProcess {
public:
    // Starts `argv[0]` (looked up on PATH when it has no '/') with `argv` as its arguments;
    // null with the reason in `error` when it cannot be started.
    static std::unique_ptr<ChildProcess> start(const std::vector<std::string>& argv,
                                               std::string& error);
    // Ends the program (see finish) if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Sends one line (a newline is added); false when the program no longer reads.
    bool writeLine(const std::string& line);

    enum class Read { Line, Timeout, Closed, TooLong };
    // The next line of its output (without the newline or a carriage return) within `timeout`.
    // Closed: its output ended (it exited or crashed). TooLong: a line over maxLineBytes.
    Read readLine(std::string& line, std::chrono::milliseconds timeout);
    static constexpr std::size_t maxLineBytes = 64 * 1024;

    // Asks it to quit, closes our end, and waits up to `grace` for it to exit before killing
    // it. Afterwards it has been reaped.
    void finish(std::chrono::milliseconds grace = std::chrono::milliseconds(500));
    // How it ended, after finish(): "exited with status N" or "killed by signal N".
    const std::string& howItEnded() const { return ended; }

private:
    ChildProcess(pid_t pid, int socket) : pid(pid), socket(socket) {}

    pid_t pid;
    int socket;
    std::string buffered;  // bytes read past the last line handed out
    std::string ended;
};
