# The intros: programs.list holds every fact about each one (its header says
# what each column means). Sets INTRO_PROGRAMS (the names, in order) and, for
# each name N, INTRO_<FIELD>_N for the fields DOS_NAME, CYCLE (0 for none),
# CHECKED, TRACED, PLAY, STILL, LOOP, ARTWORK and ABOUT.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/programs.list)
file(STRINGS ${PROJECT_SOURCE_DIR}/programs.list intro_program_lines REGEX "^[^#]")
set(INTRO_PROGRAMS)
foreach(line ${intro_program_lines})
  if(line MATCHES "^[ \t]*$")
    continue()
  endif()
  # Nine fields split off at white space; the rest of the line is "about".
  set(fields)
  set(rest "${line}")
  foreach(field RANGE 1 9)
    if(NOT rest MATCHES "^[ \t]*([^ \t]+)[ \t]+(.*)$")
      break()
    endif()
    list(APPEND fields "${CMAKE_MATCH_1}")
    set(rest "${CMAKE_MATCH_2}")
  endforeach()
  list(LENGTH fields field_count)
  string(STRIP "${rest}" about)
  if(NOT field_count EQUAL 9 OR about STREQUAL "")
    message(FATAL_ERROR "programs.list: '${line}' is not: name stem cycle checked traced play still loop artwork about"
      " (see the list's header)")
  endif()
  list(GET fields 0 name)
  list(GET fields 1 stem)
  list(GET fields 2 cycle)
  list(GET fields 3 checked)
  list(GET fields 4 traced)
  list(GET fields 5 play)
  list(GET fields 6 still)
  list(GET fields 7 loop)
  list(GET fields 8 artwork)
  set(count "^[1-9][0-9]*$")
  set(count_or_derived "^([1-9][0-9]*|-)$")
  if(NOT name MATCHES "^[a-z][a-z0-9_]*$" OR NOT cycle MATCHES "^([1-9][0-9]*|none)$"
     OR NOT checked MATCHES "${count_or_derived}" OR NOT traced MATCHES "${count_or_derived}"
     OR NOT play MATCHES "${count}" OR NOT still MATCHES "${count}" OR NOT loop MATCHES "${count}"
     OR NOT artwork MATCHES "^[a-z][a-z0-9_]*$")
    message(FATAL_ERROR "programs.list: '${line}': a field is not of its form (see the list's header)")
  endif()
  set(INTRO_PLAY_${name} ${play})
  set(INTRO_STILL_${name} ${still})
  set(INTRO_LOOP_${name} ${loop})
  set(INTRO_ARTWORK_${name} ${artwork})
  set(INTRO_ABOUT_${name} "${about}")
  string(LENGTH "${stem}" stem_length)
  if(NOT stem MATCHES "^[A-Z0-9_]+$" OR stem_length GREATER 8)
    message(FATAL_ERROR "programs.list: ${name}'s DOS stem '${stem}' must be 1 to 8 characters of A-Z, 0-9 and _"
      " (DOS names a file by at most 8 characters before .EXE)")
  endif()
  if(name IN_LIST INTRO_PROGRAMS)
    message(FATAL_ERROR "programs.list: ${name} is listed twice")
  endif()
  if(cycle STREQUAL "none")
    if(checked STREQUAL "-" OR traced STREQUAL "-")
      message(FATAL_ERROR "programs.list: ${name} has no cycle, so its checked and traced frames must be numbers")
    endif()
    set(cycle 0)
  else()
    if(checked STREQUAL "-")
      math(EXPR checked "${cycle} + 1")
    endif()
    if(traced STREQUAL "-")
      set(traced ${cycle})
    endif()
  endif()
  list(APPEND INTRO_PROGRAMS ${name})
  set(INTRO_DOS_NAME_${name} ${stem})
  set(INTRO_CYCLE_${name} ${cycle})
  set(INTRO_CHECKED_${name} ${checked})
  set(INTRO_TRACED_${name} ${traced})
endforeach()
if(NOT INTRO_PROGRAMS)
  message(FATAL_ERROR "programs.list names no program")
endif()
foreach(name ${INTRO_PROGRAMS})
  foreach(other ${INTRO_PROGRAMS})
    if(NOT name STREQUAL other AND INTRO_DOS_NAME_${name} STREQUAL INTRO_DOS_NAME_${other})
      message(FATAL_ERROR "programs.list: ${name} and ${other} have the same DOS stem ${INTRO_DOS_NAME_${name}}")
    endif()
  endforeach()
endforeach()

# The same facts for C++ (host tools and tests): programs_list.h in the build,
# reached through the interface library intro_programs_list.
set(intro_program_rows "")
foreach(name ${INTRO_PROGRAMS})
  string(REPLACE "\\" "\\\\" about "${INTRO_ABOUT_${name}}")
  string(REPLACE "\"" "\\\"" about "${about}")
  string(APPEND intro_program_rows
    "    {\"${name}\", \"${INTRO_DOS_NAME_${name}}\", ${INTRO_CYCLE_${name}}, ${INTRO_CHECKED_${name}}, "
    "${INTRO_TRACED_${name}}, ${INTRO_PLAY_${name}}, ${INTRO_STILL_${name}}, ${INTRO_LOOP_${name}}, "
    "\"${INTRO_ARTWORK_${name}}\", \"${about}\"},\n")
endforeach()
set(INTRO_PROGRAMS_LIST_DIR ${PROJECT_BINARY_DIR}/generated/programs_list)
configure_file(${CMAKE_CURRENT_LIST_DIR}/programs_list.h.in ${INTRO_PROGRAMS_LIST_DIR}/programs_list.h @ONLY)
add_library(intro_programs_list INTERFACE)
target_include_directories(intro_programs_list INTERFACE ${INTRO_PROGRAMS_LIST_DIR})

