// The VGA's input status register (port 3DAh) on a machine whose retrace
// waits end at once: each read flips the vertical retrace bit, so a wait for
// the retrace ends at its first or second read and never finds the same
// retrace twice.
#pragma once

#include <stdint.h>

#include "machine_numbers.h"

namespace pc {

enum class FirstStatusRead {
    in_retrace,  // a wait finds the retrace that the machine's clock has just begun
    no_retrace,  // a wait ends at its second read, the retrace that follows
};

class RetraceSource {
public:
    constexpr explicit RetraceSource(FirstStatusRead first) { boot(first); }
    constexpr void boot(FirstStatusRead first) { in_retrace_ = first == FirstStatusRead::no_retrace; }
    uint8_t read_status() {
        in_retrace_ = !in_retrace_;
        return in_retrace_ ? vertical_retrace_bit : 0;
    }

private:
    bool in_retrace_ = false;
};

}  // namespace pc
