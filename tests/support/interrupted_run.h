// A tool run as a child that is cut off mid-work, for the tests of files
// that must be whole or absent: a signal sent after a delay, or its files
// limited in size (writes beyond fail with EFBIG: SIGXFSZ is ignored, as a
// shell's trap would). SIGINT and SIGTERM take their default action,
// whatever the test runner was started with, unless SIGINT is to be
// ignored, as a shell starts a background job. The child's output goes to
// /dev/null. A child may also be given a folder of its own as /tmp, to see
// what it leaves in the temporary folder.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

struct Interruption {
    int signal_number = 0;  // none when 0
    std::chrono::microseconds signal_after{0};
    rlim_t file_limit = RLIM_INFINITY;
    bool sigint_ignored = false;
    // When set, the child runs in a mount namespace of its own, where this
    // folder is /tmp (and TMPDIR is /tmp); it ends with status 126 at once
    // when it cannot (a mount namespace needs root).
    std::filesystem::path private_tmp;
};

constexpr int no_private_tmp_status = 126;

// Starts args[0] (a path) with the other arguments.
pid_t start_interrupted(const std::vector<std::string>& args, const Interruption& interruption);
// Runs it to its end, sending the signal on time; gives the wait status.
int run_interrupted(const std::vector<std::string>& args, const Interruption& interruption);

// For a test's messages: "SIGINT after 120 us", "files limited to 500 bytes".
std::string describe(const Interruption& interruption);

// How an interrupted run ended: done (status 0), or cut off as a tool must
// be, killed by the signal it was sent or, when its files were limited,
// ended with status 2 by a failed write; anything else is wrong.
enum class InterruptedEnd { finished, cut_off, wrong };
InterruptedEnd how_it_ended(int wait_status, const Interruption& interruption);
