// The capture tool's pictures for sharing, made by the tool as a user runs
// it and read back: by the tests' own GIF decoder, by ImageMagick and by
// ffprobe, against the program's frames run headless here.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "capture_options.h"
#include "command_run.h"
#include "gif_decoder.h"
#include "headless_run.h"
#include "indexed_png.h"
#include "program_registry.h"
#include "programs_list.h"
#include "scratch_folder.h"
#include "share_preset.h"
#include "shown_colours.h"
#include "shown_frame.h"
#include "video_fidelity.h"

namespace fs = std::filesystem;

namespace {

std::string plasma_artwork_path() { return std::string(INTRO_SOURCE_DIR) + "/assets/plasma/font.raw"; }

CommandOutcome capture(const std::string& arguments) {
    return run_command(std::string(CAPTURE_TOOL) + " --program plasma --asset " + plasma_artwork_path() + " " +
                       arguments);
}

class CaptureTool : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const RegisteredProgram* plasma = find_program("plasma");
        ASSERT_TRUE(plasma);
        frames_ = new HeadlessRun(run_headless(plasma->init_steps, plasma->frame_steps, program_artwork("plasma"), 40));
    }
    static void TearDownTestSuite() { delete frames_; }
    static const CapturedFrame& frame(uint32_t number) { return frames_->frames.at(number - 1); }

    static HeadlessRun* frames_;
    ScratchFolder scratch_{"capture-tool-test"};
    const fs::path& folder_ = scratch_.path();
};
HeadlessRun* CaptureTool::frames_ = nullptr;

TEST_F(CaptureTool, GifHoldsEverySecondFrameAtFourToThreeAndImageMagickReadsTheSame) {
    const fs::path gif_path = folder_ / "plasma.gif";
    ASSERT_EQ(capture("--frames 40 --scale 2 --gif " + gif_path.string()).status, 0);

    const auto read = decode_gif(gif_path);
    ASSERT_TRUE(std::holds_alternative<DecodedGif>(read)) << std::get<std::string>(read);
    const DecodedGif& gif = std::get<DecodedGif>(read);
    EXPECT_EQ(gif.width, 640);
    EXPECT_EQ(gif.height, 480);
    EXPECT_TRUE(gif.loops);
    ASSERT_EQ(gif.frames.size(), 20u);
    uint32_t hundredths = 0;
    for (size_t k = 0; k < gif.frames.size(); ++k) {
        ASSERT_EQ(gif.frames[k].pixels, shown_colours(frame(uint32_t(2 * k + 1)), 2)) << "GIF frame " << k;
        hundredths += gif.frames[k].delay;
    }
    EXPECT_EQ(hundredths, 57u);  // 40 frames at 70 a second: 0.571 s

    // An independent decoder sees the same frames.
    const CommandOutcome frames = run_command("identify -format '%wx%h\\n' " + gif_path.string());
    ASSERT_EQ(frames.status, 0) << frames.output;
    EXPECT_EQ(std::count(frames.output.begin(), frames.output.end(), '\n'), 20);
    EXPECT_EQ(frames.output.substr(0, 8), "640x480\n");
    const fs::path raw = folder_ / "frames.rgb";
    ASSERT_EQ(run_command("convert " + gif_path.string() + " -coalesce -depth 8 rgb:" + raw.string()).status, 0);
    const std::vector<uint8_t> bytes = read_binary_file(raw);
    ASSERT_EQ(bytes.size(), 20u * 640 * 480 * 3);
    for (size_t k = 0; k < gif.frames.size(); ++k) {
        const auto& expected = gif.frames[k].pixels;
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(),
                               reinterpret_cast<const std::array<uint8_t, 3>*>(bytes.data()) + k * expected.size()))
            << "ImageMagick's frame " << k;
    }
}

// Scale 9 is 2880x2160, the largest.
TEST_F(CaptureTool, PngFrameIsThatFrameScaledWithItsPalette) {
    const struct {
        int scale;
        uint32_t frame;
        uint32_t width, height;
    } cases[] = {{3, 7, 960, 720}, {9, 3, 2880, 2160}};
    for (const auto& c : cases) {
        SCOPED_TRACE("--scale " + std::to_string(c.scale));
        const fs::path png = folder_ / "frame.png";
        ASSERT_EQ(capture("--scale " + std::to_string(c.scale) + " --png-frame " + std::to_string(c.frame) + " " +
                          png.string())
                      .status,
                  0);
        const auto picture = read_indexed_png(png);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, c.width);
        EXPECT_EQ(picture->height, c.height);
        EXPECT_EQ(picture->pixels, shown_frame::scaled_indices(frame(c.frame).pixels.data(), c.scale));
        EXPECT_EQ(picture->palette, palette_from_dac(frame(c.frame).palette.data()));
    }
}

