# The intros: programs.list holds every fact about each one (its header says
# what each column means); cmake/read_programs_list.cmake reads it.
include(${CMAKE_CURRENT_LIST_DIR}/read_programs_list.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/programs.list
  ${INTRO_PROGRAMS_READER})
intro_read_programs_list(${PROJECT_SOURCE_DIR}/programs.list)

# A folder of the tree that holds an intro (an intro_add_program without a
# DOS_NAME of its own takes its facts from the list) is built only through
# its line: without one it would be left out without a word.
file(GLOB intro_folder_lists RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/*/CMakeLists.txt)
foreach(intro_folder_list ${intro_folder_lists})
  get_filename_component(intro_folder ${intro_folder_list} DIRECTORY)
  file(READ ${PROJECT_SOURCE_DIR}/${intro_folder_list} intro_folder_text)
  if(intro_folder_text MATCHES "intro_add_program\\(" AND NOT intro_folder_text MATCHES "DOS_NAME"
     AND NOT intro_folder IN_LIST INTRO_PROGRAMS)
    message(FATAL_ERROR "${intro_folder}/ holds an intro (${intro_folder_list} calls intro_add_program), but "
      "programs.list has no line for it: add its line (the list's header says what each column means), or remove "
      "the folder")
  endif()
endforeach()

# The same facts for C++ (host tools and tests): programs_list.h in the build,
# reached through the interface library intro_programs_list. The list's
# reader admits no quote or backslash in an about text: it goes in as written.
set(intro_program_rows "")
foreach(name ${INTRO_PROGRAMS})
  string(APPEND intro_program_rows
    "    {\"${name}\", \"${INTRO_DOS_NAME_${name}}\", ${INTRO_CYCLE_${name}}, ${INTRO_CHECKED_${name}}, "
    "${INTRO_TRACED_${name}}, ${INTRO_PLAY_${name}}, ${INTRO_STILL_${name}}, ${INTRO_LOOP_${name}}, "
    "\"${INTRO_ARTWORK_${name}}\", \"${INTRO_ABOUT_${name}}\"},\n")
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
