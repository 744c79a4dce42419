// The C++ twin of the row loops (plasma_rows.cpp) is called as any function.
#pragma once

#define PLASMA_ROW_CALL
