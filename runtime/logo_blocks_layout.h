// LogoBlock as dos/logo_blocks.S reads it, written once for both twins:
// logo_blocks.h checks the C++ record against these at compile time.
#pragma once

#define LOGO_BLOCK_SOURCE 0
#define LOGO_BLOCK_DESTINATION 2
#define LOGO_BLOCK_WIDTH 4
#define LOGO_BLOCK_SIZE 6
