// share_fidelity PROGRAM ARTWORK VIDEO SCALE STEP FRAMES
//
// Prints how close a capture's MP4 comes to the program's frames (see
// video_fidelity.h), for scripts/share-figures.sh: one line of
//   frames <n> far_percent <p> max_error <e>
// and status 1 when it cannot be measured.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "headless_run.h"
#include "video_fidelity.h"

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fputs("usage: share_fidelity PROGRAM ARTWORK VIDEO SCALE STEP FRAMES\n", stderr);
        return 2;
    }
    const Fidelity fidelity =
        measure_fidelity(argv[1], read_binary_file(argv[2]), argv[3], std::atoi(argv[4]), unsigned(std::atoi(argv[5])),
                         uint32_t(std::strtoul(argv[6], nullptr, 10)));
    if (!fidelity.error.empty()) {
        std::fprintf(stderr, "share_fidelity: %s\n", fidelity.error.c_str());
        return 1;
    }
    std::printf("frames %u far_percent %.1f max_error %d\n", fidelity.frames, 100 * fidelity.far_share(),
                fidelity.max_error);
    return 0;
}
