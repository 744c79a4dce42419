// The asset viewer: shows the asset picture as it is, through its palette.
// A program of the runtime's tests, not a deliverable.
#pragma once

void assetview_init_steps();
void assetview_frame_steps();
