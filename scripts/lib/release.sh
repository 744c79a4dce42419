# The DOS release as intros were shipped: one archive of the executables,
# README.TXT and a FILE_ID.DIZ, the archive's description for the boards and
# file lists (at most 10 lines of at most 45 characters, plain ASCII). Sourced
# (bash) after programs.sh, not run. Sets release_archive (its 8.3 name; the
# page's download link, cmake/web.cmake, names the same file) and
# diz_most_lines, diz_most_columns; write_file_id_diz writes the description
# from programs.list.

release_archive=INTROS.ZIP
diz_most_lines=10
diz_most_columns=45

# "THREE INTROS FOR THE DOS PC", then each executable with its line of what
# it shows, wrapped at the width (continued two columns in), then what it
# needs. A list too long for ten lines names the executables alone.
file_id_diz_text() {
  local words=(ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE TEN ELEVEN TWELVE)
  local count=${#intros[@]} count_text=${#intros[@]} noun=INTROS
  [ "$count" -le 12 ] && count_text=${words[$((count - 1))]}
  [ "$count" -eq 1 ] && noun=INTRO
  local lines=("$count_text $noun FOR THE DOS PC") program described=()
  for program in "${intros[@]}"; do
    mapfile -t -O "${#described[@]}" described < <(
      echo "${dos_stem_of_program[$program]}.EXE - ${about_of[$program]}" |
        awk -v width="$diz_most_columns" '{
          line = ""
          for (i = 1; i <= NF; i++) {
            if (line != "" && length(line) + 1 + length($i) > width) { print line; line = "  " $i }
            else line = (line == "" ? $i : line " " $i)
          }
          if (line != "") print line
        }')
  done
  if [ $((${#lines[@]} + ${#described[@]} + 1)) -le "$diz_most_lines" ]; then
    lines+=("${described[@]}")
  else
    local stems=() stem
    for stem in "${dos_stems[@]}"; do stems+=("$stem.EXE"); done
    mapfile -t -O "${#lines[@]}" lines < <(echo "${stems[*]}" | fold -s -w "$diz_most_columns" | sed 's/ *$//')
  fi
  lines+=("Needs a 386 with VGA, or DOSBox.")
  printf '%s\n' "${lines[@]}"
}

write_file_id_diz() {  # file
  file_id_diz_text | sed 's/$/\r/' > "$1"
}