// Every MP4 says how its colours were made; the frame, the rate and the
// fidelity follow the options. Each row is a short capture of the plasma,
// decoded with its tags honoured and compared with the frames run here.
struct VideoCase {
    uint32_t run_frames;  // --frames
    int scale;            // of the picture
    std::string options;  // with FILE for the video
    int width, height;
    std::string rate;
    uint32_t frames;  // of the video
    std::string profile, pixel_format, matrix, range, chroma_location;
    double far_share_at_most;  // pixels more than 16 levels off
    int max_error_at_most;
};

TEST_F(CaptureTool, EveryMp4IsTaggedAndHoldsTheFramesAsAsked) {
    const VideoCase cases[] = {
        {35, 2, "--frames 35 --mp4 FILE", 640, 480, "70/1", 35, "High", "yuv420p", "bt709", "tv", "center", 0.33, 255},
        {36, 2, "--frames 36 --scale 2 --mp4 FILE --fps 35", 640, 480, "35/1", 18, "High", "yuv420p", "bt709", "tv",
         "center", 0.33, 255},
        {20, 4, "--frames 20 --scale 4 --mp4 FILE --frame 1920x1080", 1920, 1080, "70/1", 20, "High", "yuv420p",
         "bt709", "tv", "center", 0.33, 255},
        {40, 1, "--frames 40 --scale 1 --mp4 FILE --exact", 320, 240, "70/1", 40, "High 4:4:4 Predictive", "gbrp",
         "gbr", "pc", "", 0, 1},
        {40, 4, "--frames 40 --share FILE", 1280, 960, "35/1", 20, "High", "yuv420p", "bt709", "tv", "center", 0.33,
         255},
    };
    for (const VideoCase& c : cases) {
        SCOPED_TRACE(c.options);
        const fs::path mp4 = folder_ / "video.mp4";
        std::string options = c.options;
        options.replace(options.find("FILE"), 4, mp4.string());
        const CommandOutcome made = capture(options);
        ASSERT_EQ(made.status, 0) << made.output;
        const VideoTags tags = probe_video(mp4);
        EXPECT_EQ(tags.codec, "h264");
        EXPECT_EQ(tags.profile, c.profile);
        EXPECT_EQ(tags.pixel_format, c.pixel_format);
        EXPECT_EQ(tags.width, c.width);
        EXPECT_EQ(tags.height, c.height);
        EXPECT_EQ(tags.rate, c.rate);
        EXPECT_EQ(tags.average_rate, c.rate) << "every frame lasts as long";
        EXPECT_EQ(tags.frames, c.frames);
        EXPECT_EQ(tags.matrix, c.matrix);
        EXPECT_EQ(tags.primaries, "bt709");
        EXPECT_EQ(tags.transfer, "iec61966-2-1");
        EXPECT_EQ(tags.range, c.range);
        if (!c.chroma_location.empty()) EXPECT_EQ(tags.chroma_location, c.chroma_location);
        // faststart: the index before the frames, so that it plays while it loads.
        const std::vector<uint8_t> bytes = read_binary_file(mp4);
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_LT(text.find("moov"), text.find("mdat"));
        const Fidelity fidelity =
            measure_fidelity("plasma", program_artwork("plasma"), mp4, c.scale, c.rate == "35/1" ? 2 : 1, c.run_frames);
        ASSERT_EQ(fidelity.error, "");
        EXPECT_EQ(fidelity.frames, c.frames);
        EXPECT_LE(fidelity.far_share(), c.far_share_at_most);
        EXPECT_LE(fidelity.max_error, c.max_error_at_most);
        EXPECT_LE(fidelity.border_max, 16) << "the frame around the picture is black";
        fs::remove(mp4);
    }
}

TEST_F(CaptureTool, TheExactVideoReportsItsSize) {
    const fs::path mp4 = folder_ / "exact.mp4";
    ChildCommand command;
    command.arguments = {CAPTURE_TOOL, "--program", "plasma", "--asset",    plasma_artwork_path(),
                         "--frames",   "3",         "--mp4",  mp4.string(), "--exact"};
    command.output_with_errors = true;
    const CommandOutcome made = run_command(command, std::chrono::seconds(60));
    ASSERT_EQ(made.status, 0) << made.output;
    EXPECT_EQ(made.output,
              "capture: " + mp4.string() + ": " + std::to_string(fs::file_size(mp4)) + " bytes, lossless\n");
}

