# Links a DOS program (GNU ld with runtime/platform/dos/program.ld) and, when
# the link fails for something a new intro's code asked for that the DOS
# build cannot give, says what it was and what to write instead, under ld's
# own lines (which name the object, the function and, with line tables, the
# line):
#   - a 64-bit division or remainder, which needs a helper of the compiler's
#     library (__divdi3, __udivdi3, __moddi3, ...), which no DOS program links;
#   - floating point (built without x87 code, so it needs __mulsf3, ...);
#   - a static constructor (the linker script's check), with the objects that
#     hold one.
#
# cmake -DLINKER=<ld> -DFLAGS=<flags;...> -DLINKER_SCRIPT=<program.ld> -DOUT=<elf> -DMAP=<map>
#       -DOBJECTS=<objects;...> -DOBJDUMP=<objdump> -P dos_link.cmake
cmake_policy(VERSION 3.20)
foreach(variable LINKER FLAGS LINKER_SCRIPT OUT MAP OBJECTS OBJDUMP)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "dos_link.cmake: ${variable} is not set")
  endif()
endforeach()

execute_process(COMMAND ${LINKER} ${FLAGS} -T ${LINKER_SCRIPT} -Map=${MAP} -o ${OUT} ${OBJECTS}
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(status EQUAL 0)
  if(NOT output STREQUAL "")
    message("${output}")
  endif()
  return()
endif()

set(advice "")
string(REGEX MATCHALL "undefined reference to `__[a-z0-9]+'" references "${output}")
set(wide_helpers)
set(float_helpers)
foreach(reference ${references})
  string(REGEX REPLACE "undefined reference to `(__[a-z0-9]+)'" "\\1" helper "${reference}")
  if(helper MATCHES "^__(u?div|u?mod|u?divmod|mul|ashl|ashr|lshr)di[34]$")
    list(APPEND wide_helpers ${helper})
  elseif(helper MATCHES "^__[a-z]*(sf|df|xf|tf)[a-z0-9]*$")
    list(APPEND float_helpers ${helper})
  endif()
endforeach()
if(wide_helpers)
  list(REMOVE_DUPLICATES wide_helpers)
  list(JOIN wide_helpers ", " wide_helpers)
  string(APPEND advice "\n${wide_helpers}: a 64-bit division, remainder, multiplication or shift in the function "
    "named above needs the compiler's helper, which a DOS program does not link: use 32-bit arithmetic there "
    "(uint32_t, int32_t), as the 16.16 fixed point of the effects does.")
endif()
if(float_helpers)
  list(REMOVE_DUPLICATES float_helpers)
  list(JOIN float_helpers ", " float_helpers)
  string(APPEND advice "\n${float_helpers}: floating point in the function named above (float or double): the DOS "
    "build has no floating point; use integers, fixed point (16.16) or a table made at build time.")
endif()
if(output MATCHES "static constructors are not supported on DOS")
  set(holders "")
  foreach(object ${OBJECTS})
    execute_process(COMMAND ${OBJDUMP} -h ${object} OUTPUT_VARIABLE sections RESULT_VARIABLE dumped)
    if(dumped EQUAL 0 AND sections MATCHES " \\.(init_array|ctors)")
      string(APPEND holders " ${object}")
    endif()
  endforeach()
  string(APPEND advice "\nStatic constructors, in:${holders}")
endif()
# ld's lines as they are (a FATAL_ERROR would wrap them), then the status.
message(NOTICE "${output}${advice}")
message(FATAL_ERROR "The DOS link of ${OUT} failed: see above.")
