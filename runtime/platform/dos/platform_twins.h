// DOS: how the compiled code calls an assembly twin (dos/NAME.S of the
// runtime or of a program; docs/design.md, "The assembly twins"). Every
// twin's declaration carries INTRO_TWIN_CALL; on the other targets it is
// empty, and the C++ twin is called as any function.
//
//   arguments    the first three in EAX, EDX, ECX (regparm(3)), the rest in
//                32-bit stack slots above the 32-bit return address (calll);
//                a value takes the low bits of its register or slot
//   result       AL, AX or EAX; the twin returns with retl
//   near data    offsets in SS (= DS, the program's segment); the frame is
//                FS:0, the asset block GS:0
//   kept         EBX, ESI, EDI, EBP and the segment registers, whole; DF is
//                clear on entry and must be clear on return
//   free         EAX, ECX, EDX and the other flags
//
// The assembly names these in runtime/platform/dos/assembly_prelude.inc.
#pragma once

#define INTRO_TWIN_CALL __attribute__((regparm(3)))
