// Other programs run by the tests: a shell command to its end, with what it
// printed, or a child process that runs beside the test (a display server,
// DOSBox) and is ended for sure: the owner's destructor stops it (TERM, then
// KILL after a grace time), and the kernel kills it if the test process
// itself dies first.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ChildCommand {
    std::vector<std::string> arguments;                            // arguments[0] is looked up in PATH
    std::vector<std::pair<std::string, std::string>> environment;  // added to the test's own
    std::filesystem::path output;     // a ChildProcess's stdout and stderr; /dev/null when empty
    int inherited_fd = -1;            // kept open in the child when >= 0
    bool output_with_errors = false;  // run_command: stderr joins the output (else /dev/null)
};

struct CommandOutcome {
    int status = -1;     // the exit status; -1 when it did not exit, did not start or ran out of time
    std::string output;  // standard output, and standard error where asked
};

// Runs a command to its end, killing it after `timeout`.
CommandOutcome run_command(const ChildCommand& command, std::chrono::milliseconds timeout);
// Runs a shell command line to its end; standard output and error together.
CommandOutcome run_command(const std::string& shell_command);

// Root may write any file, as cp may: a test of a refusal that a plain user
// meets runs its command after these arguments, which make it the user
// nobody when the tests run as root, and are none otherwise.
std::vector<std::string> as_plain_user();
// The same as the start of a shell command line.
std::string as_plain_user_shell();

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
