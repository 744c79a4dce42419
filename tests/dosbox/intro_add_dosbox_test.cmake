# intro_add_dosbox_test(NAME name SOURCES ... LIBRARIES ... DOS_TARGETS ...):
# a GoogleTest of real DOS programs in DOSBox (label "dosbox"), linked with
# the DOSBox harness and built after the DOS targets it runs. Nothing when
# the DOS build is off.
function(intro_add_dosbox_test)
  if(NOT COMMAND intro_add_dos_executable)
    return()
  endif()
  cmake_parse_arguments(TEST "" "NAME" "SOURCES;LIBRARIES;DOS_TARGETS" ${ARGN})
  intro_add_gtest(NAME ${TEST_NAME}
    SOURCES ${TEST_SOURCES}
    LIBRARIES dosbox_harness ${TEST_LIBRARIES}
    LABELS dosbox)
  add_dependencies(${TEST_NAME} ${TEST_DOS_TARGETS})
  set_tests_properties(${TEST_NAME} PROPERTIES TIMEOUT 300)
endfunction()
