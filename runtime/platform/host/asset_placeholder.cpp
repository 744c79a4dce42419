// The asset storage of a freshly built program: the marker and the placeholder
// both begin with WILD; the rest of the placeholder is zero.
#include <stdint.h>

#include "asset.h"
#include "platform_segments.h"

uint32_t asset_marker = 0x444C4957;  // W I L D in memory order
uint8_t asset_block[asset_block_size] = {'W', 'I', 'L', 'D'};
