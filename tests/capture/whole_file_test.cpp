// Files whole or absent under their final names, and outputs compared with
// inputs as files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    struct stat status {};
    ASSERT_EQ(chmod((folder.path() / "out.txt").c_str(), 0604), 0);
    std::string error;
    whole_file::PendingFile file(folder.path() / "out.txt", error);
    ASSERT_TRUE(file.open()) << error;
    put(file, "new");
    std::fflush(file.stream());
    EXPECT_EQ(folder.read("out.txt"), (std::vector<uint8_t>{'o', 'l', 'd'})) << "replaced before the commit";
    EXPECT_EQ(entries(folder.path()), 1u) << "the file being written has a name";
    EXPECT_EQ(file.commit(), std::nullopt);
    EXPECT_EQ(folder.read("out.txt"), (std::vector<uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(entries(folder.path()), 1u);
    ASSERT_EQ(stat((folder.path() / "out.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0604u) << "the old file's mode";
}

TEST(PendingFile, ANewFileHasTheModeOfAFileMadeAsUsual) {
    const ScratchFolder folder;
    const mode_t mask = umask(022);
    std::string error;
    whole_file::PendingFile file(folder.path() / "new.txt", error);
    put(file, "new");
    EXPECT_EQ(file.commit(), std::nullopt);
    umask(mask);
    struct stat status {};
    ASSERT_EQ(stat((folder.path() / "new.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u) << "0666 less the umask, not the unnamed file's 0600";
}

// Before: every replaced file took the umask's mode (0600 became 0644) and
// the tool's owner.
TEST(PendingFile, AReplacedFileKeepsItsModeAndWhereItMayItsOwner) {
    const bool root = geteuid() == 0;
    struct Case {
        mode_t mode;
        uid_t owner;  // kept only by root
        gid_t group;
    };
    const Case cases[] = {
        {0600, geteuid(), getegid()},
        {0640, geteuid(), getegid()},
        {0755, geteuid(), getegid()},
        {0444, geteuid(), getegid()},  // read-only: root may still replace it, as cp may
        {0640, root ? 65534u : geteuid(), root ? 65534u : getegid()},
    };
    for (const Case& c : cases) {
        const ScratchFolder folder;
        const fs::path path = folder.path() / "kept.txt";
        folder.write("kept.txt", {'o'});
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        if (root) ASSERT_EQ(chown(path.c_str(), c.owner, c.group), 0);
        if (access(path.c_str(), W_OK) != 0) continue;  // not this user's to replace
        std::string error;
        whole_file::PendingFile file(path, error);
        ASSERT_TRUE(file.open()) << error;
        put(file, "new");
        EXPECT_EQ(file.commit(), std::nullopt);
        struct stat status {};
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.mode) << std::oct << c.mode;
        EXPECT_EQ(status.st_uid, c.owner) << std::oct << c.mode;
        EXPECT_EQ(status.st_gid, c.group) << std::oct << c.mode;
        EXPECT_EQ(folder.read("kept.txt"), (std::vector<uint8_t>{'n', 'e', 'w'}));
    }
}

// Before: a SIGKILL left the hidden temporary file, and no later run took it.
TEST(PendingFile, NothingOutlivesAKilledWriter) {
    const ScratchFolder folder;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        std::string error;
        whole_file::PendingFile file(folder.path() / "killed.txt", error);
        std::fputs("half", file.stream());
        std::fflush(file.stream());
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(entries(folder.path()), 0u) << "the killed writer's file is still there";
}

// Where the file system makes no unnamed files, the file has a temporary
// name while it is written; one that a killed writer left (no one holds its
// lock) is removed by the next file made in that folder, and one being
// written is not.
TEST(PendingFile, TheNextFileInAFolderRemovesTemporariesThatAKilledWriterLeft) {
    const ScratchFolder folder;
    const std::string abandoned = std::string(".a.png") + whole_file::temporary_mark + "Xy12ab";
    const std::string in_use = std::string(".b.png") + whole_file::temporary_mark + "Zz34cd";
    const std::string not_ours = ".c.png.pending-1";  // not the tool's pattern
    for (const std::string& name : {abandoned, in_use, not_ours}) folder.write(name, {'h'});
    const int held = open((folder.path() / in_use).c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    std::string error;
    whole_file::PendingFile file(folder.path() / "a.png", error);
    ASSERT_TRUE(file.open()) << error;
    EXPECT_FALSE(fs::exists(folder.path() / abandoned));
    EXPECT_TRUE(fs::exists(folder.path() / in_use)) << "a live writer's file was removed";
    EXPECT_TRUE(fs::exists(folder.path() / not_ours));
    close(held);
}

// As cp refuses them, before any work is done.
TEST(PendingFile, OutputsThatCouldNotBeWrittenAreNamedBeforeTheWork) {
    const ScratchFolder folder;
    folder.write("plain.txt", {'p'});
    folder.write("read-only.txt", {'r'});
    chmod((folder.path() / "read-only.txt").c_str(), 0444);
    fs::create_directory(folder.path() / "sub");
    fs::create_directory(folder.path() / "shut");
    chmod((folder.path() / "shut").c_str(), 0555);
    struct Case {
        fs::path path;
        const char* refusal;  // nullptr: writable
        bool as_root_too;     // root may write where others may not
    };
    const Case cases[] = {
        {folder.path() / "plain.txt", nullptr, true},
        {folder.path() / "new.txt", nullptr, true},
        {"/dev/null", nullptr, true},
        {"", "an output needs a file name, not ''", true},
        {folder.path() / "sub", "Is a directory", true},
        {folder.path() / "none" / "a.txt", "No such file or directory", true},
        {folder.path() / "plain.txt" / "a.txt", "Not a directory", true},
        {folder.path() / "read-only.txt", "Permission denied", false},
        {folder.path() / "shut" / "a.txt", "Permission denied", false},
    };
    const bool root = geteuid() == 0;
    for (const Case& c : cases) {
        const auto refusal = whole_file::refusal_to_write(c.path);
        if (c.refusal && (c.as_root_too || !root)) {
            ASSERT_TRUE(refusal) << c.path;
            EXPECT_NE(refusal->find(c.refusal), std::string::npos) << *refusal;
        } else if (!c.refusal) {
            EXPECT_EQ(refusal, std::nullopt) << c.path;
        }
    }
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
