#include "lzw.h"

#include <algorithm>

namespace gif {
namespace {

constexpr uint32_t clear_code = 1u << minimum_code_size;
constexpr uint32_t end_code = clear_code + 1;
constexpr uint32_t largest_code = 4095;  // 12 bits
constexpr int largest_code_size = 12;

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void write(uint32_t code, int size) {
        pending_ |= code << pending_bits_;
        pending_bits_ += size;
        while (pending_bits_ >= 8) {
            out_.push_back(static_cast<uint8_t>(pending_));
            pending_ >>= 8;
            pending_bits_ -= 8;
        }
    }
    void flush() {
        if (pending_bits_ > 0) out_.push_back(static_cast<uint8_t>(pending_));
        pending_ = 0;
        pending_bits_ = 0;
    }

private:
    std::vector<uint8_t>& out_;
    uint32_t pending_ = 0;
    int pending_bits_ = 0;
};

// The code table: the code of each known string, found by the code of the
// string one pixel shorter and that last pixel.
class CodeTable {
public:
    CodeTable() : keys_(slots, 0), codes_(slots, 0) {}
    void clear() { std::fill(keys_.begin(), keys_.end(), 0u); }
    // The code of `prefix` followed by `pixel`, or -1 when the table lacks it.
    int find(uint32_t prefix, uint8_t pixel) const {
        const uint32_t key = key_of(prefix, pixel);
        for (uint32_t slot = hash(key);; slot = (slot + 1) & (slots - 1)) {
            if (keys_[slot] == key) return codes_[slot];
            if (keys_[slot] == 0) return -1;
        }
    }
    void add(uint32_t prefix, uint8_t pixel, uint32_t code) {
        const uint32_t key = key_of(prefix, pixel);
        uint32_t slot = hash(key);
        while (keys_[slot] != 0) slot = (slot + 1) & (slots - 1);
        keys_[slot] = key;
        codes_[slot] = static_cast<uint16_t>(code);
    }

private:
    static constexpr uint32_t slots = 8192;  // twice the codes, so probes stay short
    static uint32_t key_of(uint32_t prefix, uint8_t pixel) { return (prefix << 8 | pixel) + 1; }  // 0 marks a free slot
    static uint32_t hash(uint32_t key) { return (key * 2654435761u) >> 19; }
    std::vector<uint32_t> keys_;
    std::vector<uint16_t> codes_;
};

}  // namespace

std::vector<uint8_t> lzw_compress(const uint8_t* pixels, size_t count) {
    std::vector<uint8_t> out;
    BitWriter bits(out);
    CodeTable table;
    int code_size = minimum_code_size + 1;
    uint32_t last_code = end_code;  // the last code given to a string
    bits.write(clear_code, code_size);
    if (count == 0) {
        bits.write(end_code, code_size);
        bits.flush();
        return out;
    }
    uint32_t string_code = pixels[0];  // the code of the string being extended
    for (size_t i = 1; i < count; ++i) {
        const uint8_t pixel = pixels[i];
        if (const int longer = table.find(string_code, pixel); longer >= 0) {
            string_code = static_cast<uint32_t>(longer);
            continue;
        }
        bits.write(string_code, code_size);
        table.add(string_code, pixel, ++last_code);
        // A decoder learns each new code one code later, so it widens its
        // codes as the code after 2^size - 1 is given; here that is when the
        // code 2^size itself is given.
        if (last_code >= (1u << code_size) && code_size < largest_code_size) ++code_size;
        if (last_code == largest_code) {
            bits.write(clear_code, code_size);
            table.clear();
            code_size = minimum_code_size + 1;
            last_code = end_code;
        }
        string_code = pixel;
    }
    bits.write(string_code, code_size);
    // The decoder adds one more code on reading that last one, and may widen
    // its codes for the end code that follows.
    const bool decoder_adds_a_code = last_code > end_code;
    if (decoder_adds_a_code && last_code + 1 == (1u << code_size) && code_size < largest_code_size) ++code_size;
    bits.write(end_code, code_size);
    bits.flush();
    return out;
}

}  // namespace gif