# The programs that the host tools and tests run by name, beside it:
# program_registry.h and .cpp in the same folder, the library
# intro_program_registry with every listed intro's steps and the asset
# viewer's.
set(intro_registered_programs ${INTRO_PROGRAMS} assetview)
set(PROGRAM_INCLUDES)
set(PROGRAM_ENTRIES)
foreach(program ${intro_registered_programs})
  string(APPEND PROGRAM_INCLUDES "#include \"${program}_steps.h\"\n")
  string(APPEND PROGRAM_ENTRIES "    {\"${program}\", ${program}_init_steps, ${program}_frame_steps},\n")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/program_registry.h ${INTRO_PROGRAMS_LIST_DIR}/program_registry.h COPYONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/program_registry.cpp.in ${INTRO_PROGRAMS_LIST_DIR}/program_registry.cpp @ONLY)
list(TRANSFORM intro_registered_programs APPEND _steps OUTPUT_VARIABLE intro_registered_steps)
add_library(intro_program_registry STATIC ${INTRO_PROGRAMS_LIST_DIR}/program_registry.cpp)
target_include_directories(intro_program_registry PUBLIC ${INTRO_PROGRAMS_LIST_DIR})
target_link_libraries(intro_program_registry PUBLIC intro_runtime ${intro_registered_steps})

# intro_add_program(NAME <name> [DOS_NAME <8.3 stem>] STEPS <sources...>
#                   ENTRY <source> [ASSET <font.raw>]
#                   [INCLUDE_DIRECTORIES <dirs...>] [TWINS <names...>])
#
# STEPS are the program's portable sources (its effects, its texts and its
# init and per-frame steps); ENTRY defines intro_entry(). DOS_NAME may be
# left out for an intro of programs.list. INCLUDE_DIRECTORIES are more
# folders for the steps' headers. TWINS are the program's assembly twins
# (cmake/twins.cmake): dos/NAME.S goes into the DOS executable,
# portable/NAME.cpp into the host's and the web's. Makes:
#   <name>_steps       host library of the steps (the capture tool links it)
#   <name>             with ASSET: the program for playing, in build/host, its
#                      artwork embedded at build time by the runtime's own
#                      embedding
#   build/dos/<DOS_NAME>.EXE, when the DOS build is on
#   build/web/modules/<name>.wasm, for an intro with its artwork, when the
#                      web build is on
function(intro_add_program)
  cmake_parse_arguments(PROGRAM "" "NAME;DOS_NAME;ENTRY;ASSET" "STEPS;INCLUDE_DIRECTORIES;TWINS" ${ARGN})
  if(NOT PROGRAM_DOS_NAME)
    set(PROGRAM_DOS_NAME ${INTRO_DOS_NAME_${PROGRAM_NAME}})
  endif()
  if(NOT PROGRAM_DOS_NAME)
    message(FATAL_ERROR "${PROGRAM_NAME}: no DOS_NAME, and programs.list does not name it")
  endif()
  # The DOS and web builds compile from anywhere: full paths.
  list(TRANSFORM PROGRAM_STEPS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
  intro_twin_sources(PROGRAM_TWIN TWINS ${PROGRAM_TWINS})
  add_library(${PROGRAM_NAME}_steps STATIC ${PROGRAM_STEPS} ${PROGRAM_TWIN_PORTABLE})
  target_link_libraries(${PROGRAM_NAME}_steps PUBLIC intro_runtime)
  target_include_directories(${PROGRAM_NAME}_steps PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_include_directories(${PROGRAM_NAME}_steps PRIVATE ${PROGRAM_INCLUDE_DIRECTORIES})
  target_compile_options(${PROGRAM_NAME}_steps PRIVATE ${INTRO_STRICT_WARNINGS})

  if(PROGRAM_ASSET)
    set(storage ${CMAKE_CURRENT_BINARY_DIR}/${PROGRAM_NAME}_embedded_storage.cpp)
    add_custom_command(OUTPUT ${storage}
      COMMAND embed_storage --asset ${PROGRAM_ASSET} --out ${storage}
      DEPENDS embed_storage ${PROGRAM_ASSET}
      COMMENT "Embedding the artwork of ${PROGRAM_NAME}")
    add_executable(${PROGRAM_NAME} ${PROGRAM_ENTRY} ${storage})
    target_link_libraries(${PROGRAM_NAME} PRIVATE ${PROGRAM_NAME}_steps intro_host_main)
  endif()

  if(COMMAND intro_add_dos_executable)
    intro_add_dos_executable(NAME ${PROGRAM_DOS_NAME}
      SOURCES ${PROGRAM_STEPS} ${PROGRAM_TWIN_DOS} ${CMAKE_CURRENT_SOURCE_DIR}/${PROGRAM_ENTRY}
      INCLUDE_DIRECTORIES ${CMAKE_CURRENT_SOURCE_DIR} ${PROGRAM_INCLUDE_DIRECTORIES})
  endif()

  if(COMMAND intro_add_web_module AND PROGRAM_ASSET)
    intro_add_web_module(NAME ${PROGRAM_NAME} STEPS ${PROGRAM_STEPS} ${PROGRAM_TWIN_PORTABLE} STORAGE ${storage}
      INCLUDE_DIRECTORIES ${CMAKE_CURRENT_SOURCE_DIR} ${PROGRAM_INCLUDE_DIRECTORIES})
  endif()
endfunction()
