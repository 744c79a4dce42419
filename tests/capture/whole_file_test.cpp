// Files whole or absent under their final names, and outputs compared with
// inputs as files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "pending_file.h"
#include "same_file.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

size_t entries(const fs::path& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

void put(const whole_file::PendingFile& file, const std::string& text) {
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file.stream()), text.size());
}

TEST(PendingFile, TakesItsNameOnlyWhenCommittedAndReplacesTheOldFileWhole) {
    const ScratchFolder folder;
    folder.write("out.txt", {'o', 'l', 'd'});
    std::string error;
    whole_file::PendingFile file(folder.path() / "out.txt", error);
    ASSERT_TRUE(file.open()) << error;
    put(file, "new");
    std::fflush(file.stream());
    EXPECT_EQ(folder.read("out.txt"), (std::vector<uint8_t>{'o', 'l', 'd'})) << "replaced before the commit";
    EXPECT_EQ(entries(folder.path()), 2u) << "the temporary file lies beside it";
    EXPECT_EQ(file.commit(), std::nullopt);
    EXPECT_EQ(folder.read("out.txt"), (std::vector<uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(entries(folder.path()), 1u);
    struct stat status {};
    ASSERT_EQ(stat((folder.path() / "out.txt").c_str(), &status), 0);
    EXPECT_NE(status.st_mode & S_IRGRP, 0u) << "the mode of a file made as usual, not the temporary's 0600";
}

TEST(PendingFile, AFileGivenUpLeavesNothingAndTheOldFileAsItWas) {
    const ScratchFolder folder;
    folder.write("kept.txt", {'k'});
    std::string error;
    {
        whole_file::PendingFile dropped(folder.path() / "kept.txt", error);
        put(dropped, "half");
        whole_file::PendingFile discarded(folder.path() / "gone.txt", error);
        put(discarded, "half");
        discarded.discard();
    }
    EXPECT_EQ(folder.read("kept.txt"), std::vector<uint8_t>{'k'});
    EXPECT_EQ(entries(folder.path()), 1u);
    whole_file::PendingFile nowhere(folder.path() / "no" / "folder.txt", error);
    EXPECT_FALSE(nowhere.open());
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

TEST(PendingFile, ADeviceIsWrittenInPlaceAndAFailedWriteShowsAtTheCommit) {
    std::string error;
    whole_file::PendingFile null_device("/dev/null", error);
    ASSERT_TRUE(null_device.open()) << error;
    put(null_device, "bytes");
    EXPECT_EQ(null_device.commit(), std::nullopt);
    EXPECT_TRUE(fs::is_character_file("/dev/null")) << "the device was replaced";
    whole_file::PendingFile full("/dev/full", error);
    ASSERT_TRUE(full.open()) << error;
    put(full, "bytes");
    const auto failed = full.commit();
    ASSERT_TRUE(failed);
    EXPECT_NE(failed->find("/dev/full"), std::string::npos) << *failed;
}

TEST(SameFile, ComparesFilesNotNames) {
    const ScratchFolder folder;
    folder.write("a.raw", {1});
    folder.write("b.raw", {1});
    const fs::path a = folder.path() / "a.raw";
    fs::create_hard_link(a, folder.path() / "hard.raw");
    fs::create_symlink(a, folder.path() / "soft.raw");
    fs::create_directory(folder.path() / "sub");
    EXPECT_TRUE(whole_file::same_file(a, folder.path() / "hard.raw"));
    EXPECT_TRUE(whole_file::same_file(a, folder.path() / "soft.raw"));
    EXPECT_TRUE(whole_file::same_file(a, folder.path() / "sub" / ".." / "a.raw"));
    EXPECT_FALSE(whole_file::same_file(a, folder.path() / "b.raw")) << "equal bytes, another file";
    EXPECT_FALSE(whole_file::same_file(a, folder.path() / "none.raw"));
    EXPECT_EQ(whole_file::output_that_is_an_input({folder.path() / "b.raw", folder.path() / "hard.raw"}, {a}),
              folder.path() / "hard.raw");
}

}  // namespace
