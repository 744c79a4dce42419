#!/usr/bin/env bash
# dos_link_refusals_test.sh CMAKE DOS_LINK LD OBJDUMP LINKER_SCRIPT --objects OBJECT... --link-flags FLAG...
#   --compile COMPILER FLAG...
#
# What a new intro's code may not do on DOS, each a row of the table below:
# a small intro_entry() with the fault, compiled as the build compiles DOS
# code and linked as the build links it (DOS_LINK, cmake/dos_link.cmake)
# with the runtime's objects (OBJECT..., a program's less its own). Each
# fault fails the link with ld's line naming the function and a message
# saying what to write instead; the same entry without the fault links.
set -uo pipefail
cmake=$1 dos_link=$2 ld=$3 objdump=$4 linker_script=$5
shift 5
objects=() link_flags=() compile=()
while [ $# -gt 0 ]; do
  case $1 in
    --objects) list=objects ;;
    --link-flags) list=link_flags ;;
    --compile) list=compile ;;
    *) eval "$list+=(\"\$1\")" ;;
  esac
  shift
done
[ ${#objects[@]} -gt 0 ] && [ ${#compile[@]} -gt 0 ] || { echo "FAIL no objects or no compiler given"; exit 1; }
failures=0 rows=0
fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# row WHAT EXPECTED SOURCE: SOURCE (the fixture's code before its entry,
# which calls fault()) links when EXPECTED is "links", or fails the link
# with every line of EXPECTED in the build's message.
row() {
  local what=$1 expected=$2 source=$3 object
  rows=$((rows + 1))
  object=$work/fault_$rows.o
  {
    echo '#include <stdint.h>'
    echo '#include "intro.h"'
    echo "$source"
    echo 'extern "C" [[noreturn]] void intro_entry() { fault(); for (;;) {} }'
  } > "$work/fault_$rows.cpp"
  if ! "${compile[@]}" -Wno-unused-variable -c "$work/fault_$rows.cpp" -o "$object" 2> "$work/compile"; then
    fail "$what: does not compile: $(cat "$work/compile")"
    return
  fi
  "$cmake" -DLINKER="$ld" "-DFLAGS=$(IFS=';'; echo "${link_flags[*]}")" -DLINKER_SCRIPT="$linker_script" \
    -DOUT="$work/fault_$rows.elf" -DMAP="$work/fault_$rows.map" \
    "-DOBJECTS=$(IFS=';'; echo "${objects[*]};$object")" -DOBJDUMP="$objdump" -P "$dos_link" > "$work/link" 2>&1
  local status=$?
  if [ "$expected" = links ]; then
    [ "$status" -eq 0 ] || fail "$what: does not link: $(cat "$work/link")"
    return
  fi
  [ "$status" -ne 0 ] || { fail "$what: links"; return; }
  local line
  while IFS= read -r line; do
    grep -qF -- "$line" <<< "$(tr -s ' \n' ' ' < "$work/link")" ||
      fail "$what: the message has no '$line': $(cat "$work/link")"
  done <<< "$expected"
}

row "32-bit arithmetic" links '
volatile uint32_t a = 5, b = 7, r;
[[gnu::noinline]] void share_of() { r = a / b + a % b + (a << b) + a * b; }
void fault() { share_of(); }'
row "a 64-bit multiplication and shift, done inline" links '
volatile uint64_t a = 5, b = 7, r;
volatile uint32_t n = 3;
[[gnu::noinline]] void share_of() { r = a * b + (a << n) + (a >> n); }
void fault() { share_of(); }'
row "a 64-bit unsigned division" "in function \`share_of()'
__udivdi3: a 64-bit division
use 32-bit arithmetic there" '
volatile uint64_t a = 5, b = 7, r;
[[gnu::noinline]] void share_of() { r = a / b; }
void fault() { share_of(); }'
row "a 64-bit signed division" "in function \`share_of()'
__divdi3: a 64-bit division
use 32-bit arithmetic there" '
volatile int64_t a = -5, b = 7, r;
[[gnu::noinline]] void share_of() { r = a / b; }
void fault() { share_of(); }'
row "a 64-bit remainder" "in function \`share_of()'
__umoddi3: a 64-bit division, remainder
use 32-bit arithmetic there" '
volatile uint64_t a = 5, b = 7, r;
[[gnu::noinline]] void share_of() { r = a % b; }
void fault() { share_of(); }'
row "a float" "in function \`scaled()'
floating point in the function named above
use integers, fixed point (16.16)" '
volatile int value = 3, result;
[[gnu::noinline]] void scaled() { float f = static_cast<float>(value); f *= 1.5f; result = static_cast<int>(f); }
void fault() { scaled(); }'
row "a double" "in function \`scaled()'
floating point in the function named above" '
volatile int value = 3, result;
[[gnu::noinline]] void scaled() { double f = value; f *= 1.5; result = static_cast<int>(f); }
void fault() { scaled(); }'
row "a static constructor" "static constructors are not supported on DOS
make its constructor constexpr (constinit), or set it up in the program's init steps
Static constructors, in: $work/fault_8.o" '
volatile int start = 3;
struct Counter {
  int count;
  Counter() : count(start) {}
};
Counter counter;
void fault() { start = counter.count; }'
row "a constexpr constructor" links '
volatile int start = 3;
struct Counter {
  int count;
  constexpr Counter() : count(3) {}
};
constinit Counter counter;
void fault() { start = counter.count; }'

[ "$failures" -eq 0 ] || { echo "$failures failure(s) in $rows rows"; exit 1; }
echo "DOS link: $rows fixtures, each linked or refused with what to write instead"
