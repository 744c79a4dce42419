// The DOS twin of the row loops (plasma_rows.S) takes its arguments in EAX,
// EDX and ECX.
#pragma once

#define PLASMA_ROW_CALL __attribute__((regparm(3)))
