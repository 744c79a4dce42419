// The first run on random "quarn.exe" and "font.raw" files, with one DOS file
// call that fails or moves fewer bytes than asked. Checked after every run:
// the executable keeps its length, changes only in the marker and the block
// of the program's layout, never claims artwork that its block lacks, and a
// clean run after the faulty one leaves exactly what a clean run alone
// leaves: the file untouched, or exactly embedded. A clean run must embed
// when it can (a writable file of the program's layout with its
// placeholder, a complete artwork), and must leave a read-only file as it
// is (the virtual PC refuses the write by the file's mode, root or not).
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assetview_steps.h"
#include "machine_numbers.h"
#include "virtual_pc.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t block_size = asset_block_size;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "first_run_fuzz: %s\n", what.c_str());
    std::abort();
}

enum class FileState : uint8_t { normal, read_only, missing, folder };

struct Case {
    std::vector<uint8_t> executable;
    FileState executable_state = FileState::normal;
    std::vector<uint8_t> artwork;
    FileState artwork_state = FileState::normal;
    // The program's own layout: where its file has the marker and the block.
    uint32_t marker_at = 0;
    uint32_t block_at = 4;
    vpc::RunOptions faults;  // only fail_file_call and short_file_call
};

void insert_wilds(FuzzedDataProvider& data, std::vector<uint8_t>& bytes) {
    const int count = data.ConsumeIntegralInRange(0, 5);
    for (int i = 0; i < count && !bytes.empty(); ++i) {
        // Anywhere: overlapping others, or running off the end.
        const size_t at = data.ConsumeIntegralInRange<size_t>(0, bytes.size() - 1);
        for (size_t k = 0; k < 4 && at + k < bytes.size(); ++k) bytes[at + k] = static_cast<uint8_t>("WILD"[k]);
    }
}

std::vector<uint8_t> make_artwork(FuzzedDataProvider& data) {
    const uint8_t seed = data.ConsumeIntegral<uint8_t>();
    std::vector<uint8_t> artwork(block_size);
    for (size_t i = 0; i < block_size; ++i) artwork[i] = static_cast<uint8_t>(i * 7 + i / 320 * 13 + seed);
    switch (data.ConsumeIntegralInRange(0, 4)) {
        case 0:
            artwork.resize(data.ConsumeIntegralInRange<size_t>(0, block_size - 1));
            break;
        case 1:
            artwork.resize(block_size + data.ConsumeIntegralInRange<size_t>(1, 300), 0x5A);
            break;
        default:
            break;
    }
    insert_wilds(data, artwork);
    return artwork;
}

// A program's layout (code, marker, data, block, what follows), or a short
// file of any bytes (too short for a block, and quick to search); both with
// WILDs put anywhere.
std::vector<uint8_t> make_executable(FuzzedDataProvider& data, const std::vector<uint8_t>& artwork, Case& c) {
    std::vector<uint8_t> bytes;
    const size_t code = data.ConsumeIntegralInRange<size_t>(0, 300);
    const uint8_t filler = data.ConsumeIntegral<uint8_t>();
    bytes.assign(code, filler);
    if (data.ConsumeBool()) {
        const size_t gap = data.ConsumeIntegralInRange<size_t>(0, 300);
        c.marker_at = static_cast<uint32_t>(code);
        c.block_at = static_cast<uint32_t>(code + 4 + gap);
        bytes.insert(bytes.end(), {'W', 'I', 'L', 'D'});
        bytes.insert(bytes.end(), gap, static_cast<uint8_t>(filler + 1));
        // The block as a fresh build has it, or as an embedding left it.
        std::vector<uint8_t> block(block_size, 0);
        std::copy_n("WILD", 4, block.begin());
        if (data.ConsumeBool()) {
            std::copy_n(artwork.begin(), std::min(artwork.size(), block_size), block.begin());
        }
        bytes.insert(bytes.end(), block.begin(), block.end());
        if (data.ConsumeBool()) {
            const size_t zeroed = data.ConsumeIntegralInRange<size_t>(1, 4);
            std::fill_n(bytes.begin() + static_cast<long>(code), zeroed, 0);
        }
    } else {
        c.marker_at = data.ConsumeIntegralInRange<uint32_t>(0, 900);
        c.block_at = c.marker_at + data.ConsumeIntegralInRange<uint32_t>(4, 400);
        const auto random = data.ConsumeBytes<uint8_t>(data.ConsumeIntegralInRange<size_t>(0, 600));
        bytes.insert(bytes.end(), random.begin(), random.end());
    }
    bytes.resize(bytes.size() + data.ConsumeIntegralInRange<size_t>(0, 64), 0xCC);
    insert_wilds(data, bytes);
    return bytes;
}

