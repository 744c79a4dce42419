# Compiles each portable runtime source (the list SOURCES) for 16-bit real
# mode on a 386, with the DOS build's own compiler (COMPILER) and flags
# (FLAGS, cmake/dos_flags.cmake).
foreach(required SOURCES COMPILER FLAGS RUNTIME_DIR)
  if(NOT ${required})
    message(FATAL_ERROR "no ${required} given")
  endif()
endforeach()
foreach(source ${SOURCES})
  execute_process(
    COMMAND ${COMPILER} ${FLAGS} -I${RUNTIME_DIR} -I${RUNTIME_DIR}/platform/dos -fsyntax-only ${source}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${source} does not compile for the 386")
  endif()
endforeach()
