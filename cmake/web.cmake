# The web build: one WebAssembly module per intro, compiled by clang for
# wasm32 from the portable sources with the web platform layer
# (runtime/platform/web), linked by wasm-ld, freestanding like the DOS build:
# no C library, no heap. The page build/web/index.html carries every module
# inline, so it plays when opened straight from disk.
#
# intro_add_web_module(NAME <program> STEPS <sources...> STORAGE <storage.cpp>
#                      [INCLUDE_DIRECTORIES <dirs...>])
# builds build/web/modules/<program>.wasm from the portable runtime, the web
# layer, the program's steps and its asset storage with the artwork embedded
# (the host build's generated asset storage, STORAGE). intro_add_program calls it.
#
# The objects are made by custom commands with flags of their own, so the
# host flags (sanitizers among them) never reach them.

# The project's own compiler (clang, as the top-level CMakeLists.txt made
# sure), as for the DOS code; the linker is lld's wasm-ld.
set(INTRO_WEB_COMPILER ${CMAKE_CXX_COMPILER} CACHE FILEPATH "clang++ for the WebAssembly modules")
find_program(INTRO_WEB_LINKER NAMES wasm-ld wasm-ld-14 REQUIRED DOC "wasm-ld (lld) for the WebAssembly modules")
find_program(INTRO_BASE64 NAMES base64 REQUIRED DOC "base64 (coreutils), to inline the modules into the page")

set(INTRO_WEB_OUTPUT_DIR ${PROJECT_BINARY_DIR}/web)
set(INTRO_WEB_PAGE ${INTRO_WEB_OUTPUT_DIR}/index.html)
set(INTRO_WEB_PLATFORM_DIR ${PROJECT_SOURCE_DIR}/runtime/platform/web)
set(INTRO_WEB_PLATFORM_SOURCES
  ${INTRO_WEB_PLATFORM_DIR}/dos_services.cpp
  ${INTRO_WEB_PLATFORM_DIR}/freestanding.cpp
  ${INTRO_WEB_PLATFORM_DIR}/key_codes.cpp
  ${INTRO_WEB_PLATFORM_DIR}/page_interface.cpp
  ${INTRO_WEB_PLATFORM_DIR}/web_pc.cpp)

# Bulk memory makes the copies and fills single instructions; no C library
# is searched, only clang's own freestanding headers. -Os: the modules come
# out smaller than with -O2 and play as fast in Chromium.
set(INTRO_WEB_CXX_FLAGS --target=wasm32 -mbulk-memory
  -Os -ffreestanding -nostdlibinc -fno-exceptions -fno-rtti -fno-threadsafe-statics
  -fvisibility=hidden -ffunction-sections -fdata-sections
  -DINTRO_TARGET_WEB -std=c++20 -Wall -Wextra -Werror ${INTRO_STRICT_WARNINGS})
# No entry point: the page calls the exports. The stack is the module's only
# memory besides its static data.
set(INTRO_WEB_LINK_FLAGS --no-entry --gc-sections --strip-all -z stack-size=65536 --fatal-warnings)

function(intro_add_web_module)
  cmake_parse_arguments(WEB "" "NAME;STORAGE" "STEPS;INCLUDE_DIRECTORIES" ${ARGN})
  if(NOT WEB_NAME IN_LIST INTRO_PROGRAMS)
    return()  # a test program: the page plays only the intros
  endif()
  set(object_dir ${CMAKE_CURRENT_BINARY_DIR}/web_objects/${WEB_NAME})
  set(include_flags -I${PROJECT_SOURCE_DIR}/runtime -I${INTRO_WEB_PLATFORM_DIR})
  foreach(dir ${WEB_INCLUDE_DIRECTORIES})
    list(APPEND include_flags -I${dir})
  endforeach()

  set(PROGRAM ${WEB_NAME})
  set(program_steps ${CMAKE_CURRENT_BINARY_DIR}/${WEB_NAME}_web_program.cpp)
  configure_file(${INTRO_WEB_PLATFORM_DIR}/program_steps.cpp.in ${program_steps} @ONLY)

  set(objects)
  foreach(source ${INTRO_RUNTIME_SOURCES} ${INTRO_WEB_PLATFORM_SOURCES} ${WEB_STEPS} ${WEB_STORAGE} ${program_steps})
    get_filename_component(object_name ${source} NAME_WE)
    set(object ${object_dir}/${object_name}.o)
    add_custom_command(OUTPUT ${object}
      COMMAND ${INTRO_WEB_COMPILER} ${INTRO_WEB_CXX_FLAGS} ${include_flags} -MD -MF ${object}.d -c ${source} -o ${object}
      DEPENDS ${source}
      DEPFILE ${object}.d
      COMMENT "Web: compiling ${object_name} of ${WEB_NAME}"
      VERBATIM)
    list(APPEND objects ${object})
  endforeach()

  set(module ${INTRO_WEB_OUTPUT_DIR}/modules/${WEB_NAME}.wasm)
  add_custom_command(OUTPUT ${module}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${INTRO_WEB_OUTPUT_DIR}/modules
    COMMAND ${INTRO_WEB_LINKER} ${INTRO_WEB_LINK_FLAGS} -o ${module} ${objects}
    DEPENDS ${objects}
    COMMENT "Web: linking ${WEB_NAME}.wasm"
    VERBATIM)
  add_custom_target(web_${WEB_NAME} ALL DEPENDS ${module})
