// Real-mode addresses and the hexadecimal form in which logs and messages
// show them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace pc {

// The linear address of segment:offset, segment * 16 + offset.
constexpr uint32_t linear_address(uint16_t segment, uint16_t offset) {
    return (static_cast<uint32_t>(segment) << 4) + offset;
}

// `value` in upper-case hexadecimal with at least `digits` digits and the
// suffix h, as DOS documentation writes it: hex(0x1E, 2) is "1Eh".
inline std::string hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*Xh", digits, static_cast<unsigned>(value));
    return text;
}

// segment:offset as four hexadecimal digits each, "F000:E987", as a
// debugger shows where the processor is.
inline std::string segment_offset_text(uint16_t segment, uint16_t offset) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(segment), static_cast<unsigned>(offset));
    return text;
}

}  // namespace pc
