// The DOS file service of both emulated PCs: a host folder as a mounted
// drive, and the faults that tests inject at a chosen call.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos_files.h"
#include "scratch_folder.h"

namespace {

using pc::DosFiles;
using pc::FileOutcome;

TEST(DosFiles, ServeAFolderAsAMountedDrive) {
    ScratchFolder folder;
    folder.write("DATA.BIN", {'W', 'W', 'I', 'L', 'D', '!'});
    DosFiles files(folder.path());

    EXPECT_EQ(files.open("nothere.txt", 0).error, pc::dos_error::file_not_found);
    const FileOutcome opened = files.open("data.bin", 2);
    ASSERT_EQ(opened.error, 0) << "names match whatever their case";
    const auto handle = static_cast<uint16_t>(opened.value);

    uint8_t bytes[4];
    EXPECT_EQ(files.read(handle, bytes, 4).value, 4u);
    EXPECT_EQ(files.seek(handle, 1, -3).value, 1u) << "back from the current position";
    const uint8_t zeros[4] = {0, 0, 0, 0};
    EXPECT_EQ(files.write(handle, zeros, 4).value, 4u);
    const FileOutcome tail = files.read(handle, bytes, 4);
    EXPECT_EQ(tail.error, 0) << "a read at the end is short, not an error";
    EXPECT_EQ(tail.value, 1u);
    EXPECT_EQ(files.close(handle).error, 0);
    EXPECT_EQ(files.close(handle).error, pc::dos_error::invalid_handle);

    EXPECT_EQ(folder.read("DATA.BIN"), (std::vector<uint8_t>{'W', 0, 0, 0, 0, '!'})) << "written in place, length kept";
    EXPECT_EQ(files.opened_names(), (std::vector<std::string>{"data.bin"}));
    EXPECT_EQ(files.calls(), 8u);
}

TEST(DosFiles, SeekFromEveryOrigin) {
    struct Case {
        uint8_t origin;
        int32_t distance;
        uint16_t error;
        uint32_t position;
    };
    const Case cases[] = {
        {0, 4, 0, 4},
        {0, 20, 0, 20},
        {0, -1, pc::dos_error::seek_error, 0},
        {1, 2, 0, 5},
        {1, -3, 0, 0},
        {1, -4, pc::dos_error::seek_error, 0},
        {2, 0, 0, 6},
        {2, -6, 0, 0},
        {2, -7, pc::dos_error::seek_error, 0},
        {3, 0, pc::dos_error::seek_error, 0},
    };
    ScratchFolder folder;
    folder.write("SIX.BIN", {1, 2, 3, 4, 5, 6});
    for (const Case& c : cases) {
        DosFiles files(folder.path());
        const auto handle = static_cast<uint16_t>(files.open("SIX.BIN", 0).value);
        ASSERT_EQ(files.seek(handle, 0, 3).value, 3u);
        const FileOutcome moved = files.seek(handle, c.origin, c.distance);
        EXPECT_EQ(moved.error, c.error) << int{c.origin} << " " << c.distance;
        if (c.error == 0) EXPECT_EQ(moved.value, c.position) << int{c.origin} << " " << c.distance;
    }
}

TEST(DosFiles, RefuseWhatDosRefuses) {
    ScratchFolder folder;
    folder.write("READ.ME", {'r'});
    DosFiles files(folder.path());
    EXPECT_EQ(files.open("READ.ME", 3).error, pc::dos_error::invalid_access_mode);
    EXPECT_EQ(files.open(".", 0).error, pc::dos_error::file_not_found) << "a folder is no file";
    const auto read_only = static_cast<uint16_t>(files.open("READ.ME", 0).value);
    const uint8_t byte = 'w';
    EXPECT_EQ(files.write(read_only, &byte, 1).error, pc::dos_error::access_denied);
    EXPECT_EQ(files.read(99, nullptr, 0).error, pc::dos_error::invalid_handle);
    for (int i = 0; i < 14; ++i) ASSERT_EQ(files.open("READ.ME", 0).error, 0) << "handles 6 to 19";
    EXPECT_EQ(files.open("READ.ME", 0).error, pc::dos_error::too_many_open_files);
    files.close_all();
    EXPECT_EQ(files.open("READ.ME", 0).value, 5u) << "all handles free again";
}

TEST(DosFiles, AFileWithoutWritePermissionIsReadOnlyEvenForRoot) {
    ScratchFolder folder;
    folder.write("LOCKED.EXE", {'l'});
    std::filesystem::permissions(folder.path() / "LOCKED.EXE",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    DosFiles files(folder.path());
    EXPECT_EQ(files.open("LOCKED.EXE", 1).error, pc::dos_error::access_denied) << "write only";
    EXPECT_EQ(files.open("LOCKED.EXE", 2).error, pc::dos_error::access_denied) << "read and write";
    EXPECT_EQ(files.open("LOCKED.EXE", 0).error, 0) << "reading stays allowed";
}

TEST(DosFiles, OverridesAnswerForANameWhateverItsCase) {
    ScratchFolder folder;
    ScratchFolder elsewhere;
    folder.write("FONT.RAW", {'f'});
    elsewhere.write("artwork.raw", {'a'});
    DosFiles files(folder.path(), {{"font.raw", elsewhere.path() / "artwork.raw"}});
    const auto handle = static_cast<uint16_t>(files.open("Font.Raw", 0).value);
    uint8_t byte = 0;
    EXPECT_EQ(files.read(handle, &byte, 1).value, 1u);
    EXPECT_EQ(byte, 'a');
}

// Calls: 1 open, 2 read 4, 3 seek, 4 write 4, 5 close.
TEST(DosFiles, FaultsStrikeOnlyTheChosenCall) {
    struct Case {
        const char* what;
        pc::FileFaults faults;
        std::vector<uint16_t> errors;  // of each call
        uint32_t read_count;
        uint32_t write_count;
        std::string file_after;
    };
    constexpr uint16_t failure = pc::dos_error::general_failure;
    const std::vector<Case> cases = {
        {"none", {}, {0, 0, 0, 0, 0}, 4, 4, "abcd56"},
        {"the read fails", {2, {}}, {0, failure, 0, 0, 0}, 0, 4, "abcd56"},
        {"the write fails", {4, {}}, {0, 0, 0, failure, 0}, 4, 0, "123456"},
        {"the seek fails", {3, {}}, {0, 0, failure, 0, 0}, 4, 4, "1234abcd"},
        {"a short read", {{}, pc::ShortFileCall{2, 1}}, {0, 0, 0, 0, 0}, 1, 4, "abcd56"},
        {"a short write", {{}, pc::ShortFileCall{4, 3}}, {0, 0, 0, 0, 0}, 4, 3, "abc456"},
        {"a short seek does nothing", {{}, pc::ShortFileCall{3, 0}}, {0, 0, 0, 0, 0}, 4, 4, "abcd56"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        folder.write("DATA.BIN", {'1', '2', '3', '4', '5', '6'});
        DosFiles files(folder.path(), {}, c.faults);
        const FileOutcome opened = files.open("DATA.BIN", 2);
        const auto handle = static_cast<uint16_t>(opened.value);
        uint8_t bytes[4] = {};
        const FileOutcome read = files.read(handle, bytes, 4);
        const FileOutcome seek = files.seek(handle, 0, 0);
        const uint8_t replacement[4] = {'a', 'b', 'c', 'd'};
        const FileOutcome write = files.write(handle, replacement, 4);
        const FileOutcome close = files.close(handle);
        EXPECT_EQ((std::vector<uint16_t>{opened.error, read.error, seek.error, write.error, close.error}), c.errors)
            << c.what;
        EXPECT_EQ(read.error == 0 ? read.value : 0, c.read_count) << c.what;
        EXPECT_EQ(write.error == 0 ? write.value : 0, c.write_count) << c.what;
        const std::vector<uint8_t> after = folder.read("DATA.BIN");
        EXPECT_EQ(std::string(after.begin(), after.end()), c.file_after) << c.what;
        EXPECT_EQ(files.calls(), 5u) << c.what;
    }
}

}  // namespace
