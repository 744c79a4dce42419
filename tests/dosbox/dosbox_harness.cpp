/*
 * Prepares a scratch folder with a batch file and a DOSBox configuration, starts Xvfb, starts
 * DOSBox on that display and waits for its window. From then on the host talks to the program in
 * two ways: keys and screenshot requests go through xdotool to window_, and results come back as
 * files, either captures or what the batch file leaves on drive D:. The constructor reports
 * failure by leaving window_ empty and a reason in error_, which diagnostics() joins with both
 * logs. The return code is ready once the done mark exists, and the text screen should be read
 * only after that.
 */
#include "dosbox_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>

#include "command_run.h"
#include "machine_numbers.h"
#include "dac.h"

namespace dosbox {

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr milliseconds poll_interval{50};
constexpr milliseconds command_timeout{5000};
// Applies to each attempt, so with three attempts screenshot() can wait about 9 seconds, besides
// the time the key commands take.
constexpr milliseconds capture_timeout{3000};
constexpr int screenshot_attempts = 3;

// What the batch file leaves in the harness folder (drive D:).
constexpr const char* code_file = "CODE.TXT";
constexpr const char* done_file = "DONE.TXT";
constexpr const char* screen_file = "SCREEN.BIN";
constexpr const char* screen_dump_program = "SCRDUMP.COM";

// SCREEN.BIN: the BIOS data area, then the text video memory.
constexpr size_t bios_data_size = 256;
// With the 256 bytes before it, a complete dump is 256 + 32768 = 33024 bytes, and text_screen()
// refuses any other size.
constexpr size_t text_memory_size = 0x8000;

// A file that is missing or cannot be opened reads as an empty string, which the callers treat as
// no result.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_text(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Runs `program`, then writes its return code through a chain of
// IF ERRORLEVEL tests (each true for that code or more), dumps the text screen
// and finally marks the run done.
std::string run_batch(const std::string& program) {
    std::ostringstream batch;
    batch << "@echo off\r\nC:\r\ncd \\\r\n" << program << "\r\n";
    // The tests must run from high to low. For return code 3, those for 255 down to 4 fail and the
    // one for 3 jumps to R3; in rising order the test for 1 would catch every code but 0.
    for (int code = 255; code >= 1; --code) batch << "IF ERRORLEVEL " << code << " GOTO R" << code << "\r\n";
    batch << "GOTO R0\r\n";
    // Each block ends with GOTO DONE, because otherwise it would run on into the next label and
    // the code file would end up holding 0.
    for (int code = 255; code >= 0; --code) {
        batch << ":R" << code << "\r\necho " << code << " > D:\\" << code_file << "\r\nGOTO DONE\r\n";
    }
    batch << ":DONE\r\nD:\\" << screen_dump_program << "\r\necho done > D:\\" << done_file << "\r\n";
    return batch.str();
}

// The mount lines carry the paths unquoted, which is why the constructor refuses folders with
// spaces. CALL brings control back from the batch file to the autoexec section, so that EXIT then
// closes DOSBox.
std::string configuration(const fs::path& drive, const fs::path& harness, const fs::path& captures,
                          const Options& options) {
    std::ostringstream config;
    config << "[sdl]\noutput=surface\nfullscreen=false\nautolock=false\n"
           << "[dosbox]\ncaptures=" << captures.string() << "\nmemsize=16\n"
           << "[render]\nframeskip=0\naspect=false\nscaler=none\n"
           << "[cpu]\ncore=normal\ncputype=386\ncycles=" << options.cycles << "\n"
           << "[mixer]\nnosound=true\n"
           << "[autoexec]\nmount c " << drive.string() << "\nmount d " << harness.string()
           << "\nc:\ncall D:\\RUN.BAT\nexit\n";
    return config.str();
}

// screenshot() compares two of these sets to find a new capture. A folder that cannot be opened
// gives an empty set.
std::set<std::string> capture_names(const fs::path& captures) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(captures, error)) {
        if (entry.path().extension() == ".png") names.insert(entry.path().filename().string());
    }
    return names;
}

