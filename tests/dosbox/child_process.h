// Child processes for the DOSBox harness, each ended for sure: the owner's
// destructor stops it (TERM, then KILL after a grace time), and the kernel
// kills it if the test process itself dies first.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ChildCommand {
    std::vector<std::string> arguments;                    // arguments[0] is looked up in PATH
    std::vector<std::pair<std::string, std::string>> environment;  // added to the test's own
    std::filesystem::path output;                          // stdout and stderr; /dev/null when empty
    int inherited_fd = -1;                                 // kept open in the child when >= 0
};

class ChildProcess {
public:
    explicit ChildProcess(const ChildCommand& command);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    bool running();
    // Waits up to `timeout` for the process to end; its exit status if it did.
    std::optional<int> wait_for_exit(std::chrono::milliseconds timeout);
    // TERM, and KILL when it has not ended after `grace`.
    void stop(std::chrono::milliseconds grace = std::chrono::milliseconds(2000));

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

struct CommandResult {
    std::optional<int> exit_code;  // nothing when it timed out or could not start
    std::string output;            // stdout
};

// Runs a short command to its end, killing it after `timeout`.
CommandResult run_command(const ChildCommand& command, std::chrono::milliseconds timeout);