TEST_F(CaptureTool, Mp4WithoutFfmpegIsAClearRefusal) {
    for (const char* option : {"--mp4", "--share"}) {
        const CommandOutcome refused = run_command(
            "PATH=/nonexistent " + std::string(CAPTURE_TOOL) + " --program plasma --asset " + plasma_artwork_path() +
            " --frames 2 --gif " + (folder_ / "x.gif").string() + " " + option + " " + (folder_ / "x.mp4").string());
        EXPECT_EQ(refused.status, 2) << option;
        EXPECT_NE(refused.output.find(std::string("capture: ") + option + " needs ffmpeg"), std::string::npos)
            << refused.output;
        EXPECT_FALSE(fs::exists(folder_ / "x.mp4"));
        EXPECT_FALSE(fs::exists(folder_ / "x.gif"));
    }
}

TEST_F(CaptureTool, FilesThatCannotBeWrittenEndWithStatusTwo) {
    const std::string missing = (folder_ / "no" / "such" / "folder").string();
    for (const std::string& output : {"--gif " + missing + "/a.gif", "--png-frame 1 " + missing + "/a.png"}) {
        const CommandOutcome failed = capture("--frames 2 " + output);
        EXPECT_EQ(failed.status, 2) << output;
        EXPECT_NE(failed.output.find("capture: "), std::string::npos) << failed.output;
    }
}

TEST_F(CaptureTool, MissingArtworkIsTheProgramsFailureAndLeavesNoPictures) {
    const fs::path gif = folder_ / "x.gif", mp4 = folder_ / "x.mp4", png = folder_ / "x.png";
    const CommandOutcome failed =
        run_command(std::string(CAPTURE_TOOL) + " --program plasma --asset " + (folder_ / "none.raw").string() +
                    " --frames 5 --gif " + gif.string() + " --mp4 " + mp4.string());
    EXPECT_EQ(failed.status, 1) << failed.output;
    EXPECT_EQ(failed.output, "ERROR! WHILE LOADING FONT....\r\n");
    EXPECT_FALSE(fs::exists(gif));
    EXPECT_FALSE(fs::exists(mp4));
    // Of a single frame that never comes, the tool says so.
    const CommandOutcome short_run = capture("--frames 8 --key 2:01 --png-frame 5 " + png.string());
    EXPECT_EQ(short_run.status, 2);
    EXPECT_NE(short_run.output.find("the program ended after frame 2, before frame 5"), std::string::npos)
        << short_run.output;
}