// Reads the display number that Xvfb writes to -displayfd once it accepts
// connections.
std::optional<std::string> read_display_number(int fd, milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::string number;
    // The short poll lets the deadline be checked again about every 50 ms even when nothing
    // arrives.
    while (Clock::now() < deadline) {
        pollfd poll_fd{fd, POLLIN, 0};
        if (poll(&poll_fd, 1, static_cast<int>(poll_interval.count())) <= 0) continue;
        char c = 0;
        // End of file means that every write end is closed, so Xvfb has gone and waiting longer is
        // pointless. This works only because start_display() closes its own write end first.
        if (read(fd, &c, 1) != 1) return std::nullopt;
        if (c == '\n') return number.empty() ? std::nullopt : std::optional<std::string>(number);
        number.push_back(c);
    }
    return std::nullopt;
}

}  // namespace

// Cells holding a zero byte are stripped like spaces, since both look blank on the screen.
std::string TextScreen::trimmed_line(uint16_t row) const {
    if (row >= lines.size()) return {};
    std::string line = lines[row];
    while (!line.empty() && (line.back() == ' ' || line.back() == '\0')) line.pop_back();
    return line;
}

// Defined here so that the header needs only the name. The constructor and destructor must
// therefore stay in this file, where the type is complete.
struct DosboxSession::Processes {
    std::unique_ptr<ChildProcess> xvfb;
    std::unique_ptr<ChildProcess> dosbox;
};

// Every early return leaves window_ empty, so started() is false. The object still counts as
// constructed, so the destructor runs and ends whatever had been started.
DosboxSession::DosboxSession(const fs::path& drive, const std::string& program, const Options& options)
    : scratch_(std::make_unique<ScratchFolder>("dosbox")), processes_(std::make_unique<Processes>()) {
    const fs::path root = scratch_->path();
    if (root.empty()) {
        error_ = "cannot make a scratch folder";
        return;
    }
    const fs::path drive_path = fs::absolute(drive);
    if (drive_path.string().find(' ') != std::string::npos || root.string().find(' ') != std::string::npos) {
        error_ = "DOSBox mounts need folders without spaces";
        return;
    }
    fs::create_directories(harness_folder());
    fs::create_directories(root / "captures");
    fs::create_directories(root / "home");  // DOSBox writes its default config under HOME
    std::error_code copy_error;
    fs::copy_file(INTRO_SCREEN_DUMP_PROGRAM, harness_folder() / screen_dump_program, copy_error);
    if (copy_error) {
        error_ = "cannot copy " + std::string(INTRO_SCREEN_DUMP_PROGRAM) + ": " + copy_error.message();
        return;
    }
    write_text(harness_folder() / "RUN.BAT", run_batch(program));
    write_text(root / "dosbox.conf", configuration(drive_path, harness_folder(), root / "captures", options));

    // The display must come first, because its number goes into the environment of DOSBox.
    if (!start_display(options)) return;
    ChildCommand dosbox;
    dosbox.arguments = {"dosbox", "-conf", (root / "dosbox.conf").string(), "-noconsole"};
    dosbox.environment = {{"DISPLAY", display_}, {"HOME", (root / "home").string()}, {"SDL_AUDIODRIVER", "dummy"}};
    dosbox.output = root / "dosbox.log";
    // A DOSBox that could not reach the display has run nothing yet, so it
    // may start again; any other early end is the program's own.
    for (int attempt = 0; attempt < 3; ++attempt) {
        processes_->dosbox = std::make_unique<ChildProcess>(dosbox);
        if (!processes_->dosbox->started()) {
            error_ = "cannot start dosbox";
            return;
        }
        if (wait_for_window(options)) return;
        // Gives an ending DOSBox time to finish its log before the log is searched. The wait is
        // bounded because the window search may also have timed out with DOSBox still running.
        processes_->dosbox->wait_for_exit(milliseconds(2000));
        if (read_text(root / "dosbox.log").find("Can't init SDL") == std::string::npos) return;
    }
}

// DOSBox goes first, as it is a client of the Xvfb display. Either pointer may be null after an
// early return of the constructor. The scratch folder outlives both, since scratch_ is declared
// before processes_ and so is destroyed after it.
DosboxSession::~DosboxSession() {
    if (processes_->dosbox) processes_->dosbox->stop();
    if (processes_->xvfb) processes_->xvfb->stop();
}

