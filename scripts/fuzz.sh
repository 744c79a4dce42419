#!/usr/bin/env bash
# Runs the libFuzzer targets of tests/fuzz for as long as asked, each from
# its committed seeds (tests/fuzz/corpus/<target>), built in a tree of their
# own with AddressSanitizer and UndefinedBehaviorSanitizer. What a target
# finds stays in <build>/corpus/<target>, a crashing input in
# <build>/corpus/<target>.artifacts; the script then ends with status 1.
#
#   scripts/fuzz.sh [--seconds N] [--jobs N] [--target NAME] [--build DIR]
#
#   --seconds N    how long each target runs (default 600)
#   --jobs N       fuzzing processes for each target (default 1)
#   --target NAME  run only this target; repeatable (default: every target)
#   --build DIR    the fuzz build tree (default build/fuzz)
#   --help         show this text
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/options.sh"
source "$root/scripts/lib/configure.sh"
seconds=600
jobs=1
build=$root/build/fuzz
targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) need_value "$@"; seconds=$2; shift 2 ;;
    --jobs) need_value "$@"; jobs=$2; shift 2 ;;
    --target) need_value "$@"; targets+=("$2"); shift 2 ;;
    --build) need_value "$@"; build=$(realpath -m "$2"); shift 2 ;;
    *) other_argument "$1" ;;
  esac
done
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "fuzz: --seconds needs a whole number of seconds, not '$seconds'" >&2; exit 2; }
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "fuzz: --jobs needs a whole number from 1, not '$jobs'" >&2; exit 2; }

# Every target has its seed corpus, named for it.
corpus=$root/tests/fuzz/corpus
known=()
for folder in "$corpus"/*/; do known+=("$(basename "$folder")"); done
[ ${#targets[@]} -gt 0 ] || targets=("${known[@]}")
for target in "${targets[@]}"; do
  [ -d "$corpus/$target" ] || { echo "fuzz: unknown target '$target' (${known[*]})" >&2; exit 2; }
done

configure_build "$root" "$build" \
  -DINTRO_FUZZ=ON -DINTRO_BUILD_DOS=OFF > /dev/null
cmake --build "$build" --target fuzz_targets

fork=()
[ "$jobs" -eq 1 ] || fork=(-fork="$jobs")
failed=()
for target in "${targets[@]}"; do
  log=$build/corpus/$target.log
  mkdir -p "$build/corpus"
  echo "$target: $seconds s, $jobs process(es); log in $log"
  status=0
  (cd "$build" && "$root/tests/fuzz/run_fuzz_target.sh" "$build/fuzz/$target" "$seconds" \
    "$build/corpus/$target" "$corpus/$target" "${fork[@]}") > "$log" 2>&1 || status=$?
  # libFuzzer's own count: its final statistics, or in fork mode its last report.
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  [ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9]*\): cov.*/\1/p' "$log" | tail -1)
  if [ "$status" -eq 0 ]; then
    echo "$target: ${runs:-?} executions, nothing found"
  else
    echo "$target: ${runs:-?} executions, a finding (status $status): see $log and $build/corpus/$target.artifacts"
    failed+=("$target")
  fi
done
[ ${#failed[@]} -eq 0 ] || exit 1
