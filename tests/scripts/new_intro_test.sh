#!/usr/bin/env bash
# new_intro_test.sh CXX CC: scripts/new-intro.sh on a scratch copy of the tree
# (its files as they are, the ignored ones left out, in a git repository of
# their own). It refuses a bad NAME or STEM, a name or stem that is taken and
# a stray argument, with a message and status 2, writing nothing; given a
# good name it writes the folder, the line in programs.list and the artwork,
# nothing else. The build takes what it wrote: the configure (with the
# compilers CXX and CC) accepts the line, the steps compile with the
# programs' warnings, and the same line with a stem of nine letters is
# refused there.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cxx=$1 cc=$2
failures=0
fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir "$tree"
(cd "$root" && git ls-files -z --cached --others --exclude-standard | tar --null --ignore-failed-read -T - -cf -) |
  tar -xf - -C "$tree"
git -C "$tree" init -q
git -C "$tree" add -A
git -C "$tree" -c user.name=test -c user.email=test@localhost commit -qm "the tree as it is"
source "$tree/scripts/lib/programs.sh"
listed=${intros[0]} listed_stem=${dos_stems[0]}
name=skytest  # a name no program of the list has: checked below

# expect_refusal TEXT ARGS...: status 2, TEXT on standard error, nothing on
# standard output.
refusals=0
expect_refusal() {
  local text=$1 status
  shift
  refusals=$((refusals + 1))
  bash "$tree/scripts/new-intro.sh" "$@" > "$work/out" 2> "$work/err"
  status=$?
  [ "$status" -eq 2 ] || fail "new-intro.sh $*: status $status, not 2"
  grep -qF -- "$text" "$work/err" || fail "new-intro.sh $*: no '$text' in: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "new-intro.sh $*: wrote to standard output: $(cat "$work/out")"
}
expect_refusal "give the new intro's NAME"
expect_refusal "NAME 'Sky' must be" Sky
expect_refusal "NAME '9sky' must be" 9sky
expect_refusal "NAME 'sky-test' must be" sky-test
expect_refusal "$listed is in programs.list already" "$listed"
expect_refusal "runtime is taken: runtime exists" runtime
expect_refusal "artwork is taken: tools/artwork exists" artwork
expect_refusal "build is taken: git ignores build/" build
expect_refusal "keyview is taken: the build has a target keyview" keyview
expect_refusal "page is taken: the build has a target web_page" page
expect_refusal "gif_decoder is taken: the build has a target gif_decoder" gif_decoder
expect_refusal "STEM 'SKYTESTER' must be 1 to 8" "$name" SKYTESTER
expect_refusal "STEM 'sky' must be 1 to 8" "$name" sky
expect_refusal "STEM 'SKY.EXE' must be 1 to 8" "$name" SKY.EXE
expect_refusal "$listed_stem is $listed's DOS stem already" "$name" "$listed_stem"
expect_refusal "ASSETVEW is the DOS stem of a program of the build already" "$name" ASSETVEW
expect_refusal "unexpected argument 'more'" "$name" SKY more
# Every name the tests' folders, the build's targets and folders, the scripts
# or DOS give a meaning to, as the name and as the stem.
for folder in "$tree"/tests/*/; do
  folder=$(basename "$folder")
  if [ -n "$(grep -x "$folder" <<< "$(printf '%s\n' "${intros[@]}")")" ]; then
    expect_refusal "$folder is in programs.list already" "$folder"
  else
    expect_refusal "$folder is taken" "$folder"
  fi
done
for target in all clean depend help install package package_source test edit_cache rebuild_cache; do
  expect_refusal "$target is taken: the build gives it a meaning" "$target" SKY
done
for folder in dos host web generated tools tests fuzz sanitize; do
  expect_refusal "$folder is taken" "$folder" SKY
done
for device in CON PRN AUX NUL COM{1..9} LPT{1..9}; do
  expect_refusal "NAME '${device,,}' is the DOS device $device" "${device,,}"
  expect_refusal "STEM '$device' is the DOS device $device" "$name" "$device"
done
expect_refusal "STEM 'CLOCK\$' must be 1 to 8" "$name" 'CLOCK$'
expect_refusal "NAME 'clock\$' must be" 'clock$'
expect_refusal "${listed_stem,,} is taken: it is $listed's DOS stem" "${listed_stem,,}"
for short_name in "${intros[@]}"; do [ ${#short_name} -le 8 ] && break; done
expect_refusal "${short_name^^} is taken: it is the name of the intro $short_name" "$name" "${short_name^^}"
[ -z "$(git -C "$tree" status --porcelain --untracked-files=all)" ] ||
  fail "a refused call wrote: $(git -C "$tree" status --porcelain --untracked-files=all)"

# A step that fails after the first write (the artwork it copies is gone):
# the tree is left as it was found.
mv "$tree/assets/fireworks/font.raw" "$work/font.raw"
bash "$tree/scripts/new-intro.sh" "$name" SKY > /dev/null 2> "$work/err" &&
  fail "new-intro.sh without the artwork: status 0"
grep -qF "the tree is as it was" "$work/err" || fail "new-intro.sh without the artwork says: $(cat "$work/err")"
mv "$work/font.raw" "$tree/assets/fireworks/font.raw"
[ -z "$(git -C "$tree" status --porcelain --untracked-files=all)" ] ||
  fail "a failed call left: $(git -C "$tree" status --porcelain --untracked-files=all)"

# A good name, its stem the default: the name upper-cased, cut to 8.
[ ! -e "$tree/$name" ] || fail "the tree has a $name already: this test needs a name of its own"
bash "$tree/scripts/new-intro.sh" "$name"long > /dev/null || fail "new-intro.sh ${name}long: status $?"
grep -q "^${name}long  *SKYTESTL " "$tree/programs.list" || fail "${name}long's line has not the stem SKYTESTL"
git -C "$tree" checkout -q programs.list && rm -rf "$tree/${name}long" "$tree/assets/${name}long"

bash "$tree/scripts/new-intro.sh" "$name" SKY > /dev/null || fail "new-intro.sh $name SKY: status $?"
written=$(git -C "$tree" status --porcelain --untracked-files=all | sort)
expected=$(printf '%s\n' " M programs.list" "?? assets/$name/font.raw" "?? $name/CMakeLists.txt" \
  "?? $name/${name}_main.cpp" "?? $name/${name}_steps.cpp" "?? $name/${name}_steps.h" | sort)
[ "$written" = "$expected" ] || fail "new-intro.sh wrote, in git's words:"$'\n'"$written"$'\n'"not:"$'\n'"$expected"
added=$(git -C "$tree" diff -U0 programs.list | grep '^[-+][^-+]')
[ "$(wc -l <<< "$added")" -eq 1 ] && [[ $added == "+$name "* ]] ||
  fail "programs.list changed by more than the line of $name: $added"
expect_refusal "$name is in programs.list already" "$name" SKY2

# The scripts read the line; the artwork is its composition's.
source "$tree/scripts/lib/programs.sh"
[ "${dos_stem_of_program[$name]:-}" = SKY ] || fail "the scripts read $name's stem as '${dos_stem_of_program[$name]:-}'"
cycle=${cycle_of[$name]:-0}
[ "$cycle" -gt 0 ] && [ "${checked_frames_of[$name]}" -eq $((cycle + 1)) ] ||
  fail "$name: cycle '$cycle', checked '${checked_frames_of[$name]:-}': every frame of a cycle is not checked"
cmp -s "$tree/assets/$name/font.raw" "$tree/assets/${artwork_of[$name]:-none}/font.raw" ||
  fail "assets/$name/font.raw is not the ${artwork_of[$name]:-} composition's"

# The build: the configure takes the line, the steps compile warning-free.
configure() {
  cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" \
    -DINTRO_BUILD_DOS=OFF -DINTRO_BUILD_WEB=OFF > "$work/configure" 2>&1
}
configure || fail "the configure refuses the tree with $name: $(tail -20 "$work/configure")"
cmake --build "$tree/build" --target "${name}_steps" > "$work/build" 2>&1 ||
  fail "${name}_steps does not compile: $(tail -20 "$work/build")"
# The folder without its line: named at configure time.
cp "$tree/programs.list" "$work/programs.list"
sed -i "/^$name /d" "$tree/programs.list"
if configure; then
  fail "the configure takes the folder $name/ without its line in programs.list"
else
  grep -q "$name/ holds an intro" "$work/configure" ||
    fail "the configure refuses $name/ without its line without saying why: $(tail -20 "$work/configure")"
fi
cp "$work/programs.list" "$tree/programs.list"
sed -i "s/^$name  *SKY /$name SKYTESTER /" "$tree/programs.list"
grep -q "^$name SKYTESTER " "$tree/programs.list" || fail "the stem of $name's line could not be changed"
if configure; then
  fail "the configure takes the DOS stem SKYTESTER"
else
  grep -q "DOS stem 'SKYTESTER': write 1 to 8 of A-Z" "$work/configure" ||
    fail "the configure refuses SKYTESTER without saying why: $(tail -20 "$work/configure")"
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "new-intro.sh: $refusals refusals, a failed step undone, the default stem, exactly the three writes, a" \
  "configure and a compile of them, the folder without its line and a stem of nine letters refused at configure time"