// Lets Xvfb choose a free display number and report it through a pipe. The pipe is close-on-exec,
// so only the child given inherited_fd keeps the write end, under the same descriptor number that
// its argument names.
bool DosboxSession::start_display(const Options& options) {
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
        error_ = "cannot make a pipe for Xvfb";
        return false;
    }
    ChildCommand xvfb;
    // -noreset: the server must not reset (and refuse connections for a
    // moment) each time its last client, such as xdotool, disconnects.
    xvfb.arguments = {"Xvfb",       "-noreset",  "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0",
                      "800x600x24", "-nolisten", "tcp"};
    xvfb.output = scratch_->path() / "xvfb.log";
    xvfb.inherited_fd = pipe_fds[1];
    processes_->xvfb = std::make_unique<ChildProcess>(xvfb);
    // Without this the read end would never see end of file if Xvfb died early, and the wait would
    // last the full start timeout.
    close(pipe_fds[1]);
    const auto number = read_display_number(pipe_fds[0], options.start_timeout);
    close(pipe_fds[0]);
    if (!number) {
        error_ = "Xvfb did not start";
        return false;
    }
    display_ = ":" + *number;
    return true;
}

// Repeats the xdotool search until it prints a window id, and gives up early if DOSBox ends. Only
// the first id is taken when several are listed.
bool DosboxSession::wait_for_window(const Options& options) {
    const auto deadline = Clock::now() + options.start_timeout;
    while (Clock::now() < deadline && processes_->dosbox->running()) {
        ChildCommand search;
        search.arguments = {"xdotool", "search", "--class", "dosbox"};
        search.environment = {{"DISPLAY", display_}};
        const CommandOutcome found = run_command(search, command_timeout);
        std::istringstream ids(found.output);
        std::string id;
        if (found.status == 0 && ids >> id) {
            window_ = id;
            return true;
        }
        std::this_thread::sleep_for(poll_interval);
    }
    error_ = "the DOSBox window did not appear";
    return false;
}

// Stays true after DOSBox has ended, since window_ is never cleared; dosbox_running() tells
// whether it is still alive.
bool DosboxSession::started() const { return !window_.empty(); }

bool DosboxSession::dosbox_running() { return processes_->dosbox && processes_->dosbox->running(); }

std::string DosboxSession::diagnostics() const {
    std::string text = error_.empty() ? "" : error_ + "\n";
    if (scratch_->path().empty()) return text;
    return text + "DOSBox output:\n" + read_text(scratch_->path() / "dosbox.log") + "Xvfb output:\n" +
           read_text(scratch_->path() / "xvfb.log");
}

fs::path DosboxSession::harness_folder() const { return scratch_->path() / "harness"; }

// True means that xdotool ended with status 0, not that the DOS program has read the key.
bool DosboxSession::press_key(const std::string& key) {
    if (!started()) return false;
    ChildCommand press;
    press.arguments = {"xdotool", "key", "--window", window_, key};
    press.environment = {{"DISPLAY", display_}};
    press.output_with_errors = true;
    const CommandOutcome pressed = run_command(press, command_timeout);
    if (pressed.status == 0) return true;
    // Kept for diagnostics(): a key that did not go says why.
    error_ = "xdotool key " + key + ": " +
             (pressed.status < 0 ? "no exit within " + std::to_string(command_timeout.count()) + " ms"
                                 : "status " + std::to_string(pressed.status)) +
             (pressed.output.empty() ? "" : ", " + pressed.output);
    return false;
}

std::optional<IndexedPicture> DosboxSession::screenshot() {
    if (!started()) return std::nullopt;
    const fs::path captures = scratch_->path() / "captures";
    for (int attempt = 0; attempt < screenshot_attempts; ++attempt) {
        // Must be taken before the key is sent, or a capture written quickly would count as an old
        // one. Taking it anew for each attempt also leaves out files that were already there from
        // the attempt before.
        const std::set<std::string> before = capture_names(captures);
        if (!press_key("ctrl+F5")) continue;
        const auto deadline = Clock::now() + capture_timeout;
        while (Clock::now() < deadline) {
            for (const std::string& name : capture_names(captures)) {
                if (before.count(name) != 0) continue;
                // The file may still be being written: read it until it parses.
                if (auto picture = read_indexed_png(captures / name)) {
                    return picture;
                }
            }
            std::this_thread::sleep_for(poll_interval);
        }
    }
    error_ = "no screenshot arrived";
    return std::nullopt;
}

