#!/usr/bin/env bash
# Makes a new intro that builds for DOS, the host and the web and that every
# test of the programs takes: a star field drifting over the waving logo,
# repeating every 128 frames. It writes three things and touches nothing else:
#   NAME/                   its steps, entry and CMakeLists.txt, from scripts/intro-template/
#   a line in programs.list NAME STEM 128 - - 256 40 128 fireworks ...
#   assets/NAME/font.raw    the artwork tool's fireworks composition (the logo banner, the warm palette)
# Then build as ever (scripts/setup.sh) and run scripts/test.sh; docs/design.md says what to edit next. It refuses a
# name or stem that anything gives a meaning to (a folder of the tree or of tests/, a CMake target, a DOS device
# such as CON or COM1, another intro's name or stem) before it writes, and a failed step leaves the tree as it was.
#
#   scripts/new-intro.sh NAME [STEM]
#
#   NAME    its folder, assets/NAME/ and what the tools call it: a-z, then a-z, 0-9 and _
#   STEM    its DOS executable, STEM.EXE: 1 to 8 of A-Z, 0-9 and _ (default: NAME upper-cased, cut to 8)
#   --help  show this text
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/options.sh"
source "$root/scripts/lib/programs.sh"

arguments=()
while [ $# -gt 0 ]; do
  case $1 in
    -*) other_argument "$1" ;;
    *) [ ${#arguments[@]} -lt 2 ] || refuse_argument "$1"; arguments+=("$1"); shift ;;
  esac
done
[ ${#arguments[@]} -ge 1 ] || { echo "new-intro: give the new intro's NAME (see --help)" >&2; exit 2; }
name=${arguments[0]}
stem=${arguments[1]:-}
refuse() {
  echo "new-intro: $1" >&2
  exit 2
}

# The list's own rules (its reader, scripts/lib/programs.sh, checks them
# again at configure time), and no clash with anything the build, the tests,
# the scripts or DOS give a meaning to. Every check comes before any write.
[[ $name =~ ^[a-z][a-z0-9_]*$ ]] ||
  refuse "NAME '$name' must be a letter a-z, then a-z, 0-9 and _ (it names a folder, files and C++ functions)"
[ -n "$stem" ] || stem=$(tr a-z A-Z <<< "${name:0:8}")
[[ $stem =~ ^[A-Z0-9_]{1,8}$ ]] ||
  refuse "STEM '$stem' must be 1 to 8 of A-Z, 0-9 and _ (DOS names a file by at most 8 characters before .EXE)"
# DOS opens a device, not a file, by these names, with or without .EXE.
dos_devices=(CON PRN AUX NUL 'CLOCK$' COM{1..9} LPT{1..9})
for device in "${dos_devices[@]}"; do
  [ "${name^^}" != "$device" ] || refuse "NAME '$name' is the DOS device $device: give another NAME"
  [ "$stem" != "$device" ] || refuse "STEM '$stem' is the DOS device $device: give another STEM"
done
# CMake's own targets (make, Ninja, CTest and CPack), and the folders the
# build and the scripts make in build/ (the intro's own is build/NAME).
reserved=(all clean depend edit_cache help install list_install_components package
  package_source preinstall rebuild_cache test
  dos host web generated tools tests fuzz corpus sanitize before)
for word in "${reserved[@]}"; do
  [ "$name" != "$word" ] || refuse "$name is taken: the build gives it a meaning (a target or a folder of build/)"
done
for program in "${intros[@]}"; do
  [ "$program" != "$name" ] || refuse "$name is in programs.list already"
  # The scripts take an intro by its name or its stem, in any case.
  [ "$name" != "${dos_stem_of_program[$program],,}" ] || refuse "$name is taken: it is $program's DOS stem"
  [ "$stem" != "${program^^}" ] || refuse "$stem is taken: it is the name of the intro $program"
done
# The folders of the tree, of its tools and of its tests (an intro's tests
# live in tests/NAME/).
for taken in "$root/$name" "$root/assets/$name" "$root/tools/$name" "$root/tests/$name"; do
  [ ! -e "$taken" ] || refuse "$name is taken: ${taken#"$root"/} exists"
done
! git -C "$root" check-ignore -q "$name/" 2> /dev/null || refuse "$name is taken: git ignores $name/"
# The targets the build's files name (the programs outside the list, the
# asset viewer and the tests' own, among them), and their DOS stems: the new
# intro makes the targets NAME, NAME_steps, web_NAME and dos_STEM.
mapfile -t targets < <(grep -rhoE --include=CMakeLists.txt --include='*.cmake' --exclude-dir=build \
  --exclude-dir='build-*' '(add_executable|add_library|add_custom_target|intro_add_[a-z_]+)\((NAME )?[A-Za-z0-9_]+' \
  "$root" | sed -E 's/.*\((NAME )?//')
mapfile -t other_stems < <(grep -rhoE --include=CMakeLists.txt --exclude-dir=build --exclude-dir='build-*' \
  'DOS_NAME [A-Z0-9_]+' "$root" | sed 's/DOS_NAME //')
for target in "${targets[@]}"; do
  for made in "$name" "${name}_steps" "web_$name" "dos_$stem"; do
    [ "$target" != "$made" ] || refuse "$name is taken: the build has a target $made"
  done
done
[ -z "${dos_programs[$stem]:-}" ] || refuse "$stem is ${dos_programs[$stem]}'s DOS stem already: give another STEM"
for other in "${other_stems[@]}"; do
  [ "$other" != "$stem" ] || refuse "$stem is the DOS stem of a program of the build already: give another STEM"
done

# From here on it writes; a step that fails leaves the tree as it was: the
# folders it made go, and programs.list gets its bytes back.
template=$root/scripts/intro-template
cycle=$(sed -n 's/^constexpr uint16_t @name@_cycle = \([1-9][0-9]*\);.*/\1/p' "$template/steps.h.in")
[ -n "$cycle" ] || { echo "new-intro: $template/steps.h.in says no @name@_cycle" >&2; exit 1; }
list_before=$(mktemp)
cp -p "$root/programs.list" "$list_before"
made=()
undo() {
  local status=$?
  if [ "$status" -ne 0 ]; then
    [ ${#made[@]} -eq 0 ] || rm -rf "${made[@]}"
    cp -p "$list_before" "$root/programs.list"
    echo "new-intro: failed; the tree is as it was" >&2
  fi
  rm -f "$list_before"
  exit "$status"
}
trap undo EXIT

# The folder: the template with its name filled in. The template's steps
# say their cycle; the artwork is the composition their colours are for.
composition=fireworks
mkdir "$root/$name"
made+=("$root/$name")
fill() {  # template file, file of the new folder
  sed "s/@name@/$name/g" "$template/$1" > "$root/$name/$2"
}
fill CMakeLists.txt.in CMakeLists.txt
fill main.cpp.in "${name}_main.cpp"
fill steps.h.in "${name}_steps.h"
fill steps.cpp.in "${name}_steps.cpp"

# The line, in the list's columns: the cycle of the template's steps (every
# frame of it checked on DOS against the host and counted by the cost tool),
# two cycles for play-all.sh, a still on the 40th frame and the whole cycle as
# the README's loop.
[ -z "$(tail -c 1 "$root/programs.list")" ] || echo >> "$root/programs.list"
printf '%-10s %-9s %-6s %-8s %-7s %-5s %-6s %-5s %-10s %s\n' "$name" "$stem" "$cycle" - - $((2 * cycle)) 40 "$cycle" \
  "$composition" "stars drift across the screen in front of the waving logo" >> "$root/programs.list"

# The artwork: the composition's font.raw as committed, which the artwork
# rebuild test holds byte for byte to the tool's output.
mkdir "$root/assets/$name"
made+=("$root/assets/$name")
cp "$root/assets/$composition/font.raw" "$root/assets/$name/font.raw"
# The list as the build will read it, the new line with the others.
read_programs_list "$root/programs.list"

echo "new-intro: wrote $name/ (steps, entry, CMakeLists.txt), its line in programs.list ($stem.EXE, cycle $cycle)"
echo "  and assets/$name/font.raw; build with scripts/setup.sh, check with scripts/test.sh."
