// The page sets of the programs that show text pages: six pages each, the
// last followed by the zero byte that ends the set.
#pragma once

#include "text_pager.h"

constexpr uint16_t page_set_pages = 6;

extern const char plasma_page_set[];
extern const char wavylogo_page_set[];
