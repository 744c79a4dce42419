# The DOS release's name, for the build's page and the release's tests: the
# archive's 8.3 name, which scripts/lib/release.sh makes from the group and
# the year that the intros show (assets/pages/signature.h). Asked of the
# script, so that the name is made in one place; a change to either file
# configures the build again. Sets INTRO_RELEASE_ARCHIVE_NAME.
include_guard(GLOBAL)
find_program(INTRO_BASH NAMES bash REQUIRED DOC "bash, for the release's scripts")
execute_process(
  COMMAND ${INTRO_BASH} -c "source scripts/lib/programs.sh && source scripts/lib/release.sh && printf %s \"$release_archive\""
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE INTRO_RELEASE_ARCHIVE_NAME RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT INTRO_RELEASE_ARCHIVE_NAME MATCHES "^[A-Z0-9_]+\\.ZIP$")
  message(FATAL_ERROR "scripts/lib/release.sh gives no archive name (${INTRO_RELEASE_ARCHIVE_NAME})")
endif()
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/assets/pages/signature.h ${PROJECT_SOURCE_DIR}/scripts/lib/release.sh)
# Where the build writes the release from its DOS executables
# (scripts/make-release.sh), with the web build.
set(INTRO_RELEASE_DIR ${PROJECT_BINARY_DIR}/release)
