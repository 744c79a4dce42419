# What every script's command line shares: --help prints the script's own
# header comment, and a missing value or an unknown option ends the script
# with a message and status 2. Sourced (bash), not run.

script_name=$(basename "${BASH_SOURCE[-1]}" .sh)

# script_help: the header comment of the script being run, from its second
# line to the first line that is not a comment; then, for a script that reads
# programs.list (scripts/lib/programs.sh), the intros it names.
script_help() {
  sed -n '2,/^[^#]/{/^#/!q;s/^# \{0,1\}//p}' "${BASH_SOURCE[-1]}"
  if declare -p intros &> /dev/null; then
    local intro listed=
    for intro in "${intros[@]}"; do listed+=", $intro (${dos_stem_of_program[$intro]}.EXE)"; done
    printf '\nThe intros, from programs.list: %s.\n' "${listed#, }"
  fi
}

# need_value OPTION [VALUE...]: status 2 unless OPTION is followed by a
# value (not itself an option). Call it as `need_value "$@"` in the case of
# an option that takes one.
need_value() {
  local option=$1
  if [ $# -lt 2 ] || [[ $2 == --* ]]; then
    echo "$script_name: option $option needs a value (see --help)" >&2
    exit 2
  fi
}

# other_argument ARGUMENT: what every script does with an argument of no
# option of its own: --help shows the help, anything else is refused.
other_argument() {
  case $1 in
    -h|--help) script_help; exit 0 ;;
    -*) refuse_option "$1" ;;
    *) refuse_argument "$1" ;;
  esac
}

# takes_no_arguments ARGUMENTS...: for a script without options of its own.
takes_no_arguments() {
  [ $# -eq 0 ] || other_argument "$1"
}

# refuse_option OPTION: an unknown option ends the script with status 2.
refuse_option() {
  echo "$script_name: unknown option $1 (see --help)" >&2
  exit 2
}

# refuse_argument ARGUMENT: an argument the script takes none of.
refuse_argument() {
  echo "$script_name: unexpected argument '$1' (see --help)" >&2
  exit 2
}