endfunction()

# The page: the template with its style, its script and the module of every
# intro of programs.list (cmake/programs.cmake), in its order, inlined; its
# title and cards from the list's facts, which page_facts.cmake hands to the
# script that writes it (scripts/make-dist.sh writes dist/'s copy with it).
# With the DOS build, the page carries the DOS release inline for its
# download, as dist/'s page does: build/release/, which
# scripts/make-release.sh writes from the fresh executables, the same bytes
# as dist/'s. The archive's name is the release's own (scripts/lib/release.sh
# makes it from assets/pages/signature.h).
include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)  # INTRO_RELEASE_ARCHIVE_NAME, INTRO_RELEASE_DIR
set(INTRO_WEB_ARCHIVE_NAME ${INTRO_RELEASE_ARCHIVE_NAME})
set(INTRO_RELEASE_ARCHIVE)
if(INTRO_BUILD_DOS)
  find_program(INTRO_ZIP NAMES zip REQUIRED DOC "zip, for the DOS release's archive")
  set(INTRO_RELEASE_ARCHIVE ${INTRO_RELEASE_DIR}/${INTRO_WEB_ARCHIVE_NAME})
  set(release_inputs)
  foreach(program ${INTRO_PROGRAMS})
    list(APPEND release_inputs ${INTRO_DOS_OUTPUT_DIR}/${INTRO_DOS_NAME_${program}}.EXE
      ${PROJECT_SOURCE_DIR}/assets/${program}/font.raw)
  endforeach()
  foreach(file scripts/make-release.sh scripts/lib/release.sh scripts/lib/dos_readme.sh scripts/lib/programs.sh
               scripts/lib/machine.sh docs/dos-readme.txt docs/cost-table.md programs.list assets/pages/signature.h)
    list(APPEND release_inputs ${PROJECT_SOURCE_DIR}/${file})
  endforeach()
  add_custom_command(OUTPUT ${INTRO_RELEASE_ARCHIVE}
    COMMAND ${INTRO_BASH} ${PROJECT_SOURCE_DIR}/scripts/make-release.sh --build ${PROJECT_BINARY_DIR} --out ${INTRO_RELEASE_DIR}
    DEPENDS ${release_inputs}
    COMMENT "Release: writing release/${INTRO_WEB_ARCHIVE_NAME} from the DOS build"
    VERBATIM)
  add_custom_target(release ALL DEPENDS ${INTRO_RELEASE_ARCHIVE})
  foreach(program ${INTRO_PROGRAMS})
    add_dependencies(release dos_${INTRO_DOS_NAME_${program}})
  endforeach()
endif()
set(intro_web_page_dir ${INTRO_WEB_PLATFORM_DIR}/page)
set(intro_web_page_sources ${intro_web_page_dir}/index.html ${intro_web_page_dir}/page.css ${intro_web_page_dir}/pace.js
  ${intro_web_page_dir}/page.js)
set(intro_web_facts "set(INTRO_PROGRAMS ${INTRO_PROGRAMS})\n")
# The list's one reader refuses \ and " in the text, so it goes in as written.
foreach(program ${INTRO_PROGRAMS})
  string(APPEND intro_web_facts "set(INTRO_ABOUT_${program} \"${INTRO_ABOUT_${program}}\")\nset(INTRO_STILL_${program} ${INTRO_STILL_${program}})\n")
endforeach()
set(INTRO_WEB_FACTS ${INTRO_WEB_OUTPUT_DIR}/page_facts.cmake)
file(CONFIGURE OUTPUT ${INTRO_WEB_FACTS} CONTENT "${intro_web_facts}" @ONLY)
set(intro_web_modules)
set(intro_web_module_arguments)
foreach(program ${INTRO_PROGRAMS})
  list(APPEND intro_web_modules ${INTRO_WEB_OUTPUT_DIR}/modules/${program}.wasm)
  list(APPEND intro_web_module_arguments ${program}=${INTRO_WEB_OUTPUT_DIR}/modules/${program}.wasm)
endforeach()
string(REPLACE ";" "," intro_web_module_arguments "${intro_web_module_arguments}")
add_custom_command(OUTPUT ${INTRO_WEB_PAGE}
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${intro_web_page_dir} -DMODULES=${intro_web_module_arguments}
          -DBASE64=${INTRO_BASE64} -DOUT=${INTRO_WEB_PAGE} -DFACTS=${INTRO_WEB_FACTS}
          -DARCHIVE_NAME=${INTRO_WEB_ARCHIVE_NAME} -DARCHIVE=${INTRO_RELEASE_ARCHIVE}
          -DPACES=${PROJECT_BINARY_DIR}/paces/pace_tables.json
          -P ${PROJECT_SOURCE_DIR}/cmake/web_page.cmake
  DEPENDS ${intro_web_page_sources} ${intro_web_modules} ${PROJECT_SOURCE_DIR}/cmake/web_page.cmake ${INTRO_WEB_FACTS}
          ${INTRO_RELEASE_ARCHIVE} ${PROJECT_BINARY_DIR}/paces/pace_tables.json
  COMMENT "Web: writing the page, web/index.html"
  VERBATIM)
add_custom_target(web_page ALL DEPENDS ${INTRO_WEB_PAGE})
foreach(program ${INTRO_PROGRAMS})
  add_dependencies(web_page web_${program})
endforeach()
if(TARGET release)
  add_dependencies(web_page release)
endif()
