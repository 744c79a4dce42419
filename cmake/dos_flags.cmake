# How the 16-bit DOS code is compiled: the compiler and its flags, for the
# DOS executables (cmake/dos.cmake) and for the test that every portable
# runtime source compiles for the 386, which runs in builds without the DOS
# executables too. The top-level CMakeLists.txt has made sure the project's
# compiler is clang.
include_guard(GLOBAL)

set(INTRO_DOS_COMPILER ${CMAKE_CXX_COMPILER} CACHE FILEPATH "clang++ for the 16-bit DOS code")

set(INTRO_DOS_TARGET_FLAGS -m16 -march=i386)
set(INTRO_DOS_CXX_FLAGS ${INTRO_DOS_TARGET_FLAGS}
  -Os -ffreestanding -nostdlibinc -fno-exceptions -fno-rtti -fno-pic -fno-asynchronous-unwind-tables
  -fno-threadsafe-statics -ffunction-sections -fdata-sections
  -mno-x87  # no floating point: a float fails the DOS link (cmake/dos_link.cmake says why) instead of running
  -DINTRO_TARGET_DOS -std=c++20 -Wall -Wextra -Werror ${INTRO_STRICT_WARNINGS})
