// Web: an assembly twin is DOS's alone; here its C++ twin
// (portable/NAME.cpp) is called as any function (see the DOS layer's
// platform_twins.h).
#pragma once

#define INTRO_TWIN_CALL
