#!/usr/bin/env bash
# Writes the README's figures that a build gives: the sizes table of the DOS
# executables (between its sizes markers), the size of the web page and the
# total size of the README's pictures. With --check it writes nothing and
# ends with status 1, naming each figure, when the README's differ (the
# suite's readme_figures_test).
#
#   scripts/readme-figures.sh [--build DIR] [--check]
#
#   --build DIR  the build tree with the DOS executables and the page (default build/)
#   --check      compare only
#   --help       show this text
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/options.sh"
source "$root/scripts/lib/programs.sh"
build=$root/build
check=false
while [ $# -gt 0 ]; do
  case $1 in
    --build) need_value "$@"; build=$(realpath -m "$2"); shift 2 ;;
    --check) check=true; shift ;;
    *) other_argument "$1" ;;
  esac
done
page=$build/web/index.html
[ -f "$page" ] || { echo "readme-figures: $page is not built (run scripts/setup.sh)" >&2; exit 1; }
for stem in "${dos_stems[@]}"; do
  for file in "$build/dos/$stem.EXE" "$build/dos/elf/$stem.elf"; do
    [ -f "$file" ] || { echo "readme-figures: $file is not built (run scripts/setup.sh)" >&2; exit 1; }
  done
done

# One row per executable, from the linked program (runtime/platform/dos/
# program.ld): the sections' sizes, the bss between its symbols, and the
# program segment up to the top of the stack.
sizes=$(
  for stem in "${dos_stems[@]}"; do
    elf=$build/dos/elf/$stem.elf
    section() { echo $((16#$(objdump -h "$elf" | awk -v name="$1" '$2 == name { print $3 }'))); }
    symbol() { echo $((16#$(nm "$elf" | awk -v name="$1" '$3 == name { print $1 }'))); }
    echo "$stem $(stat -c %s "$build/dos/$stem.EXE") $(section .text) $(section .rodata) $(section .data)" \
      "$(($(symbol dos_bss_end) - $(symbol dos_bss_start))) $(section .stack) $(symbol dos_stack_top)"
  done
)
# The pictures that make-readme-pictures.sh renders.
pictures=()
for intro in "${intros[@]}"; do pictures+=("$root/docs/images/$intro.png" "$root/docs/images/$intro.gif"); done

python3 - "$root/README.md" "$check" "$(stat -c %s "$page")" "$(cat "${pictures[@]}" | wc -c)" "$sizes" << 'PY'
import re, sys
readme_path, check, page_bytes, picture_bytes, sizes = sys.argv[1:]
readme = open(readme_path).read()

rows = ["| executable | file bytes | code | constants | data | tables (bss) | stack | program segment of 65536 |",
        "|---|---|---|---|---|---|---|---|"]
for line in sizes.splitlines():
    stem, *figures = line.split()
    rows.append(f"| `{stem}.EXE` | " + " | ".join(f"{int(f):,}" for f in figures) + " |")
begin, end = "<!-- sizes: written by scripts/readme-figures.sh -->", "<!-- /sizes -->"
figures = [
    ("the sizes table", re.escape(begin) + r"\n(.*?)\n" + re.escape(end), "\n".join(rows)),
    ("the page's size", r"self-contained file \((\S+) KB,", f"{round(int(page_bytes) / 1000)}"),
    ("the pictures' total", r"loops at 320x240, (\S+) MB in all\)", f"{int(picture_bytes) / 1e6:.1f}"),
]
stale = []
for name, pattern, value in figures:
    found = re.search(pattern, readme, re.S)
    if not found:
        sys.exit(f"readme-figures: README.md has no place for {name} ({pattern})")
    if found.group(1) != value:
        stale.append(f"{name}: README.md says\n{found.group(1)}\nthe build gives\n{value}")
        readme = readme[:found.start(1)] + value + readme[found.end(1):]
if check == "true":
    if stale:
        sys.exit("readme-figures: stale figures in README.md (scripts/readme-figures.sh writes them):\n\n" +
                 "\n\n".join(stale))
    print("README.md: every figure as the build gives it")
else:
    open(readme_path, "w").write(readme)
    print(f"README.md: {len(stale)} figure(s) written")
PY
