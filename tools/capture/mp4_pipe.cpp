/*
 * Feeds raw RGB frames through a pipe to a forked ffmpeg, which writes the video into a pending
 * file. open() sets up file, pipe and process, and write() may follow only once it has succeeded.
 * close() ends the input, waits for ffmpeg and then commits the file, while discard(), which the
 * destructor also runs, kills ffmpeg and drops the file. Both go through finish_ffmpeg(), which
 * resets the pipe and process fields so that neither is released twice.
 */
#include "mp4_pipe.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::optional<std::string> find_on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // In "/usr/bin:/bin" the second folder starts at 9 and has no colon after it, so min turns
    // npos into the size, 13; start then becomes 14 and ends the loop. Empty entries are passed
    // over.
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + program;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace

Mp4Pipe::~Mp4Pipe() { discard(); }

bool Mp4Pipe::ffmpeg_installed() { return find_on_path("ffmpeg").has_value(); }

std::optional<std::string> Mp4Pipe::open(const std::filesystem::path& path, const VideoEncoding& encoding) {
    const auto ffmpeg = find_on_path("ffmpeg");
    if (!ffmpeg) return std::string("an MP4 needs ffmpeg, which is not installed (Debian package ffmpeg)");
    std::string error;
    file_ = std::make_unique<whole_file::PendingFile>(path, error);
    if (!file_->open()) {
        file_.reset();
        return error;
    }
    const int inherited = file_->descriptor_to_inherit();
    const std::filesystem::path written = file_->hand_over();
    int ends[2];
    // With O_CLOEXEC ffmpeg keeps no copy of the write end, which would stop its own input from
    // ever ending.
    if (pipe2(ends, O_CLOEXEC) != 0) return std::string("cannot make a pipe: ") + std::strerror(errno);
    std::vector<std::string> arguments = ffmpeg_arguments(encoding, written.string());
    arguments.insert(arguments.begin(), *ffmpeg);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t tool = getpid();
    ffmpeg_ = fork();
    if (ffmpeg_ < 0) return std::string("cannot start ffmpeg: ") + std::strerror(errno);
    if (ffmpeg_ == 0) {
        // Killed when the tool ends, however it ends (SIGKILL too): an
        // orphaned ffmpeg would go on writing. The tool has one thread, so
        // its thread's end is its own. A tool already gone is seen here.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != tool) _exit(127);
        // dup2's copy comes without close-on-exec, so the read end survives execv as standard
        // input.
        dup2(ends[0], STDIN_FILENO);
        if (inherited >= 0) fcntl(inherited, F_SETFD, 0);
        execv(argv[0], argv.data());
        // Reached only when execv fails; finish_ffmpeg() then sees a nonzero exit status.
        _exit(127);
    }
    ::close(ends[0]);
    pipe_ = ends[1];
    whole_file::add_writing_helper(ffmpeg_);
    // A stopped ffmpeg must show as a failed write, not end the capture.
    signal(SIGPIPE, SIG_IGN);
    return std::nullopt;
}

bool Mp4Pipe::write(const std::vector<uint8_t>& rgb) {
    size_t written = 0;
    while (written < rgb.size()) {
        // A pipe may take only part of a frame; the loop goes on after the bytes already taken.
        const ssize_t done = ::write(pipe_, rgb.data() + written, rgb.size() - written);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        written += static_cast<size_t>(done);
    }
    return true;
}

bool Mp4Pipe::finish_ffmpeg() {
    // ffmpeg sees the end of its input only once this end is closed, so waiting first would block
    // for good.
    if (pipe_ >= 0) ::close(pipe_);
    pipe_ = -1;
    if (ffmpeg_ < 0) return true;
    int status = 0;
    while (waitpid(ffmpeg_, &status, 0) < 0 && errno == EINTR) {
    }
    whole_file::remove_writing_helper(ffmpeg_);
    ffmpeg_ = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::optional<std::string> Mp4Pipe::close(uint64_t* bytes) {
    if (!file_) return std::nullopt;
    if (!finish_ffmpeg()) {
        discard();
        return std::string("ffmpeg could not make the MP4");
    }
    if (bytes) {
        struct stat status {};
        const int inherited = file_->descriptor_to_inherit();
        *bytes = inherited >= 0 && fstat(inherited, &status) == 0 ? uint64_t(status.st_size) : 0;
    }
    auto error = file_->commit();
    file_.reset();
    return error;
}

void Mp4Pipe::discard() {
    // Killed first, so that finish_ffmpeg() does not wait for the encode to complete. The test
    // matters: kill() with -1 signals every process the caller may signal.
    if (ffmpeg_ > 0) kill(ffmpeg_, SIGKILL);
    finish_ffmpeg();
    if (file_) file_->discard();
    file_.reset();
}
