// An MP4 video made by ffmpeg from raw RGB frames piped to it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pending_file.h"
#include "video_encoding.h"

class Mp4Pipe {
public:
    Mp4Pipe() = default;
    Mp4Pipe(const Mp4Pipe&) = delete;
    Mp4Pipe& operator=(const Mp4Pipe&) = delete;
    ~Mp4Pipe();

    // True when an ffmpeg program is on the PATH.
    static bool ffmpeg_installed();

    // Starts ffmpeg writing `path` (unnamed until the video is complete) as
    // `encoding` says; gives an error message, or nothing. ffmpeg ends with
    // the tool, however the tool ends.
    std::optional<std::string> open(const std::filesystem::path& path, const VideoEncoding& encoding);
    // One frame of width * height * 3 bytes; false when ffmpeg has stopped.
    bool write(const std::vector<uint8_t>& rgb);
    // Ends the video, waits for ffmpeg and gives the video its name; gives an
    // error message, or nothing. `bytes` then holds the video's size.
    std::optional<std::string> close(uint64_t* bytes = nullptr);
    // Stops ffmpeg and gives the video up: nothing is left under its name.
    void discard();

private:
    // Closes the pipe and waits for ffmpeg; true when it ended well.
    bool finish_ffmpeg();

    pid_t ffmpeg_ = -1;
    int pipe_ = -1;
    std::unique_ptr<whole_file::PendingFile> file_;
};
