// The page's PC is the machine model (runtime/platform/pc): one static
// instance, shared by the video BIOS and ports (web_pc.cpp) and DOS's vector
// calls (dos_services.cpp).
#pragma once

#include "platform/pc/machine_model.h"

extern pc::MachineModel web_machine;
