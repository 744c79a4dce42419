# Writes the pace tables of the listed intros into a C++ source (for the
# capture tool) and a JSON object of intro: text (for the page); an intro
# without a table gets an empty text. Each output is rewritten only when it
# would change, so that nothing depending on it is rebuilt for nothing.
#
# cmake -DPROGRAMS=a,b,c -DTABLE_DIR=<paces/> -DCPP_OUT=<file.cpp> -DJSON_OUT=<file.json>
#       -P embed_pace_tables.cmake

cmake_policy(VERSION 3.20)
foreach(variable PROGRAMS TABLE_DIR CPP_OUT JSON_OUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "embed_pace_tables.cmake: ${variable} is not set")
  endif()
endforeach()

string(REPLACE "," ";" programs "${PROGRAMS}")
set(cpp_entries)
set(json_entries "")
foreach(program ${programs})
  set(text "")
  if(EXISTS ${TABLE_DIR}/${program}.txt)
    file(READ ${TABLE_DIR}/${program}.txt text)
  endif()
  if(text MATCHES "\\)pace\"")
    message(FATAL_ERROR "embed_pace_tables.cmake: ${TABLE_DIR}/${program}.txt holds the raw string's end")
  endif()
  string(APPEND cpp_entries "    {\"${program}\", R\"pace(${text})pace\"},\n")
  # JSON text of the table: its lines are plain ASCII, with no quote or
  # backslash in a table that parses; the page checks the rest.
  string(REPLACE "\\" "\\\\" json "${text}")
  string(REPLACE "\"" "\\\"" json "${json}")
  string(REPLACE "<" "\\u003c" json "${json}")
  string(REPLACE "\n" "\\n" json "${json}")
  # string(), not list(): a table's text may hold a ';'.
  if(NOT "${json_entries}" STREQUAL "")
    string(APPEND json_entries ",\n")
  endif()
  string(APPEND json_entries "\"${program}\": \"${json}\"")
endforeach()

set(cpp "// Written by tools/pace/embed_pace_tables.cmake from paces/<intro>.txt.
#include \"embedded_pace_tables.h\"

namespace pace {

namespace {

struct EmbeddedTable {
    std::string_view program, text;
};

constexpr EmbeddedTable tables[] = {
${cpp_entries}};

}  // namespace

std::string_view embedded_pace_table(std::string_view program) {
    for (const EmbeddedTable& table : tables) {
        if (table.program == program) return table.text;
    }
    return {};
}

}  // namespace pace
")
set(json "{\n${json_entries}\n}\n")

function(write_if_changed path text)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${path} "${text}")
endfunction()
write_if_changed(${CPP_OUT} "${cpp}")
write_if_changed(${JSON_OUT} "${json}")