// The artwork must be a regular file of its size, refused at once
// otherwise: a FIFO blocked the run for ever, a device was read as far as the
// program asked.
TEST_F(CaptureTool, AnArtworkOfAnyOtherShapeIsRefusedAtOnce) {
    const std::string fifo = (folder_ / "artwork.fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::vector<uint8_t> artwork = read_binary_file(plasma_artwork_path());
    scratch_.write("short.raw", {artwork.begin(), artwork.end() - 1});
    artwork.push_back(0);
    scratch_.write("long.raw", artwork);
    const std::string growing = (folder_ / "growing.raw").string();
    struct Case {
        std::string asset;
        std::string message;
        std::string shell_before = "";
    };
    const Case cases[] = {
        {fifo, fifo + " is a FIFO, not a regular file of 64768 bytes"},
        {"/dev/zero", "/dev/zero is a device, not a regular file of 64768 bytes"},
        {folder_.string(), folder_.string() + " is a folder, not a regular file of 64768 bytes"},
        {(folder_ / "short.raw").string(), "short.raw holds 64767 bytes, not 64768"},
        {(folder_ / "long.raw").string(), "long.raw holds 64769 bytes, not 64768"},
        {growing, growing, "yes > " + growing + " 2>/dev/null & writer=$!; sleep 0.1; trap 'kill $writer' EXIT; "},
    };
    for (const Case& c : cases) {
        ChildCommand command;
        command.arguments = {"/bin/sh", "-c",
                             c.shell_before + CAPTURE_TOOL + " --program plasma --frames 2 --asset '" + c.asset +
                                 "' --gif " + (folder_ / "a.gif").string()};
        command.output_with_errors = true;
        const CommandOutcome refused = run_command(command, std::chrono::seconds(20));
        EXPECT_EQ(refused.status, 2) << c.asset << ": " << refused.output;
        EXPECT_NE(refused.output.find("capture: --asset "), std::string::npos) << refused.output;
        EXPECT_NE(refused.output.find(c.message), std::string::npos) << refused.output;
        EXPECT_FALSE(fs::exists(folder_ / "a.gif")) << c.asset;
    }
}

TEST_F(CaptureTool, TheLargestFrameCountNeitherWrapsNorAborts) {
    // The count of the GIF's pictures, N + 1 halved, once wrapped to none.
    const fs::path gif = folder_ / "long.gif", frames = folder_ / "frames";
    const CommandOutcome ended =
        capture("--frames 4294967295 --key 1:01 --gif " + gif.string() + " --out " + frames.string());
    EXPECT_EQ(ended.status, 0) << ended.output;
    const auto read = decode_gif(gif);
    ASSERT_TRUE(std::holds_alternative<DecodedGif>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<DecodedGif>(read).frames.size(), 1u);
    // Frame files sort: as many digits as frame 4294967295 needs.
    EXPECT_TRUE(fs::exists(frames / "0000000001.png"));
    EXPECT_EQ(std::distance(fs::directory_iterator(frames), fs::directory_iterator()), 1);
}

TEST_F(CaptureTool, FrameFilesHaveFiveDigitsAtLeast) {
    const fs::path frames = folder_ / "frames";
    ASSERT_EQ(capture("--frames 100000 --key 2:01 --out " + frames.string()).status, 0);
    EXPECT_TRUE(fs::exists(frames / "000001.png"));
    EXPECT_TRUE(fs::exists(frames / "000002.png"));
    ASSERT_EQ(capture("--frames 3 --out " + frames.string()).status, 0);
    EXPECT_TRUE(fs::exists(frames / "00003.png"));
}

TEST_F(CaptureTool, AClosedStandardOutputEndsWithTheProgramsCode) {
    // The program's message goes to standard output, a pipe whose reader
    // has gone: the write fails, and the tool ends as the program does.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ::close(ends[0]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    const std::string none = (folder_ / "none.raw").string();
    std::vector<std::string> args = {CAPTURE_TOOL, "--program", "plasma", "--asset", none, "--frames", "1"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, CAPTURE_TOOL, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(CaptureCommandLine, MessagesGoToStandardError) {
    for (const char* args : {" --bogus", " --program plasma --asset x --frames 0", " --program plasma --asset x"}) {
        const CommandOutcome refused = run_command("{ " + std::string(CAPTURE_TOOL) + args + " 2>/dev/null; }");
        EXPECT_EQ(refused.status, 2) << args;
        EXPECT_EQ(refused.output, "") << args;
    }
}

// The README names the tool's programs as the intros of programs.list and
// the others by name.
TEST(CaptureCommandLine, TheReadmeListsTheToolsPrograms) {
    const auto readme_bytes = read_binary_file(std::string(INTRO_SOURCE_DIR) + "/README.md");
    std::string readme(readme_bytes.begin(), readme_bytes.end());
    std::replace(readme.begin(), readme.end(), '\n', ' ');
    const size_t start = readme.find("runs one program (");
    ASSERT_NE(start, std::string::npos);
    const std::string list = readme.substr(start, readme.find(") headless", start) - start);
    std::string named;
    for (const ListedProgram& program : listed_programs)
        named += (named.empty() ? "" : ", ") + std::string(program.name);
    bool names_the_list = false;
    for (size_t open = list.find('`'); open != std::string::npos; open = list.find('`', open + 1)) {
        const size_t close = list.find('`', open + 1);
        const std::string name = list.substr(open + 1, close - open - 1);
        if (name == "programs.list") names_the_list = true;
        else named += (named.empty() ? "" : ", ") + name;
        open = close;
    }
    EXPECT_TRUE(names_the_list) << list;
    EXPECT_EQ(named, program_names());
}

TEST(CaptureCommandLine, HelpListsEveryOptionAndBadOptionsAreRefusedWithStatusTwo) {
    const CommandOutcome help = run_command(std::string(CAPTURE_TOOL) + " --help");
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--program", "--asset", "--frames", "--out", "--key", "--gif", "--share", "--mp4",
                               "--fps", "--exact", "--frame", "--png-frame", "--scale", "--pc", "--help"}) {
        EXPECT_NE(help.output.find(std::string("  ") + option + " "), std::string::npos) << option;
    }
    const CommandOutcome refused =
        run_command(std::string(CAPTURE_TOOL) + " --program plasma --asset x --frames 3 --scale 0");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.output.rfind("capture: --scale needs a whole factor from 1 to 9, not '0'\n", 0), 0u)
        << refused.output;
}

