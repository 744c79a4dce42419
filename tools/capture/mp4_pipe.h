// An MP4 video made by ffmpeg from raw RGB frames piped to it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class Mp4Pipe {
public:
    Mp4Pipe() = default;
    Mp4Pipe(const Mp4Pipe&) = delete;
    Mp4Pipe& operator=(const Mp4Pipe&) = delete;
    ~Mp4Pipe();

    // True when an ffmpeg program is on the PATH.
    static bool ffmpeg_installed();

    // Starts ffmpeg writing `path`, H.264 at `rate` frames a second; gives an
    // error message, or nothing.
    std::optional<std::string> open(const std::filesystem::path& path, int width, int height, int rate);
    // One frame of width * height * 3 bytes; false when ffmpeg has stopped.
    bool write(const std::vector<uint8_t>& rgb);
    // Ends the video and waits for ffmpeg; gives an error message, or nothing.
    std::optional<std::string> close();

private:
    pid_t ffmpeg_ = -1;
    int pipe_ = -1;
};
