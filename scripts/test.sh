#!/usr/bin/env bash
# Runs the whole test suite: everything in build/, then the host tests again
# (the window tests among them) under AddressSanitizer and
# UndefinedBehaviorSanitizer in build/sanitize/, then each libFuzzer target
# of tests/fuzz for a bounded time in build/fuzz/.
#
#   scripts/test.sh [--fuzz-seconds N]
#
#   --fuzz-seconds N  how long each fuzz target runs (default 30)
#   --help            show this text
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/options.sh
source scripts/lib/configure.sh
fuzz_seconds=30
while [ $# -gt 0 ]; do
  case $1 in
    --fuzz-seconds) need_value "$@"; fuzz_seconds=$2; shift 2 ;;
    *) other_argument "$1" ;;
  esac
done
[[ $fuzz_seconds =~ ^[1-9][0-9]*$ ]] ||
  { echo "test: --fuzz-seconds needs a whole number of seconds, not '$fuzz_seconds'" >&2; exit 2; }
bash scripts/setup.sh

jobs=$(nproc)
ctest --test-dir build --output-on-failure -j "$jobs"

configure_build . build/sanitize \
  -DINTRO_SANITIZE=ON -DINTRO_BUILD_DOS=OFF -DINTRO_BUILD_WEB=OFF >/dev/null
cmake --build build/sanitize
ctest --test-dir build/sanitize --output-on-failure -j "$jobs" -LE "dosbox|emulator|dos|web"

configure_build . build/fuzz \
  -DINTRO_FUZZ=ON -DINTRO_BUILD_DOS=OFF -DINTRO_BUILD_WEB=OFF -DINTRO_FUZZ_SECONDS="$fuzz_seconds" >/dev/null
cmake --build build/fuzz --target fuzz_targets
ctest --test-dir build/fuzz --output-on-failure -j "$jobs" -L fuzz