// Every intro is shared under its own name over its own frames: its cycle,
// or for one without a cycle, its row's opening (a new intro without a row
// gets the frames play-all.sh renders); the rows name intros of the list, in
// its order.
TEST(CaptureCommandLine, EveryIntroIsSharedOverItsOwnFrames) {
    std::vector<std::string> rows;
    for (const SharePreset& preset : share_presets()) rows.emplace_back(preset.program);
    std::vector<std::string> intros_with_rows;
    for (const ListedProgram& program : listed_programs) {
        const SharePreset preset = share_preset(program.name);
        EXPECT_EQ(preset.program, program.name);
        const bool has_row = std::find(rows.begin(), rows.end(), program.name) != rows.end();
        if (has_row) intros_with_rows.emplace_back(program.name);
        const uint32_t opening = has_row ? preset.frames : program.play_frames;
        EXPECT_EQ(share_frames(program.name), program.cycle ? program.cycle : opening) << program.name;
        EXPECT_GT(share_frames(program.name), 0u) << program.name;
    }
    EXPECT_EQ(rows, intros_with_rows) << "each row an intro of the list, in the list's order";
}

struct BadCommandLine {
    std::vector<std::string> args;
    const char* message;
};

TEST(CaptureCommandLine, EachMistakeGetsItsOwnMessage) {
    const std::vector<std::string> base = {"--program", "plasma", "--asset", "a.raw"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = base;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const BadCommandLine cases[] = {
        {with({"--frames", "3", "--colour", "red"}), "unknown option --colour"},
        {with({"--frames", "3", "--bogus"}), "unknown option --bogus"},
        {with({"--frames", "--bogus"}), "unknown option --bogus"},
        {with({"--out", "--frames", "3"}), "option --out needs a value"},
        {with({"--frames", "4294967296"}), "--frames needs a positive whole number, not '4294967296'"},
        {with({"--frames", "3", "stray"}), "unexpected argument 'stray'"},
        {with({"--frames"}), "option --frames needs a value"},
        {with({"--frames", "-4"}), "--frames needs a positive whole number, not '-4'"},
        {with({}), "--frames is required"},
        {with({"--frames", "3", "--scale", "10"}), "--scale needs a whole factor from 1 to 9, not '10'"},
        {with({"--frames", "3", "--scale", "2x"}), "--scale needs a whole factor from 1 to 9, not '2x'"},
        {with({"--frames", "3", "--mp4", "a.mp4", "--fps", "60"}),
         "--fps needs 70 (every frame) or 35 (every second frame), not '60'"},
        {with({"--frames", "3", "--gif", "a.gif", "--fps", "35"}), "--fps is of --mp4, which is not given"},
        {with({"--frames", "3", "--share", "a.mp4", "--exact"}), "--exact is of --mp4, which is not given"},
        {with({"--frames", "3", "--frame", "1920x1080"}), "--frame is of --mp4, which is not given"},
        {with({"--frames", "3", "--mp4", "a.mp4", "--frame", "1921x1080"}), "--frame needs WxH, an even width"},
        {with({"--frames", "3", "--mp4", "a.mp4", "--frame", "1920"}), "--frame needs WxH, an even width"},
        {with({"--frames", "3", "--mp4", "a.mp4", "--frame", "7682x4320"}), "--frame needs WxH, an even width"},
        {with({"--frames", "3", "--mp4", "a.mp4", "--scale", "5", "--frame", "1920x1080"}),
         "--frame 1920x1080 cannot hold the picture at --scale 5, 1600x1200"},
        // An empty name was refused only at the final rename, after the render.
        {with({"--frames", "3", "--gif", ""}), "--gif needs a file name, not ''"},
        {with({"--frames", "3", "--mp4", ""}), "--mp4 needs a file name, not ''"},
        {with({"--frames", "3", "--share", ""}), "--share needs a file name, not ''"},
        {with({"--frames", "3", "--out", ""}), "--out needs a file name, not ''"},
        {with({"--frames", "3", "--png-frame", "2", ""}), "--png-frame needs a file name, not ''"},
        {{"--program", "plasma", "--asset", "", "--frames", "3"}, "--asset needs a file name, not ''"},
        // Two outputs that are one file: one of them was silently lost.
        {with({"--frames", "3", "--gif", "F", "--png-frame", "2", "F"}), "F is named by two outputs"},
        {with({"--frames", "3", "--gif", "F", "--mp4", "./x/../F"}), "F is named by two outputs"},
        {with({"--frames", "3", "--share", "a/F", "--mp4", "a//F"}), "a//F is named by two outputs"},
        {with({"--frames", "3", "--out", "a", "--png-frame", "2", "a/00002.png"}),
         "a/00002.png is one of the frames of --out"},
        {with({"--frames", "3", "--png-frame", "0", "a.png"}), "--png-frame needs a frame from 1, not '0'"},
        {with({"--frames", "3", "--png-frame", "4"}), "option --png-frame needs a frame and a file"},
        {with({"--frames", "3", "--png-frame", "4", "a.png"}), "--png-frame 4 lies beyond --frames 3"},
        {with({"--frames", "3", "--gif", "a.gif", "--pc", "486DX4-100"}),
         "--pc takes a PC of the rate table (386DX-25, 386DX-33, 386DX-40, 486SX-16, 486SX-25, 486DX-33, 486DX2-66), "
         "not '486DX4-100'"},
        {with({"--frames", "3", "--key", "0:01"}), "--key needs FRAME:CODE, a frame from 1 and a hex byte, not '0:01'"},
        {with({"--frames", "3", "--key", "2:100"}),
         "--key needs FRAME:CODE, a frame from 1 and a hex byte, not '2:100'"},
        {{"--asset", "a.raw", "--frames", "3"}, "--program is required"},
        {{"--program", "nosuch"}, "unknown program 'nosuch'"},
        // Given twice, one value would be silently lost.
        {with({"--frames", "1", "--frames", "2"}), "option --frames given twice"},
        {with({"--frames", "1", "--out", "a", "--out", "b"}), "option --out given twice"},
        {with({"--frames", "3", "--program", "plasma"}), "option --program given twice"},
        {with({"--frames", "3", "--pc", "386DX-25", "--pc", "486DX2-66"}), "option --pc given twice"},
        {with({"--frames", "3", "--png-frame", "1", "a.png", "--png-frame", "2", "b.png"}),
         "option --png-frame given twice"},
    };
    for (const BadCommandLine& c : cases) {
        const auto parsed = parse_capture_options(c.args);
        const auto* error = std::get_if<UsageError>(&parsed);
        ASSERT_TRUE(error) << c.message;
        EXPECT_EQ(error->message.rfind(c.message, 0), 0u) << error->message;
    }
    // A PNG of one frame needs no --frames: the run ends at that frame.
    const auto parsed = parse_capture_options(with({"--png-frame", "9", "a.png"}));
    ASSERT_TRUE(std::holds_alternative<CaptureOptions>(parsed));
    EXPECT_EQ(std::get<CaptureOptions>(parsed).frames, 9u);
    // Options that may stand together, and what they set.
    const auto video = parse_capture_options(with({"--share", "s.mp4", "--mp4", "m.mp4", "--exact", "--fps", "35",
                                                   "--scale", "9", "--frame", "3840x2160", "--pc", "386DX-25"}));
    ASSERT_TRUE(std::holds_alternative<CaptureOptions>(video)) << std::get<UsageError>(video).message;
    const CaptureOptions& set = std::get<CaptureOptions>(video);
    EXPECT_EQ(set.frames, 480u) << "--share's frames: the plasma's cycle";
    EXPECT_TRUE(set.exact);
    EXPECT_EQ(set.mp4_rate, 35);
    EXPECT_EQ(set.scale, 9);
    ASSERT_TRUE(set.frame);
    EXPECT_EQ(set.frame->width, 3840);
    EXPECT_EQ(set.frame->height, 2160);
    EXPECT_EQ(set.pc, "386DX-25");
    // --key alone adds up.
    const auto keys = parse_capture_options(with({"--frames", "3", "--key", "1:01", "--key", "2:1C"}));
    ASSERT_TRUE(std::holds_alternative<CaptureOptions>(keys));
    EXPECT_EQ(std::get<CaptureOptions>(keys).keys.size(), 2u);
}

}  // namespace
