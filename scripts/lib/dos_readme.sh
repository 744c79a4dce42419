# The README.TXT of the release for DOS users: docs/dos-readme.txt with its
# title counting the intros of programs.list and naming the group and the
# year (release.sh's heading), a line for each intro (its executable and
# what it shows), and what each needs: the PCs of the cost table that play
# it at full and at half rate (docs/cost-table.md, written by
# scripts/cost-table.sh) and the memory that its executable's header asks of
# DOS. CR LF line ends.
# Sourced (bash) after programs.sh and release.sh, not run.

dos_readme_root=$(dirname "${BASH_SOURCE[0]}")/../..

# The bytes of memory that DOS gives the MZ executable FILE: its program
# segment prefix (256 bytes), its load module (the file's image less the
# header) and the least memory beyond it that the header asks for.
mz_memory_bytes() {  # file
  local words
  read -r -a words < <(od -An -tu2 -j2 -N10 "$1")
  local last_page_bytes=${words[0]} pages=${words[1]} header_paragraphs=${words[3]} min_extra=${words[4]}
  local image=$((pages * 512))
  [ "$last_page_bytes" -eq 0 ] || image=$((image - 512 + last_page_bytes))
  echo $((256 + image - header_paragraphs * 16 + min_extra * 16))
}

# For each intro, a line "name full half": the first PC of the cost table's
# rate table (slowest first) that plays it at 70 frames a second, and the
# first at 35 or more, on the board the table assumes (one with posted
# writes); "-" where none of them does.
rate_table_pcs() {
  awk -F'|' '
    function trim(s) { gsub(/^ +| +$/, "", s); return s }
    trim($2) == "intro" && trim($3) == "board" { for (i = 4; i < NF; i++) pc[i] = trim($i); columns = NF; reading = 1; next }
    reading && trim($2) ~ /^-+$/ { next }
    reading && NF < 4 { reading = 0 }
    reading && trim($3) == "posted writes" {
      full = "-"; half = "-"
      for (i = 4; i < columns; i++) {
        rate = trim($i); sub(/ Hz.*$/, "", rate)
        if (full == "-" && rate + 0 >= 70) full = pc[i]
        if (half == "-" && rate + 0 >= 35) half = pc[i]
      }
      print trim($2), full, half
    }' "$dos_readme_root/docs/cost-table.md"
}

# The table of what each needs, from the executables in DIR. An intro that the
# cost table has not measured yet (one just added) says so, and is named.
dos_readme_needs() {  # dir
  local -A full=() half=()
  local name f h intro stem
  while read -r name f h; do full[$name]=$f half[$name]=$h; done < <(rate_table_pcs)
  printf '  %-12s   %-17s   %-17s   %s\n' program "full rate (70/s)" "half rate (35/s)" memory
  for intro in "${intros[@]}"; do
    stem=${dos_stem_of_program[$intro]}
    if [ -z "${full[$intro]:-}" ]; then
      echo "README.TXT: docs/cost-table.md has no rate for $intro yet: scripts/cost-table.sh measures it" >&2
      full[$intro]="not measured" half[$intro]="not measured"
    fi
    printf '  %-12s   %-17s   %-17s   %d KB\n' "$stem.EXE" "${full[$intro]}" "${half[$intro]}" \
      $((($(mz_memory_bytes "$1/$stem.EXE") + 1023) / 1024))
  done
}

# write_dos_readme FILE DIR: DIR holds the executables.
write_dos_readme() {
  local file=$1 title programs= intro needs
  title=$(release_heading | paste -sd ' ')
  title+=$'\n'${title//?/=}
  for intro in "${intros[@]}"; do
    programs+=$(printf '  %-12s   %s' "${dos_stem_of_program[$intro]}.EXE" "${about_of[$intro]}")$'\n'
  done
  needs=$(dos_readme_needs "$2") || return 1
  TITLE=$title PROGRAMS=${programs%$'\n'} NEEDS=$needs awk '
    $0 == "@TITLE@" { print ENVIRON["TITLE"]; next }
    $0 == "@PROGRAMS@" { print ENVIRON["PROGRAMS"]; next }
    $0 == "@NEEDS@" { print ENVIRON["NEEDS"]; next }
    { print }' "$dos_readme_root/docs/dos-readme.txt" | sed 's/$/\r/' > "$file"
}
