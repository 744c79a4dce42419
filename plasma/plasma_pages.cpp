#include "plasma_pages.h"

#include "members_and_boards.h"
#include "signature.h"
#include "text_pager.h"

// Each string is one page row of exactly 22 characters; the terminating zero
// of the literal is the zero byte that ends the set.
// One page row a line, as laid out here.
// clang-format off
const char plasma_page_set[] =
    "                      "
    "  welcome to another  "
    "    intro coded by    "
    "                      "
    "  jorvi of " INTRO_GROUP "  "
    "                      "
    "     on 6.11." INTRO_YEAR "     "
    "                      "
    "                      "
    "  enjoy the plasma    "
    "                      "
    PAGES_MEMBERS_AND_BOARDS;
// clang-format on

#undef PAGES_MEMBERS_AND_BOARDS

static_assert(sizeof plasma_page_set == 6 * page_size + 1);
