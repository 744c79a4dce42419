// Which machine the code is compiled for. The build defines exactly one of
// INTRO_TARGET_DOS, INTRO_TARGET_HOST and INTRO_TARGET_WEB and chooses that
// machine's platform files (runtime/platform/dos, host or web); nothing in
// the runtime or the programs asks which. This block only refuses a
// configuration that cannot be right, before it compiles into something
// wrong.
#pragma once

#if defined(INTRO_TARGET_DOS) + defined(INTRO_TARGET_HOST) + defined(INTRO_TARGET_WEB) != 1
#error "exactly one of INTRO_TARGET_DOS, INTRO_TARGET_HOST and INTRO_TARGET_WEB must be defined"
#endif

// clang's -m16 compiles 16-bit code for a 32-bit x86, which it announces as
// __i386__: such code is the DOS build's, and the DOS build is nothing else.
#if defined(INTRO_TARGET_DOS) && !(defined(__i386__) && !defined(__x86_64__))
#error "the DOS target is compiled with -m16 -march=i386 (cmake/dos_flags.cmake)"
#endif
#if defined(__i386__) && !defined(INTRO_TARGET_DOS)
#error "-m16 (or any 32-bit x86 code) is for the DOS target only"
#endif
// The web target is WebAssembly, or the host where its tests run; WebAssembly
// is the web target's alone.
#if defined(__wasm__) && !defined(INTRO_TARGET_WEB)
#error "WebAssembly (--target=wasm32) is for the web target only"
#endif
