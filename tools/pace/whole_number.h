// A whole number in decimal that is the whole of a word or cell, as the pace
// tables and the frames' data hold them.
#pragma once

#include <charconv>
#include <string_view>

namespace pace {

template <typename Number>
bool parse_whole_number(std::string_view text, Number& value) {
    const auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && last == text.data() + text.size() && !text.empty();
}

}  // namespace pace
