# The intros, read from programs.list, the one list of every fact about them
# (its header says what each column means). This is the list's one reader:
# the build runs it too (cmake/read_programs_list.cmake), so the scripts and
# the build take the same programs or refuse the same list, with the line and
# what to write instead.
#
# Sourced (bash): reads the tree's programs.list and sets, in playing and
# shipping order, intros (the names) and dos_stems (the stems), and for each
# name: dos_stem_of_program, cycle_of (0 for none), checked_frames_of,
# traced_frames_of, play_frames_of, still_frame_of, loop_frames_of,
# artwork_of and about_of; dos_programs maps a stem to its name. A list it
# refuses ends the sourcing script with status 1.
#
# Run as `bash programs.sh --check FILE`: reads FILE and prints each program
# as one line of its ten fields, tab-separated, with cycle, checked and
# traced as numbers (what the build reads), or refuses it with status 1.

# The columns, and the artwork tool's compositions (its compose(),
# tools/artwork/programs.cpp) besides "recipe".
programs_list_columns=(name stem cycle checked traced play still loop artwork about)
programs_list_compositions=(fireworks plasma wavylogo)

# programs_list_refuse FILE LINE TEXT...: the reader's one way to refuse.
programs_list_refuse() {
  local file=$1 line=$2
  shift 2
  echo "$(basename "$file"):$line: $*" >&2
  return 1
}

