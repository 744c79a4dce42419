# intro_add_program(NAME <name> DOS_NAME <8.3 stem> STEPS <sources...>
#                   ENTRY <source> [ASSET <font.raw>])
#
# STEPS are the program's portable sources (its effects and its init and
# per-frame steps); ENTRY defines intro_entry(). Makes:
#   <name>_steps       host library of the steps (the capture tool links it)
#   <name>             host deliverable in build/host, its artwork embedded
#                      at build time by the runtime's own embedding
#   build/dos/<DOS_NAME>.EXE, when the DOS build is on
function(intro_add_program)
  cmake_parse_arguments(PROGRAM "" "NAME;DOS_NAME;ENTRY;ASSET" "STEPS" ${ARGN})
  add_library(${PROGRAM_NAME}_steps STATIC ${PROGRAM_STEPS})
  target_link_libraries(${PROGRAM_NAME}_steps PUBLIC intro_runtime)
  target_include_directories(${PROGRAM_NAME}_steps PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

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
    list(TRANSFORM PROGRAM_STEPS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
    intro_add_dos_executable(NAME ${PROGRAM_DOS_NAME}
      SOURCES ${PROGRAM_STEPS} ${CMAKE_CURRENT_SOURCE_DIR}/${PROGRAM_ENTRY}
      INCLUDE_DIRECTORIES ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
endfunction()
