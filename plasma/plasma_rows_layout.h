// What dos/plasma_rows.S reads, written once for both twins: the layout of a
// Layer2Row, the value tables' entry mask and the layer-2 step of a column.
// plasma_rows.h and plasma_columns.h check the C++ against these at compile
// time.
#pragma once

#define LAYER2_ROW_START 0
#define LAYER2_ROW_FROM 2
#define LAYER2_ROW_SIZE 4

#define PLASMA_ENTRY_MASK 2047       // a value table holds 2048 entries a turn
#define PLASMA_LAYER2_ROW_ENTRIES 8  // layer 2 steps 2 * 8 entries a column
