#include "interrupted_run.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

pid_t start_interrupted(const std::vector<std::string>& args, const Interruption& interruption) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const std::string private_tmp = interruption.private_tmp.string();
    const pid_t child = fork();
    if (child == 0) {
        // The program is opened before /tmp is replaced: a build under /tmp
        // (a fresh clone there) would lose it from view.
        const int program = open(argv[0], O_RDONLY | O_CLOEXEC);
        if (!private_tmp.empty()) {
            // Private first, so that the bind stays in the child's namespace.
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount(private_tmp.c_str(), "/tmp", nullptr, MS_BIND, nullptr) != 0)
                _exit(no_private_tmp_status);
            setenv("TMPDIR", "/tmp", 1);
        }
        signal(SIGINT, interruption.sigint_ignored ? SIG_IGN : SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{interruption.file_limit, interruption.file_limit};
        setrlimit(RLIMIT_FSIZE, &limit);
        const int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, STDOUT_FILENO);
        dup2(null_fd, STDERR_FILENO);
        if (program >= 0) fexecve(program, argv.data(), environ);
        _exit(127);
    }
    return child;
}

int run_interrupted(const std::vector<std::string>& args, const Interruption& interruption) {
    const pid_t child = start_interrupted(args, interruption);
    if (interruption.signal_number) {
        std::this_thread::sleep_for(interruption.signal_after);
        kill(child, interruption.signal_number);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

std::string describe(const Interruption& interruption) {
    if (interruption.signal_number == 0) {
        return "files limited to " + std::to_string(interruption.file_limit) + " bytes";
    }
    return std::string(interruption.signal_number == SIGINT ? "SIGINT" : "SIGTERM") + " after " +
           std::to_string(interruption.signal_after.count()) + " us";
}

InterruptedEnd how_it_ended(int wait_status, const Interruption& interruption) {
    if (WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0) return InterruptedEnd::finished;
    const bool cut_off = interruption.signal_number != 0
                             ? WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == interruption.signal_number
                             : WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 2;
    return cut_off ? InterruptedEnd::cut_off : InterruptedEnd::wrong;
}
