// PageCell as dos/text_stamps.S reads it, written once for both twins:
// text_stamps.h checks the C++ record against these at compile time.
#pragma once

#define PAGE_CELL_ORIGIN 0
#define PAGE_CELL_GLYPH 2
#define PAGE_CELL_SIZE 4