Case make_case(const uint8_t* input, size_t size) {
    FuzzedDataProvider data(input, size);
    Case c;
    c.artwork = make_artwork(data);
    c.executable = make_executable(data, c.artwork, c);
    c.executable_state =
        static_cast<FileState>(data.ConsumeIntegralInRange(0, 9) < 7 ? 0 : data.ConsumeIntegralInRange(1, 3));
    c.artwork_state =
        static_cast<FileState>(data.ConsumeIntegralInRange(0, 9) < 8 ? 0 : data.ConsumeIntegralInRange(2, 3));
    switch (data.ConsumeIntegralInRange(0, 2)) {
        case 1:
            c.faults.fail_file_call = data.ConsumeIntegralInRange<uint32_t>(1, 2000);
            break;
        case 2:
            c.faults.short_file_call =
                pc::ShortFileCall{data.ConsumeIntegralInRange<uint32_t>(1, 2000), data.ConsumeIntegral<uint16_t>()};
            break;
        default:
            break;
    }
    return c;
}

// --- Files ------------------------------------------------------------------

const fs::path& scratch() {
    static const fs::path folder = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("first_run_fuzz-" + std::to_string(getpid()));
    }();
    return folder;
}

void write_file(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void place(const fs::path& path, const std::vector<uint8_t>& bytes, FileState state) {
    fs::remove_all(path);
    if (state == FileState::missing) return;
    if (state == FileState::folder) {
        fs::create_directory(path);
        return;
    }
    write_file(path, bytes);
    if (state == FileState::read_only) fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
}

// One run of the program's start-up on the files as they stand; gives the
// executable afterwards.
std::vector<uint8_t> run_once(const Case& c, bool with_faults) {
    vpc::RunOptions options;
    options.current_directory = scratch();
    options.asset_marker_file_offset = c.marker_at;
    options.asset_block_file_offset = c.block_at;
    if (with_faults) {
        options.fail_file_call = c.faults.fail_file_call;
        options.short_file_call = c.faults.short_file_call;
    }
    options.sink = [](const pc::PresentedFrame&) { return false; };
    const vpc::RunResult result = vpc::run_steps(assetview_init_steps, assetview_frame_steps, options);
    const bool artwork_readable = c.artwork_state == FileState::normal;
    if (!with_faults || (!c.faults.fail_file_call && !c.faults.short_file_call)) {
        if (artwork_readable != (result.frames_presented == 1)) fail("the run and its artwork disagree");
        if (!artwork_readable && result.return_code != 1) fail("a failed load did not end with return code 1");
    }
    const fs::path exe = scratch() / "QUARN.EXE";
    if (c.executable_state == FileState::missing && fs::exists(exe)) fail("the run made a quarn.exe");
    if (c.executable_state == FileState::folder && !fs::is_directory(exe)) fail("the folder quarn.exe changed");
    return c.executable_state == FileState::folder ? std::vector<uint8_t>{} : read_file(exe);
}

void set_up(const Case& c, const std::vector<uint8_t>& executable) {
    place(scratch() / "QUARN.EXE", executable, c.executable_state);
    place(scratch() / "FONT.RAW", c.artwork, c.artwork_state);
}

// --- What may change ---------------------------------------------------------

bool all_zero(const std::vector<uint8_t>& bytes, size_t at) {
    return at + 4 <= bytes.size() &&
           std::all_of(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 4,
                       [](uint8_t b) { return b == 0; });
}

bool holds_artwork(const Case& c, const std::vector<uint8_t>& bytes) {
    return c.artwork.size() >= block_size && c.block_at + block_size <= bytes.size() &&
           std::equal(c.artwork.begin(), c.artwork.begin() + static_cast<long>(block_size),
                      bytes.begin() + static_cast<long>(c.block_at));
}

void check_changes(const Case& c, const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                   const char* run) {
    const std::string where = std::string(run) + " run: ";
    if (after.size() != before.size()) fail(where + "the executable changed length");
    for (size_t i = 0; i < before.size(); ++i) {
        const bool in_marker = i >= c.marker_at && i < c.marker_at + 4;
        const bool in_block = i >= c.block_at && i < c.block_at + block_size;
        if (!in_marker && !in_block && after[i] != before[i]) fail(where + "byte " + std::to_string(i) + " changed");
    }
    if (all_zero(after, c.marker_at) && !all_zero(before, c.marker_at) && !holds_artwork(c, after)) {
        fail(where + "the marker claims artwork that the block lacks");
    }
}

bool exactly_embedded(const Case& c, const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
    std::vector<uint8_t> expected = before;
    if (c.marker_at + 4 > expected.size() || c.block_at + block_size > expected.size() || c.artwork.size() < block_size)
        return false;
    std::fill_n(expected.begin() + c.marker_at, 4, 0);
    std::copy_n(c.artwork.begin(), block_size, expected.begin() + c.block_at);
    return after == expected;
}

// True when `at` holds a marker in any state the program looks for: WILD,
// or WILD zeroed from its first byte on (an embedding cut short).
bool marker_state_at(const std::vector<uint8_t>& bytes, size_t at) {
    static const uint8_t wild[4] = {'W', 'I', 'L', 'D'};
    for (size_t zeroed = 0; zeroed < 4; ++zeroed) {
        bool match = true;
        for (size_t k = 0; k < 4 && match; ++k) match = bytes[at + k] == (k < zeroed ? 0 : wild[k]);
        if (match) return true;
    }
    return false;
}

// When a clean run must embed: the executable is a writable file of the
// program's own layout (its first marker, asking, where the layout has it;
// its block there, holding the placeholder, within the file), and the
// artwork is readable and complete.
bool clean_run_must_embed(const Case& c) {
    const std::vector<uint8_t>& bytes = c.executable;
    if (c.executable_state != FileState::normal || c.artwork_state != FileState::normal) return false;
    if (c.artwork.size() < block_size) return false;
    if (c.marker_at + 4 > bytes.size() || c.block_at + block_size > bytes.size()) return false;
    for (size_t at = 0; at < c.marker_at; ++at) {
        if (marker_state_at(bytes, at)) return false;
    }
    auto wild_at = [&](size_t at) { return std::equal(bytes.begin() + at, bytes.begin() + at + 4, "WILD"); };
    return wild_at(c.marker_at) && wild_at(c.block_at);
}

// The input's scratch folder, there for the input only.
struct ScratchForInput {
    ScratchForInput() { fs::create_directories(scratch()); }
    ~ScratchForInput() {
        std::error_code ignored;
        fs::remove_all(scratch(), ignored);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    const ScratchForInput folder;
    const Case c = make_case(input, size);
    const bool has_file = c.executable_state == FileState::normal || c.executable_state == FileState::read_only;

    // A clean run alone: the file untouched, or exactly embedded.
    set_up(c, c.executable);
    const std::vector<uint8_t> clean = run_once(c, false);
    if (has_file) {
        check_changes(c, c.executable, clean, "clean");
        if (clean != c.executable && !exactly_embedded(c, c.executable, clean))
            fail("a clean run left the file half-written");
        if (clean_run_must_embed(c) && !exactly_embedded(c, c.executable, clean))
            fail("a clean run did not embed a complete artwork into a file of the program's layout");
        if (c.executable_state == FileState::read_only && clean != c.executable)
            fail("a clean run wrote into a read-only file");
    }
    const std::vector<uint8_t> clean_again = run_once(c, false);
    if (clean_again != clean) fail("a second clean run changed the file again");

    // The faulty run, then a clean one: the same end.
    set_up(c, c.executable);
    const std::vector<uint8_t> faulty = run_once(c, true);
    if (has_file) check_changes(c, c.executable, faulty, "faulty");
    const std::vector<uint8_t> after = run_once(c, false);
    if (after != clean) fail("a clean run after the faulty one did not end where a clean run alone does");
    return 0;
}
