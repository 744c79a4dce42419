// A folder of its own for one test (or one suite), removed with everything
// in it when the object ends, and the files tests put there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class ScratchFolder {
public:
    // Made under the system's temporary folder as <prefix>-XXXXXX.
    explicit ScratchFolder(const std::string& prefix = "intro-test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes, or replaces, the file `name` in the folder.
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    // The bytes of the file `name` in the folder; empty when there is none.
    std::vector<uint8_t> read(const std::string& name) const;

private:
    std::filesystem::path path_;
};
