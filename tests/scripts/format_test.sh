#!/usr/bin/env bash
# Every tracked C and C++ file of the tree is laid out as clang-format 14 lays
# it out with the tree's .clang-format: fails with the diff of each file that
# is not. Another clang-format version lays out some lines otherwise, so only
# 14 is taken.
#
#   format_test.sh CLANG_FORMAT
set -euo pipefail
clang_format=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
version=$("$clang_format" --version)
if [[ $version != *"clang-format version 14."* ]]; then
  echo "format_test: $clang_format is not clang-format 14 ($version)" >&2
  exit 1
fi
cd "$root"
mapfile -t files < <(git ls-files -- '*.c' '*.h' '*.cc' '*.cpp' '*.hpp')
if [ ${#files[@]} -eq 0 ]; then
  echo "format_test: git lists no C or C++ file in $root" >&2
  exit 1
fi
unformatted=0
for file in "${files[@]}"; do
  if ! diff -u --label "$file" --label "$file, as clang-format lays it out" "$file" \
      <("$clang_format" --style=file --assume-filename="$file" < "$file"); then
    unformatted=$((unformatted + 1))
  fi
done
if [ $unformatted -gt 0 ]; then
  echo "format_test: $unformatted of ${#files[@]} files are not formatted; run: git ls-files -- '*.c' '*.h' '*.cc' '*.cpp' '*.hpp' | xargs $clang_format -i" >&2
  exit 1
fi
echo "format_test: ${#files[@]} files formatted"
