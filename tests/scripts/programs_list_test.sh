#!/usr/bin/env bash
# programs_list_test.sh CMAKE: programs.list in every shape that went wrong
# silently, each a row of the table below, made from the tree's list. The
# scripts' reader (scripts/lib/programs.sh, sourced as every script sources
# it) and the build's (cmake/read_programs_list.cmake, run by CMAKE) must
# agree on each: both refuse it, naming the line and what to write instead,
# or both take the same programs with the same fields, the text as written.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cmake=$1
failures=0 rows=0
fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree_list=$root/programs.list
plasma_line=$(grep -n '^plasma ' "$tree_list" | cut -d: -f1)
last_line=$(wc -l < "$tree_list")
# The tree's intros, counted apart from either reader: a line of the list that
# starts with a name.
listed=$(grep -c '^[a-z0-9_]' "$tree_list")
[ -n "$plasma_line" ] && [ "$last_line" -gt "$plasma_line" ] ||
  { echo "FAIL the tree's list has no plasma line before its last"; exit 1; }
allowed="its text, as written: a-z A-Z 0-9 , . : ! ? ' ( ) / + = % & * -"

# read_by_scripts FILE: what a script sourcing the reader takes from FILE, one
# line of fields a program (as --check prints them); status 1 on refusal.
read_by_scripts() {
  (
    source "$root/scripts/lib/programs.sh"
    read_programs_list "$1" || exit 1
    for name in "${intros[@]}"; do
      printf '%s %s %s %s %s %s %s %s %s %s\n' "$name" "${dos_stem_of_program[$name]}" "${cycle_of[$name]}" \
        "${checked_frames_of[$name]}" "${traced_frames_of[$name]}" "${play_frames_of[$name]}" \
        "${still_frame_of[$name]}" "${loop_frames_of[$name]}" "${artwork_of[$name]}" "${about_of[$name]}"
    done
  )
}
# read_by_build FILE: the same, as the build takes it.
read_by_build() {
  "$cmake" -DLIST="$1" -P "$root/cmake/read_programs_list.cmake" 2>&1 > "$work/build-out" |
    tr -s ' \n' ' ' > "$work/build-err"
  local status=${PIPESTATUS[0]}
  [ "$status" -eq 0 ] || return 1
  # "-- NAME FIELD VALUE...", nine fields a program, in order.
  sed 's/^-- //' "$work/build-out" | awk '
    $1 != name { if (line != "") print line; name = $1; line = $1 }
    { $1 = ""; $2 = ""; sub(/^  /, ""); line = line " " $0 }
    END { if (line != "") print line }'
}

# row WHAT EXPECTED EDIT: the tree's list through the shell command EDIT
# (stdin to stdout) is refused with EXPECTED (its "programs.list:N: ..."
# start) by both readers, or, with EXPECTED "takes N", taken by both alike
# as N programs.
row() {
  local what=$1 expected=$2 edit=$3 list scripts_out build_out
  rows=$((rows + 1))
  mkdir -p "$work/$rows"
  list=$work/$rows/programs.list
  eval "$edit" < "$tree_list" > "$list"
  scripts_out=$(read_by_scripts "$list" 2> "$work/scripts-err")
  local scripts_status=$?
  build_out=$(read_by_build "$list")
  local build_status=$?
  if [[ $expected == takes* ]]; then
    [ "$scripts_status" -eq 0 ] || fail "$what: the scripts refuse it: $(cat "$work/scripts-err")"
    [ "$build_status" -eq 0 ] || fail "$what: the build refuses it: $(cat "$work/build-err")"
    [ "$(grep -c . <<< "$scripts_out")" -eq "${expected#takes }" ] ||
      fail "$what: the scripts take $(grep -c . <<< "$scripts_out") programs, not ${expected#takes }"
    [ "$scripts_out" = "$build_out" ] ||
      fail "$what: the scripts and the build read it differently:"$'\n'"$scripts_out"$'\n'"$build_out"
  else
    [ "$scripts_status" -ne 0 ] || fail "$what: the scripts take it"
    [ "$build_status" -ne 0 ] || fail "$what: the build takes it"
    grep -qF -- "$expected" "$work/scripts-err" ||
      fail "$what: the scripts refuse it without '$expected': $(cat "$work/scripts-err")"
    grep -qF -- "$expected" "$work/build-err" ||
      fail "$what: the build refuses it without '$expected': $(cat "$work/build-err")"
  fi
}
on_plasma() {  # the sed expression $1 on plasma's line only
  echo "sed '${plasma_line}{$1}'"
}