// Takes at least one screenshot even with a zero timeout, and checks the deadline only between
// screenshots, so it can overrun by one whole screenshot() call. As a rejected picture may be
// returned, callers that need an accepted one must test the result again.
std::optional<IndexedPicture> DosboxSession::screenshot_when(const std::function<bool(const IndexedPicture&)>& accept,
                                                             milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::optional<IndexedPicture> last;
    do {
        if (auto picture = screenshot()) {
            if (accept(*picture)) return picture;
            last = std::move(picture);
        }
        std::this_thread::sleep_for(milliseconds(200));
    } while (Clock::now() < deadline && dosbox_running());
    return last;
}

std::optional<int> DosboxSession::wait_for_return_code(milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // The batch file writes the done mark after the code and the screen.
        if (fs::exists(harness_folder() / done_file)) {
            const std::string code = read_text(harness_folder() / code_file);
            // Anything that does not start with a digit, including a missing code file, is no
            // return code rather than 0.
            if (code.empty() || code[0] < '0' || code[0] > '9') return std::nullopt;
            // The echo leaves a space and a line end after the number; atoi stops there, so "3
            // \r\n" gives 3.
            return std::atoi(code.c_str());
        }
        if (Clock::now() >= deadline || !dosbox_running()) {
            // DOSBox may write the mark and exit between the first test and this one. Going round
            // again then reads the code instead of losing it.
            if (fs::exists(harness_folder() / done_file)) continue;  // it ended just now
            return std::nullopt;
        }
        std::this_thread::sleep_for(poll_interval);
    }
}

// Reads the screen's shape from the BIOS data area at the front of the dump: columns at 4Ah, last
// row at 84h, active page at 62h and the start of that page at 4Eh.
std::optional<TextScreen> DosboxSession::text_screen() const {
    const std::string dump = read_text(harness_folder() / screen_file);
    if (dump.size() != bios_data_size + text_memory_size) return std::nullopt;
    auto bios_byte = [&](size_t at) { return static_cast<uint8_t>(dump[at]); };
    // Words are little-endian: the bytes 50h 00h give 80 columns.
    auto bios_word = [&](size_t at) { return static_cast<uint16_t>(bios_byte(at) | bios_byte(at + 1) << 8); };

    TextScreen screen;
    screen.columns = bios_word(0x4A);
    // The BIOS keeps the number of the last row, so 24 means 25 rows.
    screen.rows = static_cast<uint16_t>(bios_byte(0x84) + 1);
    // The BIOS keeps cursor positions for eight pages as pairs of column and row from 50h on. The
    // mask keeps the index inside them; page 1 uses 52h and 53h.
    const uint8_t page = bios_byte(0x62) & 7;
    const size_t page_start = bios_word(0x4E);
    screen.cursor_column = bios_byte(0x50 + 2 * page);
    screen.cursor_row = bios_byte(0x51 + 2 * page);
    // Keeps the loops below inside the dump. An 80 by 25 page takes 80 * 25 * 2 = 4000 bytes, so
    // one starting at 4096 ends at 8096, well below 32768.
    if (screen.columns == 0 || page_start + size_t{screen.columns} * screen.rows * 2 > text_memory_size) {
        return std::nullopt;
    }
    for (uint16_t row = 0; row < screen.rows; ++row) {
        std::string line;
        for (uint16_t column = 0; column < screen.columns; ++column) {
            // Each cell is a character byte followed by an attribute byte, hence the factor 2.
            // With 80 columns, row 1 starts at byte 160 of the page.
            line.push_back(dump[bios_data_size + page_start + (size_t{row} * screen.columns + column) * 2]);
        }
        screen.lines.push_back(line);
    }
    return screen;
}

// The whole palette must agree, including colours that no pixel uses. The size and pixels are
// compared first, so most wrong pictures are rejected without converting any colour.
bool shows_mode13_frame(const IndexedPicture& picture, const std::vector<uint8_t>& pixels, const uint8_t* dac) {
    if (picture.width != frame_width || picture.height != frame_height || picture.pixels != pixels) return false;
    if (picture.palette.size() < palette_entries) return false;
    for (size_t i = 0; i < palette_entries; ++i) {
        const std::array<uint8_t, 3> expected{pc::dac_to_8bit(dac[3 * i]), pc::dac_to_8bit(dac[3 * i + 1]),
                                              pc::dac_to_8bit(dac[3 * i + 2])};
        if (picture.palette[i] != expected) return false;
    }
    return true;
}

}  // namespace dosbox
