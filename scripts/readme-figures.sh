#!/usr/bin/env bash
# Writes the README's figures that a build gives: the sizes table of the DOS
# executables (between its sizes markers), the size of the web page, the
# total size of the README's pictures and the table of the share files
# (between its share markers, made and measured by share-figures.sh); and its
# speed and time figures, from the measurements recorded in docs/measured.txt.
# With --check it writes nothing and ends with status 1, naming each figure,
# when one of the README's differs from the build's or the record's (the
# suite's readme_figures_test); an intro just added to programs.list that the
# README has no row for yet is named, not a failure.
#
#   scripts/readme-figures.sh [--build DIR] [--measure WHAT]... [--check]
#
#   --build DIR     the build tree with the DOS executables and the page (default build/)
#   --measure WHAT  measure on this machine and record in docs/measured.txt, before
#                   writing the README; WHAT is one of
#                     host      the capture tool's frames a second for each intro
#                               (20,000 frames, median of 5 runs after one more)
#                     soak      build/tests/soak_benchmark's time and peak memory
#                     suite     the whole ctest run at -j8 and its web label (minutes)
#                     build     a first build from nothing into a scratch folder, -j8 (minutes)
#                     gifs      scripts/play-all.sh rendering its GIFs
#                     web       tests/web/browser_benchmark.py in both engines (minutes)
#                     browsers  the installed size of the web tests' two browsers
#                     all       each of them
#   --check         compare only
#   --help          show this text
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/options.sh"
source "$root/scripts/lib/programs.sh"
source "$root/scripts/lib/readme_timings.sh"
build=$root/build
check=false
measures=()
while [ $# -gt 0 ]; do
  case $1 in
    --build) need_value "$@"; build=$(realpath -m "$2"); shift 2 ;;
    --measure) need_value "$@"; need_measure_name "$2"; measures+=("$2"); shift 2 ;;
    --check) check=true; shift ;;
    *) other_argument "$1" ;;
  esac
done
if [ ${#measures[@]} -gt 0 ]; then
  $check && { echo "readme-figures: --check compares only; it takes no --measure" >&2; exit 2; }
  record_measurements "$build" "${measures[@]}"
fi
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
# The pictures that make-readme-pictures.sh renders (those it has rendered).
pictures=(/dev/null)
for intro in "${intros[@]}"; do
  for picture in "$root/docs/images/$intro.png" "$root/docs/images/$intro.gif"; do
    [ ! -f "$picture" ] || pictures+=("$picture")
  done
done

status=0
# The share table: each intro's share file as share-figures.sh makes and
# measures it (which also fails when a file breaks its limits).
share_table=$(bash "$root/scripts/share-figures.sh" --build "$build" --table) || status=$?

python3 - "$root/README.md" "$check" "$(stat -c %s "$page")" "$(cat "${pictures[@]}" | wc -c)" "$sizes" \
  "$share_table" << 'PY' || status=$?
import re, sys
readme_path, check, page_bytes, picture_bytes, sizes, share_table = sys.argv[1:]
readme = open(readme_path).read()

def between_markers(name):  # the README's text between its NAME markers
    begin, end = f"<!-- {name}: written by scripts/readme-figures.sh -->", f"<!-- /{name} -->"
    found = re.search(re.escape(begin) + r"\n(.*?)\n" + re.escape(end), readme, re.S)
    if not found:
        sys.exit(f"readme-figures: README.md has no {name} markers")
    return found

header = ["| executable | file bytes | code | constants | data | tables (bss) | stack | program segment of 65536 |",
          "|---|---|---|---|---|---|---|---|"]
rows = {}
for line in sizes.splitlines():
    stem, *figures = line.split()
    rows[stem] = f"| `{stem}.EXE` | " + " | ".join(f"{int(f):,}" for f in figures) + " |"
table = between_markers("sizes")
written_stems = re.findall(r"^\| `(\w+)\.EXE` \|", table.group(1), re.M)
# An intro that the README does not show yet (just added to programs.list):
# its row and the page's size are the README's to gain, not false figures.
missing = [stem for stem in rows if stem not in written_stems]
complete = check != "true" or not missing
shown = [rows[stem] for stem in rows if complete or stem in written_stems]
share = between_markers("share")
# Likewise an intro without a share row yet: the rows the README has must be
# the build's.
def intro_of(row):
    return row.split("|")[1].strip()
shown_intros = {intro_of(row) for row in share.group(1).splitlines()}
new_share_rows = [intro_of(row) for row in share_table.splitlines() if intro_of(row) not in shown_intros]
if check == "true":
    share_table = "\n".join(row for row in share_table.splitlines() if intro_of(row) in shown_intros)
figures = [("the sizes table", table.start(1), table.end(1), table.group(1), "\n".join(header + shown)),
           ("the share table", share.start(1), share.end(1), share.group(1), share_table)]
for name, pattern, value in [
    ("the page's size", r"self-contained file \((\S+) KB,", f"{round(int(page_bytes) / 1000)}"),
    ("the pictures' total", r"loops at 320x240, (\S+) MB in all\)", f"{int(picture_bytes) / 1e6:.1f}"),
]:
    found = re.search(pattern, readme)
    if not found:
        sys.exit(f"readme-figures: README.md has no place for {name} ({pattern})")
    if name != "the page's size" or complete:
        figures.append((name, found.start(1), found.end(1), found.group(1), value))
stale = [f"{name}: README.md says\n{said}\nthe build gives\n{value}" for name, _, _, said, value in figures
         if said != value]
for _, start, stop, said, value in sorted(figures, key=lambda figure: -figure[1]):
    readme = readme[:start] + value + readme[stop:]
if check == "true":
    if stale:
        sys.exit("readme-figures: stale figures in README.md (scripts/readme-figures.sh writes them):\n\n" +
                 "\n\n".join(stale))
    if missing:
        print("README.md shows no row yet for " + ", ".join(missing) + ", nor the page's size with it: "
              "scripts/readme-figures.sh writes them")
    if new_share_rows:
        print("README.md shows no share row yet for " + ", ".join(new_share_rows) + ": scripts/readme-figures.sh writes it")
    print("README.md: every figure it has is the build's")
else:
    open(readme_path, "w").write(readme)
    print(f"README.md: {len(stale)} figure(s) written")
PY

timing_figures "$root/README.md" "$check" "$build" || status=$?
exit "$status"