row "the tree's list" "takes $listed" cat
row "no newline after the last line" "takes $listed" 'printf %s "$(cat)"'
row "a comment and a blank line with spaces" "takes $listed" "sed '1i\\   # indented' | sed '2i\\   '"
row "a text of every sign it may hold" "takes $listed" \
  "awk -v line=$plasma_line -v text=\"\$allowed\" 'NR == line { \$0 = substr(\$0, 1, index(\$0, \" a two-\")) text } 1'"
[[ $(read_by_scripts "$work/$rows/programs.list") == *" plasma $allowed"$'\n'* ]] ||
  fail "the text of every sign does not reach the scripts as written"
row "CR LF line ends" "programs.list:1: ends with CR LF" "sed 's/\$/\\r/'"
row "CR LF on the last line alone" "programs.list:$last_line: ends with CR LF" "sed '\$s/\$/\\r/'"
row "a byte-order mark" "programs.list:1: begins with a byte-order mark" "{ printf '\\357\\273\\277'; cat; }"
row "a tab between columns" "programs.list:$plasma_line: holds a tab" "$(on_plasma 's/^plasma  */plasma\t/')"
row "a letter outside ASCII" "programs.list:$plasma_line: holds a byte outside printable ASCII" \
  "$(on_plasma 's/sine/s\xc3\xafne/')"
row "the artwork column missing" "programs.list:$plasma_line: plasma's artwork 'a'" "$(on_plasma 's/ plasma  *a / a /')"
row "half the columns" "programs.list:$plasma_line: has 5 columns, not 10" \
  "$(on_plasma 's/^\(\([^ ]* *\)\{5\}\).*/\1/')"
row "a column too many" "programs.list:$plasma_line: plasma's play frames '-'" "$(on_plasma 's/ 480 / 480 7 /')"
row "a name twice" "programs.list:$((last_line + 1)): plasma is listed already" \
  "{ cat; grep '^plasma ' '$tree_list' | sed 's/PLASMA/PLASMB/'; }"
row "a stem twice" "programs.list:$((last_line + 1)): plasmb's DOS stem PLASMA is plasma's already" \
  "{ cat; grep '^plasma ' '$tree_list' | sed 's/^plasma/plasmb/'; }"
row "a cycle of 0" "programs.list:$plasma_line: plasma's cycle '0'" "$(on_plasma 's/ 480 / 0 /')"
row "a negative cycle" "programs.list:$plasma_line: plasma's cycle '-480'" "$(on_plasma 's/ 480 / -480 /')"
row "a cycle in words" "programs.list:$plasma_line: plasma's cycle 'many'" "$(on_plasma 's/ 480 / many /')"
row "no cycle and checked frames -" "programs.list:$plasma_line: plasma has no cycle" "$(on_plasma 's/ 480 / none /')"
row "a still frame of 0" "programs.list:$plasma_line: plasma's still frames '0'" "$(on_plasma 's/ 40 / 0 /')"
row "a stem in lower case" "programs.list:$plasma_line: plasma's DOS stem 'plasma'" "$(on_plasma 's/PLASMA/plasma/')"
row "a stem of nine" "programs.list:$plasma_line: plasma's DOS stem 'PLASMAPLA'" "$(on_plasma 's/PLASMA/PLASMAPLA/')"
row "a name in capitals" "programs.list:$plasma_line: name 'Plasma'" "$(on_plasma 's/^plasma/Plasma/')"
for text in '${CMAKE_COMMAND}' '$ENV{HOME}' '$(id)' '$HOME'; do
  row "the text $text" "programs.list:$plasma_line: plasma's about text holds '\$'" \
    "$(on_plasma "s/two-layer/${text//\$/\\\$}/")"
done
for sign in '@' '`' ';' '\' '"' '[' '<' '|' '#'; do
  row "the text with $sign" "programs.list:$plasma_line: plasma's about text holds '$sign'" \
    "$(on_plasma "s/two-layer/two${sign//[\\\/&]/\\&}layer/")"
done
row "the text @CMAKE_COMMAND@" "programs.list:$plasma_line: plasma's about text holds '@'" \
  "$(on_plasma 's/two-layer/@CMAKE_COMMAND@/')"
row "only comments" "programs.list: lists no programs" "grep '^#'"

[ "$failures" -eq 0 ] || { echo "$failures failure(s) in $rows rows"; exit 1; }
echo "programs.list: $rows shapes, each read alike or refused alike by the scripts and the build"
