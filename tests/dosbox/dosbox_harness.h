// Runs a DOS program in DOSBox for tests: unattended, under an Xvfb display of
// its own, in a scratch folder of its own, with keys sent through xdotool,
// screenshots read back as indexed pictures, the return code read through a
// batch file, and the text screen that the program left read back through a
// small helper program. DOSBox and Xvfb always end with the session.
//
//   DosboxSession session(drive, "QUARN.EXE");     // drive: folder mounted as C:
//   auto shot = session.screenshot_when(shows_picture, 10s);
//   session.press_key("Escape");
//   std::optional<int> code = session.wait_for_return_code(10s);
//
// The Ctrl of the screenshot key (Ctrl+F5) reaches the program as scan code
// 1Dh (the F5 does not): take screenshots before a key the program must see
// as the last one pressed, such as Esc.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "indexed_png.h"
#include "scratch_folder.h"

namespace dosbox {

using std::chrono::milliseconds;

struct Options {
    std::string cycles = "fixed 30000";
    milliseconds start_timeout{15000};  // for Xvfb and the DOSBox window
};

// The text screen as the program left it (the active page).
struct TextScreen {
    uint16_t columns = 0;
    uint16_t rows = 0;
    uint16_t cursor_column = 0;
    uint16_t cursor_row = 0;
    std::vector<std::string> lines;  // `rows` lines of `columns` characters

    // Line `row` without trailing spaces; empty beyond the screen.
    std::string trimmed_line(uint16_t row) const;
};

class DosboxSession {
public:
    // Starts Xvfb and DOSBox, which runs `program` (a file in `drive`, with
    // C:\ the current directory) through a batch file and exits after it.
    // Waits for the DOSBox window; started() tells whether it appeared.
    DosboxSession(const std::filesystem::path& drive, const std::string& program, const Options& options = {});
    ~DosboxSession();  // ends DOSBox and Xvfb, removes the scratch folder
    DosboxSession(const DosboxSession&) = delete;
    DosboxSession& operator=(const DosboxSession&) = delete;

    bool started() const;
    bool dosbox_running();
    // What went wrong, and DOSBox's own output, for failure messages.
    std::string diagnostics() const;

    // Sends one key (an X key name: "Escape", "a", "space", "ctrl+F5").
    bool press_key(const std::string& key);

    // One screenshot (Ctrl+F5), read back from the captures folder; retried a
    // few times; nothing when none arrived.
    std::optional<IndexedPicture> screenshot();
    // Screenshots until one satisfies `accept` or `timeout` has passed (the
    // program may still be starting); the last one taken, accepted or not.
    std::optional<IndexedPicture> screenshot_when(const std::function<bool(const IndexedPicture&)>& accept,
                                                  milliseconds timeout);

    // The program's return code once it has ended; nothing if it has not
    // ended within `timeout`.
    std::optional<int> wait_for_return_code(milliseconds timeout);
    // After the program has ended: the text screen it left.
    std::optional<TextScreen> text_screen() const;

private:
    struct Processes;
    std::unique_ptr<ScratchFolder> scratch_;
    std::unique_ptr<Processes> processes_;
    std::string display_;
    std::string window_;
    std::string error_;

    bool start_display(const Options& options);
    bool wait_for_window(const Options& options);
    std::filesystem::path harness_folder() const;
};

// True when `picture` shows `pixels` (320x200 indices) through `dac` (768
// 6-bit values), as DOSBox renders a mode 13h screen.
bool shows_mode13_frame(const IndexedPicture& picture, const std::vector<uint8_t>& pixels, const uint8_t* dac);

}  // namespace dosbox
