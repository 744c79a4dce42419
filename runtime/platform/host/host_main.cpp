// The entry of a host deliverable. It takes no command line and reads no
// environment of its own: it plays the program on the virtual PC.
#include <cstdio>

#include "intro.h"
#include "virtual_pc.h"

int main() {
    std::fputs("This build has no window yet; render the intro with build/host/capture.\n", stderr);
    return 1;
}
