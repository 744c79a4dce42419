#include "intro.h"

#include "asset.h"
#include "display.h"
#include "keyboard.h"
#include "platform.h"

namespace {

constexpr uint8_t return_code_success = 0;
// A run that could not load its artwork has failed and says so.
constexpr uint8_t return_code_no_artwork = 1;

}  // namespace

void run_intro(StepProcedure init_steps, StepProcedure frame_steps) {
    if (!asset_is_embedded()) {
        if (load_asset_file()) {
            print_message(error_message);
            dos_terminate(return_code_no_artwork);
        }
        embed_asset();
    }
    install_keyboard_handler();
    clear_last_pressed();
    enter_graphics_mode();
    set_palette();  // after the mode set, which loads the BIOS's colours
    init_steps();

    do {
        frame_steps();
        wait_vertical_retrace();
        present_frame();
    } while (read_last_pressed() != scan_code_escape);

    restore_keyboard_handler();
    restore_video_mode();
    dos_terminate(return_code_success);
}
