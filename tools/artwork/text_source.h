// Reading the artwork's text sources: lines with their numbers, comments
// (from ';' to the end of the line) and blank lines left out, and errors
// that name the file and line.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace artwork {

struct SourceLine {
    int number;
    std::string text;  // comment and trailing blanks removed; never empty
};

class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TextSource {
public:
    explicit TextSource(const std::filesystem::path& path);

    const std::vector<SourceLine>& lines() const { return lines_; }

    [[noreturn]] void fail(const SourceLine& line, const std::string& message) const;
    [[noreturn]] void fail(const std::string& message) const;

    std::vector<std::string> words(const SourceLine& line) const;
    int integer(const SourceLine& line, const std::string& word) const;
    double number(const SourceLine& line, const std::string& word) const;

private:
    std::filesystem::path path_;
    std::vector<SourceLine> lines_;
};

}  // namespace artwork
