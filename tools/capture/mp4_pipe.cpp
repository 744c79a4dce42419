#include "mp4_pipe.h"

#include <signal.h>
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

std::optional<std::string> Mp4Pipe::open(const std::filesystem::path& path, int width, int height, int rate) {
    const auto ffmpeg = find_on_path("ffmpeg");
    if (!ffmpeg) return std::string("--mp4 needs ffmpeg, which is not installed (Debian package ffmpeg)");
    std::string error;
    file_ = std::make_unique<whole_file::PendingFile>(path, error);
    if (!file_->open()) {
        file_.reset();
        return error;
    }
    const std::filesystem::path written = file_->hand_over();
    int ends[2];
    if (pipe(ends) != 0) return std::string("cannot make a pipe: ") + std::strerror(errno);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string frames_per_second = std::to_string(rate);
    const std::vector<std::string> arguments = {*ffmpeg, "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo",
                                                "-pixel_format", "rgb24", "-video_size", size, "-framerate",
                                                frames_per_second, "-i", "pipe:0",
                                                // Sharp pixels survive H.264 best with the animation tuning and a
                                                // low constant rate factor; yuv420p and faststart for every player.
                                                "-c:v", "libx264", "-preset", "medium", "-tune", "animation", "-crf",
                                                "16", "-pix_fmt", "yuv420p", "-movflags", "+faststart",
                                                // The temporary name says nothing of the format.
                                                "-f", "mp4", written.string()};
    ffmpeg_ = fork();
    if (ffmpeg_ < 0) return std::string("cannot start ffmpeg: ") + std::strerror(errno);
    if (ffmpeg_ == 0) {
        dup2(ends[0], STDIN_FILENO);
        ::close(ends[0]);
        ::close(ends[1]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ::close(ends[0]);
    pipe_ = ends[1];
    whole_file::set_writing_helper(ffmpeg_);
    // A stopped ffmpeg must show as a failed write, not end the capture.
    signal(SIGPIPE, SIG_IGN);
    return std::nullopt;
}

bool Mp4Pipe::write(const std::vector<uint8_t>& rgb) {
    size_t written = 0;
    while (written < rgb.size()) {
        const ssize_t done = ::write(pipe_, rgb.data() + written, rgb.size() - written);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        written += static_cast<size_t>(done);
    }
    return true;
}

bool Mp4Pipe::finish_ffmpeg() {
    if (pipe_ >= 0) ::close(pipe_);
    pipe_ = -1;
    if (ffmpeg_ < 0) return true;
    int status = 0;
    while (waitpid(ffmpeg_, &status, 0) < 0 && errno == EINTR) {
    }
    ffmpeg_ = -1;
    whole_file::set_writing_helper(-1);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::optional<std::string> Mp4Pipe::close() {
    if (!file_) return std::nullopt;
    if (!finish_ffmpeg()) {
        discard();
        return std::string("ffmpeg could not make the MP4");
    }
    auto error = file_->commit();
    file_.reset();
    return error;
}

void Mp4Pipe::discard() {
    if (ffmpeg_ > 0) kill(ffmpeg_, SIGKILL);
    finish_ffmpeg();
    if (file_) file_->discard();
    file_.reset();
}
