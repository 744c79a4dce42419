# The DOS build: real-mode MZ executables for a 386, compiled by clang from the
# portable sources, linked by GNU ld with runtime/platform/dos/program.ld and
# written by the project's own MZ image writer (tools/mzimage, added by the
# top-level CMakeLists.txt).
#
# intro_add_dos_executable(NAME <8.3 stem> SOURCES <sources...>
#                          [INCLUDE_DIRECTORIES <dirs...>])
# builds build/dos/<STEM>.EXE from the runtime (INTRO_RUNTIME_DOS_SOURCES: the portable sources, with the
# assembly twins of runtime/dos in place of their C++ twins),
# the DOS platform layer and the given sources; the linked ELF file (for
# inspection) is build/dos/elf/<STEM>.elf.
#
# The DOS objects are made by custom commands with flags of their own, so the
# host flags (sanitizers among them) never reach them.

include(${CMAKE_CURRENT_LIST_DIR}/dos_flags.cmake)  # INTRO_DOS_COMPILER and the flags
find_program(INTRO_DOS_LINKER NAMES ld.bfd ld REQUIRED DOC "GNU ld for the DOS executables")
find_program(INTRO_DOS_OBJDUMP NAMES objdump REQUIRED DOC "GNU objdump, for the instruction-set test")

set(INTRO_DOS_PLATFORM_DIR ${PROJECT_SOURCE_DIR}/runtime/platform/dos)
set(INTRO_DOS_LINKER_SCRIPT ${INTRO_DOS_PLATFORM_DIR}/program.ld)
set(INTRO_DOS_LINK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/dos_link.cmake)  # ld, and what a failed link means
set(INTRO_DOS_PLATFORM_SOURCES
  asset_storage.cpp
  dos_services.cpp
  freestanding.cpp
  keyboard_entry.S
  ports.cpp
  real_mode_call.S
  startup.S
  video_services.cpp)
list(TRANSFORM INTRO_DOS_PLATFORM_SOURCES PREPEND ${INTRO_DOS_PLATFORM_DIR}/)

set(INTRO_DOS_LINK_FLAGS -m elf_i386 -nostdlib -static --gc-sections --orphan-handling=error
  -z noexecstack --no-warn-rwx-segments --fatal-warnings)

function(intro_add_dos_executable)
  cmake_parse_arguments(DOS "" "NAME" "SOURCES;INCLUDE_DIRECTORIES" ${ARGN})
  set(object_dir ${CMAKE_CURRENT_BINARY_DIR}/dos_objects/${DOS_NAME})
  set(include_flags -I${PROJECT_SOURCE_DIR}/runtime -I${INTRO_DOS_PLATFORM_DIR})
  foreach(dir ${DOS_INCLUDE_DIRECTORIES})
    list(APPEND include_flags -I${dir})
  endforeach()

  set(objects)
  foreach(source ${INTRO_RUNTIME_DOS_SOURCES} ${INTRO_DOS_PLATFORM_SOURCES} ${DOS_SOURCES})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    string(MAKE_C_IDENTIFIER ${relative} object_name)
    set(object ${object_dir}/${object_name}.o)
    if(source MATCHES "\\.S$")
      set(flags ${INTRO_DOS_TARGET_FLAGS} -Werror ${include_flags})
    else()
      set(flags ${INTRO_DOS_CXX_FLAGS} ${include_flags})
    endif()
    add_custom_command(OUTPUT ${object}
      COMMAND ${INTRO_DOS_COMPILER} ${flags} -MD -MF ${object}.d -c ${source} -o ${object}
      DEPENDS ${source}
      DEPFILE ${object}.d
      COMMENT "DOS: compiling ${relative}"
      VERBATIM)
    list(APPEND objects ${object})
  endforeach()

  # The linker script takes the block sizes from machine_numbers.h.
  set(linker_script ${object_dir}/program.ld)
  add_custom_command(OUTPUT ${linker_script}
    COMMAND ${INTRO_DOS_COMPILER} -E -P -x assembler-with-cpp ${include_flags}
            -MD -MF ${linker_script}.d -MT ${linker_script} ${INTRO_DOS_LINKER_SCRIPT} -o ${linker_script}
    DEPENDS ${INTRO_DOS_LINKER_SCRIPT}
    DEPFILE ${linker_script}.d
    COMMENT "DOS: preprocessing the linker script of ${DOS_NAME}"
    VERBATIM)

  set(elf ${INTRO_DOS_OUTPUT_DIR}/elf/${DOS_NAME}.elf)
  set(executable ${INTRO_DOS_OUTPUT_DIR}/${DOS_NAME}.EXE)
  add_custom_command(OUTPUT ${elf}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${INTRO_DOS_OUTPUT_DIR}/elf
    COMMAND ${CMAKE_COMMAND} -DLINKER=${INTRO_DOS_LINKER} "-DFLAGS=${INTRO_DOS_LINK_FLAGS}"
            -DLINKER_SCRIPT=${linker_script} -DOUT=${elf} -DMAP=${elf}.map "-DOBJECTS=${objects}"
            -DOBJDUMP=${INTRO_DOS_OBJDUMP} -P ${INTRO_DOS_LINK_SCRIPT}
    DEPENDS ${objects} ${linker_script} ${INTRO_DOS_LINK_SCRIPT}
    COMMENT "DOS: linking ${DOS_NAME}"
    VERBATIM)
  add_custom_command(OUTPUT ${executable}
    COMMAND mzimage --elf ${elf} --out ${executable}
    DEPENDS mzimage ${elf}
    COMMENT "DOS: writing ${DOS_NAME}.EXE"
    VERBATIM)
  add_custom_target(dos_${DOS_NAME} ALL DEPENDS ${executable})
  # For the test that links a new intro's faults with a program's objects.
  set_property(GLOBAL PROPERTY INTRO_DOS_OBJECTS_${DOS_NAME} ${objects})
  set_property(GLOBAL PROPERTY INTRO_DOS_LINKER_SCRIPT_${DOS_NAME} ${linker_script})
  set_property(GLOBAL APPEND PROPERTY INTRO_DOS_EXECUTABLES ${executable})
endfunction()