# read_programs_list FILE: sets the arrays above from FILE; status 1, with
# the line and what to write instead on standard error, for a list it
# refuses. Every line ends with or without a newline; a CR LF line end, a
# byte-order mark, a tab or a byte outside ASCII is refused, since the list
# is plain text that the page, FILE_ID.DIZ and README.TXT take as written.
read_programs_list() {
  local file=$1 line number=0 fields count name stem cycle checked traced play still loop artwork about
  local LC_ALL=C
  intros=()
  dos_stems=()
  declare -gA dos_programs=() dos_stem_of_program=() cycle_of=() checked_frames_of=() traced_frames_of=() \
    play_frames_of=() still_frame_of=() loop_frames_of=() artwork_of=() about_of=()
  [ -f "$file" ] && [ -r "$file" ] || { echo "$file: no such readable file" >&2; return 1; }
  local count_form='^[1-9][0-9]*$' word_form='^[a-z][a-z0-9_]*$'
  while IFS= read -r line || [ -n "$line" ]; do
    number=$((number + 1))
    if [ "$number" -eq 1 ] && [[ $line == $'\xef\xbb\xbf'* ]]; then
      programs_list_refuse "$file" 1 "begins with a byte-order mark: save it as plain text without one"
      return 1
    fi
    if [[ $line == *$'\r'* ]]; then
      programs_list_refuse "$file" "$number" "ends with CR LF: save the list with LF line ends (a newline alone)"
      return 1
    fi
    if [[ $line == *$'\t'* ]]; then
      programs_list_refuse "$file" "$number" "holds a tab: separate the columns with spaces"
      return 1
    fi
    if [[ $line =~ [^\ -~] ]]; then
      programs_list_refuse "$file" "$number" "holds a byte outside printable ASCII: write plain ASCII text"
      return 1
    fi
    [[ $line =~ ^\ *(#|$) ]] && continue

    read -r -a fields <<< "$line"
    count=${#fields[@]}
    if [ "$count" -lt ${#programs_list_columns[@]} ]; then
      programs_list_refuse "$file" "$number" "has $count columns, not ${#programs_list_columns[@]}: write" \
        "${programs_list_columns[*]} (the about text may hold spaces; see the list's header)"
      return 1
    fi
    read -r name stem cycle checked traced play still loop artwork about <<< "$line"
    [[ $name =~ $word_form ]] ||
      { programs_list_refuse "$file" "$number" "name '$name': write a letter a-z, then a-z, 0-9 and _"; return 1; }
    [[ $stem =~ ^[A-Z0-9_]{1,8}$ ]] || {
      programs_list_refuse "$file" "$number" "$name's DOS stem '$stem': write 1 to 8 of A-Z, 0-9 and _" \
        "(DOS names a file by at most 8 characters before .EXE)"
      return 1
    }
    [[ $cycle =~ $count_form|^none$ ]] || {
      programs_list_refuse "$file" "$number" "$name's cycle '$cycle': write a number of frames from 1," \
        "or none for a picture that never repeats"
      return 1
    }
    local column value
    for column in checked traced; do
      value=${!column}
      [[ $value =~ $count_form|^-$ ]] || {
        programs_list_refuse "$file" "$number" "$name's $column frames '$value': write a number from 1, or -" \
          "for the cycle's"
        return 1
      }
      if [ "$cycle" = none ] && [ "$value" = - ]; then
        programs_list_refuse "$file" "$number" "$name has no cycle: write a number of $column frames, not -"
        return 1
      fi
    done
    for column in play still loop; do
      value=${!column}
      [[ $value =~ $count_form ]] || {
        programs_list_refuse "$file" "$number" "$name's $column frames '$value': write a number from 1"
        return 1
      }
    done
    [[ " recipe ${programs_list_compositions[*]} " == *" $artwork "* ]] || {
      programs_list_refuse "$file" "$number" "$name's artwork '$artwork': write recipe or a composition of the" \
        "artwork tool (${programs_list_compositions[*]}); is a column missing or one too many?"
      return 1
    }
    # The about text goes into the build's C++, CMake and JSON and the
    # scripts' text files: nothing that any of them would expand or quote.
    if [[ ! $about =~ ^[A-Za-z0-9\ \,\.\:\!\?\'\(\)\/\+\=\%\&\*-]+$ ]]; then
      local bad=${about//[A-Za-z0-9 ,.:!?\'()\/+=%&*-]/}
      programs_list_refuse "$file" "$number" "$name's about text holds '${bad:0:1}', which CMake, a shell or the" \
        "page's script could expand or quote: write it with letters, digits, spaces and , . : ! ? ' ( ) / + = % & * -"
      return 1
    fi
    [ -z "${dos_stem_of_program[$name]:-}" ] ||
      { programs_list_refuse "$file" "$number" "$name is listed already: give each intro one line"; return 1; }
    [ -z "${dos_programs[$stem]:-}" ] || {
      programs_list_refuse "$file" "$number" "$name's DOS stem $stem is ${dos_programs[$stem]}'s already:" \
        "give each intro a stem of its own"
      return 1
    }
    [ "$cycle" = none ] && cycle=0
    [ "$checked" = - ] && checked=$((cycle + 1))
    [ "$traced" = - ] && traced=$cycle
    intros+=("$name")
    dos_stems+=("$stem")
    dos_programs[$stem]=$name
    dos_stem_of_program[$name]=$stem
    cycle_of[$name]=$cycle
    checked_frames_of[$name]=$checked
    traced_frames_of[$name]=$traced
    play_frames_of[$name]=$play
    still_frame_of[$name]=$still
    loop_frames_of[$name]=$loop
    artwork_of[$name]=$artwork
    about_of[$name]=$about
  done < "$file"
  [ ${#intros[@]} -gt 0 ] || { echo "$(basename "$file"): lists no programs: give each intro a line" >&2; return 1; }
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -u
  [ $# -eq 2 ] && [ "$1" = --check ] || { echo "usage: bash programs.sh --check FILE" >&2; exit 2; }
  read_programs_list "$2" || exit 1
  for program_name in "${intros[@]}"; do
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$program_name" "${dos_stem_of_program[$program_name]}" \
      "${cycle_of[$program_name]}" "${checked_frames_of[$program_name]}" "${traced_frames_of[$program_name]}" \
      "${play_frames_of[$program_name]}" "${still_frame_of[$program_name]}" "${loop_frames_of[$program_name]}" \
      "${artwork_of[$program_name]}" "${about_of[$program_name]}"
  done
  exit 0
fi
read_programs_list "$(dirname "${BASH_SOURCE[0]}")/../../programs.list" || exit 1
