# Reads a programs.list through its one reader, scripts/lib/programs.sh, so
# that the build and the scripts take the same programs or refuse the same
# list (the reader says the line and what to write instead). Sets
# INTRO_PROGRAMS (the names, in order) and, for each name N, INTRO_<FIELD>_N
# for the fields DOS_NAME, CYCLE (0 for none), CHECKED, TRACED, PLAY, STILL,
# LOOP, ARTWORK and ABOUT.
#
#   intro_read_programs_list(<programs.list>)
#
# Also a script, for the tests: cmake -DLIST=<file> -P read_programs_list.cmake
# prints each program's fields as the build reads them, one a line.
set(INTRO_PROGRAMS_READER ${CMAKE_CURRENT_LIST_DIR}/../scripts/lib/programs.sh)

function(intro_read_programs_list list_file)
  find_program(INTRO_BASH bash REQUIRED)
  execute_process(COMMAND ${INTRO_BASH} ${INTRO_PROGRAMS_READER} --check ${list_file}
    OUTPUT_VARIABLE rows ERROR_VARIABLE error RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${error}")
  endif()
  # The reader's rows hold no ";", "\", "$" or "@": plain list items.
  string(REPLACE "\n" ";" rows "${rows}")
  set(names)
  foreach(row IN LISTS rows)
    if(row STREQUAL "")
      continue()
    endif()
    string(REPLACE "\t" ";" fields "${row}")
    list(GET fields 0 name)
    list(APPEND names ${name})
    set(index 1)
    foreach(field DOS_NAME CYCLE CHECKED TRACED PLAY STILL LOOP ARTWORK ABOUT)
      list(GET fields ${index} value)
      set(INTRO_${field}_${name} "${value}" PARENT_SCOPE)
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
  set(INTRO_PROGRAMS ${names} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  intro_read_programs_list(${LIST})
  foreach(name ${INTRO_PROGRAMS})
    foreach(field DOS_NAME CYCLE CHECKED TRACED PLAY STILL LOOP ARTWORK ABOUT)
      message(STATUS "${name} ${field} ${INTRO_${field}_${name}}")
    endforeach()
  endforeach()
endif()
