// How an MP4 is encoded: what the capture tool asks of ffmpeg, and the colour
// tags that say what the conversion from the frames' RGB did, so that a player
// that honours them shows the colours the tool meant.
#pragma once

#include <string>
#include <vector>

struct VideoEncoding {
    int width = 0;  // of the video's frame; even
    int height = 0;
    int rate = 70;  // frames a second
    // Lossless RGB (High 4:4:4): every pixel as the PNG gives it. Otherwise
    // BT.709 YCbCr of limited range, 4:2:0, at `quality` (x264's constant
    // rate factor: lower is better and larger), each chroma sample the mean
    // of its 2x2 block of pixels and sited at the block's centre. At an even
    // scale a picture pixel covers whole pairs of columns, so its colour
    // stays its own across them; rows never pair up (a picture row covers
    // 1.2 * scale rows). Measured, the centre beats H.264's usual place (the
    // left column of each pair) at odd scales as well.
    bool exact = false;
    int quality = 16;
};

// ffmpeg's arguments after the program's name, from raw RGB frames of
// width * height * 3 bytes on standard input to `output`, an MP4.
std::vector<std::string> ffmpeg_arguments(const VideoEncoding& encoding, const std::string& output);
