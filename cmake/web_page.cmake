# Writes the page: index.html with page.css, page.js and each WebAssembly
# module (base64) inlined, so that the one file is all a browser needs. The
# title and the cards come from programs.list: each intro's name, its line of
# what it shows and its telling frame.
#
# cmake -DPAGE_DIR=<dir of index.html, page.css, pace.js, page.js>
#       -DMODULES=<name>=<module.wasm>,... -DBASE64=<base64> -DOUT=<index.html>
#       -DFACTS=<the build's web/page_facts.cmake, programs.list's facts>
#       -DARCHIVE_NAME=<the DOS release's file name> [-DARCHIVE=<its file>]
#       [-DPACES=<the build's paces/pace_tables.json, intro: pace table>]
#       -P web_page.cmake
#
# With ARCHIVE, the page carries the DOS release inline (a data: address),
# saved as ARCHIVE_NAME; without it (a build without the DOS executables),
# the link has no address and the page shows no download.

cmake_policy(VERSION 3.20)
foreach(variable PAGE_DIR MODULES BASE64 OUT FACTS ARCHIVE_NAME)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "web_page.cmake: ${variable} is not set")
  endif()
endforeach()
include(${FACTS})  # INTRO_PROGRAMS, INTRO_ABOUT_<name>, INTRO_STILL_<name>

file(READ ${PAGE_DIR}/index.html page)
file(READ ${PAGE_DIR}/page.css style)
file(READ ${PAGE_DIR}/page.js script)
file(READ ${PAGE_DIR}/pace.js pace_script)
set(paces "{}")  # without tables the page plays every frame at the retrace
if(DEFINED PACES AND NOT PACES STREQUAL "")
  file(READ ${PACES} paces)
endif()

# JSON text of a string: the list's lines are plain text, but a quote or a
# backslash must not end the string.
function(json_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "<" "\\u003c" text "${text}")  # no "</script>" inside the script element
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

string(REPLACE "," ";" modules "${MODULES}")
set(entries)
foreach(entry ${modules})
  string(REGEX MATCH "^([^=]+)=(.+)$" matched ${entry})
  if(NOT matched)
    message(FATAL_ERROR "web_page.cmake: ${entry} is not name=module.wasm")
  endif()
  set(name ${CMAKE_MATCH_1})
  set(module ${CMAKE_MATCH_2})
  if(NOT name IN_LIST INTRO_PROGRAMS)
    message(FATAL_ERROR "web_page.cmake: ${name} is not in programs.list")
  endif()
  execute_process(COMMAND ${BASE64} -w 0 ${module} OUTPUT_VARIABLE encoded RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR encoded STREQUAL "")
    message(FATAL_ERROR "web_page.cmake: cannot read ${module}")
  endif()
  json_string(about "${INTRO_ABOUT_${name}}")
  list(APPEND entries
    "{\"name\": \"${name}\", \"about\": ${about}, \"still\": ${INTRO_STILL_${name}}, \"module\": \"${encoded}\"}")
endforeach()
list(LENGTH entries count)
list(JOIN entries ",\n" entries)

# "Three intros for the DOS PC": the count in words while there are few.
set(count_words One Two Three Four Five Six Seven Eight Nine Ten Eleven Twelve)
if(count LESS_EQUAL 12)
  math(EXPR index "${count} - 1")
  list(GET count_words ${index} count_text)
else()
  set(count_text ${count})
endif()
if(count EQUAL 1)
  set(title "${count_text} intro for the DOS PC")
else()
  set(title "${count_text} intros for the DOS PC")
endif()

if(DEFINED ARCHIVE AND NOT ARCHIVE STREQUAL "")
  execute_process(COMMAND ${BASE64} -w 0 ${ARCHIVE} OUTPUT_VARIABLE encoded RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR encoded STREQUAL "")
    message(FATAL_ERROR "web_page.cmake: cannot read ${ARCHIVE}")
  endif()
  set(archive_href "data:application/zip;base64,${encoded}")
else()
  set(archive_href "")
endif()

foreach(marker "/* page.css */" "/* page.js */" "/* pace.js */" "/* modules */" "/* paces */" "/* title */"
               "/* archive href */" "/* archive name */")
  string(FIND "${page}" "${marker}" at)
  if(at LESS 0)
    message(FATAL_ERROR "web_page.cmake: index.html lacks ${marker}")
  endif()
endforeach()
# The template's own markers go first: the style and the script are inserted
# verbatim.
string(REPLACE "/* modules */" "[\n${entries}\n]" page "${page}")
string(REPLACE "/* paces */" "${paces}" page "${page}")
string(REPLACE "/* title */" "${title}" page "${page}")
string(REPLACE "/* archive href */" "${archive_href}" page "${page}")
string(REPLACE "/* archive name */" "${ARCHIVE_NAME}" page "${page}")
string(REPLACE "/* page.css */" "${style}" page "${page}")
string(REPLACE "/* pace.js */" "${pace_script}" page "${page}")
string(REPLACE "/* page.js */" "${script}" page "${page}")
file(WRITE ${OUT} "${page}")
