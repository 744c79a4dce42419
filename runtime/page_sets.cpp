#include "page_sets.h"

// Each string below is one page row of exactly 22 characters; the pages of
// a set follow one another, and the terminating zero of the literal is the
// zero byte that ends the set. Telephone numbers are dummies that cannot be
// dialled.

// Pages 2 to 6, the same in every set: the members, the boards, and one page
// for each board.
#define PAGES_MEMBERS_AND_BOARDS  \
    "valkorine members are-"      \
    "                      "      \
    "   skarn . lumivex    "      \
    "     jorvi . driftwave"      \
    "nyxhollow . brasque   "      \
    "                      "      \
    "                      "      \
    "  run valkapp if you  "      \
    "  are elite and want  "      \
    "  to join valkorine.. "      \
    "                      "      \
                                  \
    "                      "      \
    "                      "      \
    "                      "      \
    "                      "      \
    "   call our boards.   "      \
    "                      "      \
    "                      "      \
    "                      "      \
    "                      "      \
    "                      "      \
    "                      "      \
                                  \
    "                      "      \
    "  world headquarters  "      \
    "                      "      \
    "                      "      \
    "      the cold forge  "      \
    "                      "      \
    "                      "      \
    "    +1-000-000-0000   "      \
    "                      "      \
    "                      "      \
    "                      "      \
                                  \
    "                      "      \
    " belgium headquarters "      \
    "                      "      \
    "                      "      \
    "      grey lantern    "      \
    "                      "      \
    "                      "      \
    "    +32-0-000-00-00   "      \
    "                      "      \
    "                      "      \
    "                      "      \
                                  \
    "                      "      \
    " croatian headquarters"      \
    "                      "      \
    "                      "      \
    "    adriatic static   "      \
    "                      "      \
    "                      "      \
    "   +385-00-000-000    "      \
    "                      "      \
    "                      "      \
    "                      "

const char plasma_page_set[] =
    "                      "
    "  welcome to another  "
    "    intro coded by    "
    "                      "
    "  jorvi of valkorine  "
    "                      "
    "     on 6.11.1996     "
    "                      "
    "                      "
    "  enjoy the plasma    "
    "                      "
    PAGES_MEMBERS_AND_BOARDS;

const char wavylogo_page_set[] =
    "                      "
    "  welcome to another  "
    "    intro coded by    "
    "                      "
    "  jorvi of valkorine  "
    "                      "
    "    on 10.nov.1996    "
    "                      "
    "                      "
    " enjoy the wavey logo "
    "                      "
    PAGES_MEMBERS_AND_BOARDS;

#undef PAGES_MEMBERS_AND_BOARDS

static_assert(sizeof plasma_page_set == page_set_pages * page_size + 1);
static_assert(sizeof wavylogo_page_set == page_set_pages * page_size + 1);
