#include "command_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Long enough for the slowest script the tests run (the DOS distribution).
constexpr auto shell_command_timeout = std::chrono::minutes(10);

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void exec_child(const ChildCommand& command, const std::vector<char*>& argv, int output_fd, pid_t parent) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // the parent died before prctl took effect
    setpgid(0, 0);
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, STDIN_FILENO);
    dup2(output_fd >= 0 ? output_fd : null_fd, STDOUT_FILENO);
    const bool errors_too = !command.output.empty() || command.output_with_errors;
    dup2(errors_too && output_fd >= 0 ? output_fd : null_fd, STDERR_FILENO);
    for (const auto& [name, value] : command.environment) setenv(name.c_str(), value.c_str(), 1);
    if (command.inherited_fd >= 0) fcntl(command.inherited_fd, F_SETFD, 0);
    execvp(argv[0], argv.data());
    _exit(127);
}

pid_t spawn(const ChildCommand& command, int output_fd) {
    std::vector<char*> argv;
    for (const std::string& argument : command.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) exec_child(command, argv, output_fd, parent);
    return pid;
}

int open_output(const std::filesystem::path& path) {
    if (path.empty()) return -1;
    return open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

}  // namespace

ChildProcess::ChildProcess(const ChildCommand& command) {
    const int output_fd = open_output(command.output);
    pid_ = spawn(command, output_fd);
    if (output_fd >= 0) close(output_fd);
}

ChildProcess::~ChildProcess() { stop(); }

bool ChildProcess::running() { return started() && !wait_for_exit(std::chrono::milliseconds(0)); }

std::optional<int> ChildProcess::wait_for_exit(std::chrono::milliseconds timeout) {
    if (!started()) return std::nullopt;
    const auto deadline = Clock::now() + timeout;
    while (!status_) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_ || done < 0) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
}

void ChildProcess::stop(std::chrono::milliseconds grace) {
    if (!started() || wait_for_exit(std::chrono::milliseconds(0))) return;
    kill(pid_, SIGTERM);
    if (wait_for_exit(grace)) return;
    kill(pid_, SIGKILL);
    wait_for_exit(std::chrono::milliseconds(5000));
}

CommandOutcome run_command(const ChildCommand& command, std::chrono::milliseconds timeout) {
    CommandOutcome result;
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return result;
    ChildCommand to_pipe = command;
    to_pipe.output.clear();
    const pid_t pid = spawn(to_pipe, pipe_fds[1]);
    close(pipe_fds[1]);
    const auto deadline = Clock::now() + timeout;
    auto milliseconds_left = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    };
    for (bool open_pipe = pid > 0; open_pipe && milliseconds_left() > 0;) {
        pollfd poll_fd{pipe_fds[0], POLLIN, 0};
        if (poll(&poll_fd, 1, static_cast<int>(milliseconds_left())) <= 0) continue;
        char buffer[4096];
        const ssize_t got = read(pipe_fds[0], buffer, sizeof buffer);
        if (got <= 0) open_pipe = false;
        else result.output.append(buffer, static_cast<size_t>(got));
    }
    close(pipe_fds[0]);
    if (pid <= 0) return result;
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && milliseconds_left() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (done == 0) {  // out of time: the child and what it started
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return result;
    }
    if (done == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

CommandOutcome run_command(const std::string& shell_command) {
    ChildCommand command;
    command.arguments = {"/bin/sh", "-c", shell_command};
    command.output_with_errors = true;
    return run_command(command, shell_command_timeout);
}

std::vector<std::string> as_plain_user() {
    if (geteuid() != 0) return {};
    return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
}

std::string as_plain_user_shell() {
    std::string line;
    for (const std::string& argument : as_plain_user()) line += argument + " ";
    return line;
}
