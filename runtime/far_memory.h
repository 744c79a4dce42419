// Far data: the two 64 KiB blocks that do not fit the program's own segment.
//
// On the DOS target the frame buffer and the asset block each live in a
// segment of their own, reached through FS and GS; pointers into them carry
// an address space so that the compiler emits the segment override and the
// type system keeps them apart from near pointers. On the host both
// qualifiers vanish and the pointers are plain. Each platform folder defines
// the two qualifiers; the build's include path chooses the folder.
#pragma once

#include <stdint.h>

#include "platform_address_spaces.h"  // INTRO_FRAME_SPACE and INTRO_ASSET_SPACE of the machine built for
#include "target.h"

using FramePixels = uint8_t INTRO_FRAME_SPACE*;
using AssetBytes = const uint8_t INTRO_ASSET_SPACE*;

// The frame buffer as 32-bit words, for loops that fill it a word at a time.
// The words alias the bytes by design (may_alias), and the frame buffer
// starts on a 4-byte boundary on both targets.
using FrameWords = uint32_t __attribute__((may_alias, aligned(4))) INTRO_FRAME_SPACE*;
// A value at any byte offset, for pieces of the picture that start where it
// needs them (x86 allows unaligned accesses).
template <typename T>
struct __attribute__((packed, may_alias)) Unaligned {
    T value;
};
using UnalignedFrameWords = Unaligned<uint32_t> INTRO_FRAME_SPACE*;
