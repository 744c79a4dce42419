# The assembly twins: a hot routine that DOS runs as 16-bit assembly and the
# host and the web run as C++. Each owner (the runtime, each program) keeps
# a twin NAME as two files of its folder:
#   dos/NAME.S          the DOS build's
#   portable/NAME.cpp   the host's and the web's
# both defining what the owner's header NAME.h declares with INTRO_TWIN_CALL
# (the platform's platform_twins.h). A test on the emulated PC holds the two
# to each other (tests/support, intro_add_twins_test).
#
# intro_twin_sources(<prefix> TWINS <names...>) sets <prefix>_PORTABLE and
# <prefix>_DOS to the full paths of the twins of the current folder; the
# runtime calls it, and intro_add_program for its TWINS.
function(intro_twin_sources prefix)
  cmake_parse_arguments(TWIN "" "" "TWINS" ${ARGN})
  if(TWIN_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "intro_twin_sources: '${TWIN_UNPARSED_ARGUMENTS}' is not a twin (TWINS names...)")
  endif()
  set(portable)
  set(dos)
  foreach(name ${TWIN_TWINS})
    foreach(file portable/${name}.cpp dos/${name}.S)
      if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${file})
        message(FATAL_ERROR "The twin ${name} needs ${CMAKE_CURRENT_SOURCE_DIR}/${file}: a twin is dos/${name}.S "
          "and portable/${name}.cpp (docs/design.md, \"The assembly twins\")")
      endif()
    endforeach()
    list(APPEND portable ${CMAKE_CURRENT_SOURCE_DIR}/portable/${name}.cpp)
    list(APPEND dos ${CMAKE_CURRENT_SOURCE_DIR}/dos/${name}.S)
  endforeach()
  set(${prefix}_PORTABLE ${portable} PARENT_SCOPE)
  set(${prefix}_DOS ${dos} PARENT_SCOPE)
endfunction()
