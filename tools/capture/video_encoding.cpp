#include "video_encoding.h"

std::vector<std::string> ffmpeg_arguments(const VideoEncoding& encoding, const std::string& output) {
    std::vector<std::string> arguments = {"-hide_banner",
                                          "-loglevel",
                                          "error",
                                          "-y",
                                          "-f",
                                          "rawvideo",
                                          "-pixel_format",
                                          "rgb24",
                                          "-video_size",
                                          std::to_string(encoding.width) + "x" + std::to_string(encoding.height),
                                          "-framerate",
                                          std::to_string(encoding.rate),
                                          "-i",
                                          "pipe:0"};
    auto add = [&](std::initializer_list<std::string> more) { arguments.insert(arguments.end(), more); };
    // The frames' colours are sRGB: BT.709 primaries with the sRGB curve,
    // which no conversion below changes.
    add({"-color_primaries", "bt709", "-color_trc", "iec61966-2-1"});
    if (encoding.exact) {
        add({"-c:v", "libx264rgb", "-qp", "0", "-preset", "medium", "-pix_fmt", "rgb24", "-colorspace", "rgb",
             "-color_range", "pc"});
    } else {
        // One conversion, named in full: the matrix, the range and where the
        // chroma samples sit (at the centre of the 2x2 block whose mean they
        // are: "area"); the tags below say the same.
        // (swscale's accurate_rnd flag is not used: it skews saturated
        // colours by up to 90 levels in this conversion.)
        add({"-vf",
             "scale=out_color_matrix=bt709:out_range=tv:out_h_chr_pos=128:out_v_chr_pos=128:flags=area,"
             "format=yuv420p",
             "-c:v",
             "libx264",
             "-profile:v",
             "high",
             "-preset",
             "slow",
             "-tune",
             "animation",
             "-crf",
             std::to_string(encoding.quality),
             "-pix_fmt",
             "yuv420p",
             "-colorspace",
             "bt709",
             "-color_range",
             "tv",
             "-chroma_sample_location",
             "center"});
    }
    // x264's output depends on its count of threads, which by default
    // follows the machine's cores: fixed, the same frames give the same
    // bytes on every machine.
    add({"-threads", "8"});
    // Playable while it loads; the temporary name says nothing of the format.
    add({"-movflags", "+faststart", "-f", "mp4", output});
    return arguments;
}
