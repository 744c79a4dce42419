# The README.TXT of dist/ for DOS users: docs/dos-readme.txt with its title
# counting the intros of programs.list and a line for each (its executable
# and what it shows), CR LF line ends. Sourced (bash), not run.

source "$(dirname "${BASH_SOURCE[0]}")/programs.sh"

# write_dos_readme FILE
write_dos_readme() {
  local file=$1 count=${#intros[@]} title programs= intro
  local -a words=(NO ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE TEN ELEVEN TWELVE)
  title="${words[$count]:-$count} INTRO$([ "$count" -eq 1 ] || echo S) FOR THE DOS PC"
  title+=$'\n'${title//?/=}
  for intro in "${intros[@]}"; do
    programs+=$(printf '  %-12s   %s' "${dos_stem_of_program[$intro]}.EXE" "${about_of[$intro]}")$'\n'
  done
  TITLE=$title PROGRAMS=${programs%$'\n'} awk '
    $0 == "@TITLE@" { print ENVIRON["TITLE"]; next }
    $0 == "@PROGRAMS@" { print ENVIRON["PROGRAMS"]; next }
    { print }' "$(dirname "${BASH_SOURCE[0]}")/../../docs/dos-readme.txt" | sed 's/$/\r/' > "$file"
}
