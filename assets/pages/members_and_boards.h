// Pages 2 to 6 of the page sets of plasma and wavylogo, the same in both:
// the members, the boards, and one page for each board. Each string is one
// page row of exactly 22 characters; telephone numbers are dummies that
// cannot be dialled. Included by plasma/plasma_pages.cpp and
// wavylogo/wavylogo_pages.cpp, which end their sets with it.
#pragma once

#include "signature.h"

// One page row a line, as laid out here.
// clang-format off
#define PAGES_MEMBERS_AND_BOARDS  \
    INTRO_GROUP " members are-"   \
    "                      "      \
    "   skarn . lumivex    "      \
    "     jorvi . driftwave"      \
    "nyxhollow . brasque   "      \
    "                      "      \
    "                      "      \
    "  run valkapp if you  "      \
    "  are elite and want  "      \
    "  to join " INTRO_GROUP ".. "\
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
// clang-format on
