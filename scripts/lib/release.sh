# The DOS release as intros were shipped: one archive of the executables,
# README.TXT and a FILE_ID.DIZ, the archive's description for the boards and
# file lists (at most 10 lines of at most 45 characters, plain ASCII). Sourced
# (bash) after programs.sh, not run.
#
# The group and the year come from the one place that the intros' text pages
# spell them from, assets/pages/signature.h, and so does the archive's 8.3
# name: the group's first six letters and the year's last two digits. Sets
# release_group, release_year, release_archive (the page's download names
# the same file: cmake/release.cmake asks for it), release_members
# (the archive's files, in order), diz_most_lines and diz_most_columns.
# asset_offsets finds where a fresh executable takes its artwork;
# finish_release writes the rest of the release beside the executables.

release_signature=$(dirname "${BASH_SOURCE[0]}")/../../assets/pages/signature.h
release_group=$(sed -n 's/^#define INTRO_GROUP "\([a-z0-9]*\)"$/\1/p' "$release_signature")
release_year=$(sed -n 's/^#define INTRO_YEAR "\([0-9]\{4\}\)"$/\1/p' "$release_signature")
[ -n "$release_group" ] && [ -n "$release_year" ] ||
  { echo "cannot read INTRO_GROUP (a-z, 0-9) and INTRO_YEAR (four digits) from $release_signature" >&2; exit 1; }
release_archive=$(echo "${release_group:0:6}" | tr a-z A-Z)${release_year:2:2}.ZIP
release_members=()
for release_stem in "${dos_stems[@]}"; do release_members+=("$release_stem.EXE"); done
release_members+=(README.TXT FILE_ID.DIZ)
unset release_stem
diz_most_lines=10
diz_most_columns=45

# The offsets in a fresh executable of its asset marker and its placeholder,
# its first two WILDs, a line each (fewer when it lacks them): the first run
# zeroes the marker's four bytes and writes the artwork over the placeholder.
asset_offsets() {  # fresh executable
  grep -obUaF WILD "$1" | head -2 | cut -d: -f1
}

# "THREE INTROS FOR THE DOS PC" and "BY VALKORINE, 1996", a line each: the
# first two lines of FILE_ID.DIZ and, on one line, README.TXT's title.
release_heading() {
  local words=(ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE TEN ELEVEN TWELVE)
  local count=${#intros[@]}
  echo "${words[$((count - 1))]:-$count} INTRO$([ "$count" -eq 1 ] || echo S) FOR THE DOS PC"
  echo "BY $(echo "$release_group" | tr a-z A-Z), $release_year"
}

# The heading, then each executable with its line of what it shows, wrapped
# at the width (continued two columns in), then what it needs. A list too
# long for ten lines names the executables alone.
file_id_diz_text() {
  local lines program described=()
  mapfile -t lines < <(release_heading)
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

# The archive of DIR's members, DIR/$release_archive: in release_members'
# order, with no directory entries and no extra fields (as PKUNZIP 2 reads
# them), each dated noon of the first day of the release's year, so that
# the same files make the same bytes wherever and whenever they are zipped.
zip_release() {  # dir
  local member
  for member in "${release_members[@]}"; do TZ=UTC touch -d "$release_year-01-01 12:00" "$1/$member"; done
  rm -f "$1/$release_archive"
  (cd "$1" && TZ=UTC zip -q -X -D -9 "$release_archive" "${release_members[@]}")
}

# With the executables in DIR, the rest of the release beside them:
# README.TXT (dos_readme.sh, sourced as well), FILE_ID.DIZ and the archive.
finish_release() {  # dir
  write_dos_readme "$1/README.TXT" "$1"
  write_file_id_diz "$1/FILE_ID.DIZ"
  zip_release "$1"
}
