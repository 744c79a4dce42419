# The README's speed and time figures: measured on this machine by
# readme-figures.sh --measure into docs/measured.txt, one line a figure
# (what, its value, then after a # the day and the machine), and written
# from there into README.md, or compared with it. Timings vary from machine
# to machine and from run to run, so the suite never measures; it holds the
# README to the record. Sourced (bash), not run.

measured_record=$root/docs/measured.txt

# need_measure_name WHAT: ends the script with status 2 unless WHAT is a
# measurement of --measure.
need_measure_name() {
  case $1 in
    host|soak|suite|build|gifs|web|browsers|all) ;;
    *)
      echo "$script_name: --measure takes host, soak, suite, build, gifs, web, browsers or all, not '$1'" >&2
      exit 2
      ;;
  esac
}

# The seconds since some moment, to the microsecond.
now_seconds() { echo "${EPOCHREALTIME/,/.}"; }
elapsed_since() {
  python3 -c "import sys; print(f'{float(sys.argv[2]) - float(sys.argv[1]):.3f}')" "$1" "$(now_seconds)"
}
median() { printf '%s\n' "$@" | sort -g | sed -n "$((($# + 1) / 2))p"; }

# measure_host BUILD: "host_fps.NAME N" for each intro: the capture tool
# rendering 20,000 frames without writing them, start-up and artwork
# included, over the median of 5 timed runs after one untimed.
measure_host() {
  local build=$1 intro run start times
  local frames=20000
  for intro in "${intros[@]}"; do
    times=()
    for run in 0 1 2 3 4 5; do
      start=$(now_seconds)
      "$build/host/capture" --program "$intro" --asset "$root/assets/$intro/font.raw" --frames "$frames" > /dev/null
      [ "$run" = 0 ] || times+=("$(elapsed_since "$start")")
    done
    echo "host_fps.$intro $(python3 -c "import sys; print(round(int(sys.argv[1]) / float(sys.argv[2])))" \
      "$frames" "$(median "${times[@]}")")"
  done
}

# measure_soak BUILD: the soak benchmark's seconds, and its processes' peak
# memory (KiB) after 10,000 frames and after 1,000,000.
measure_soak() {
  local build=$1 start output
  start=$(now_seconds)
  output=$("$build/tests/soak_benchmark")
  echo "soak_seconds $(elapsed_since "$start")"
  awk '$2 == 10000 { if ($8 > early) early = $8 } $2 == 1000000 { if ($8 > late) late = $8 }
       END { print "soak_early_peak_kib " early; print "soak_peak_kib " late }' <<< "$output"
}

# measure_suite BUILD: the whole ctest run at -j8 (seconds and tests), and
# the test time of its web label; refused when a test fails, since a failing
# suite's time is not the suite's. It leaves out readme_figures_test, which
# holds the figures that it is measuring (and takes under a second).
measure_suite() {
  local build=$1 start seconds log
  log=$(mktemp)
  start=$(now_seconds)
  if ! ctest --test-dir "$build" -j 8 -E '^readme_figures_test$' > "$log" 2>&1; then
    tail -20 "$log" >&2
    rm -f "$log"
    echo "$script_name: the suite failed, so its time is not recorded" >&2
    exit 1
  fi
  seconds=$(elapsed_since "$start")
  echo "suite_seconds $seconds"
  echo "suite_tests $(ctest --test-dir "$build" -N | sed -n 's/^Total Tests: //p')"
  echo "web_test_seconds $(sed -n 's/^web *= *\([0-9.]*\) sec\*proc.*/\1/p' "$log")"
  echo "web_tests $(ctest --test-dir "$build" -N -L web | sed -n 's/^Total Tests: //p')"
  rm -f "$log"
}

# measure_build: a first build from nothing, as scripts/setup.sh makes it,
# into a scratch folder (the packages being installed already), 8 jobs at a
# time, as the suite runs, so that it leaves room on a shared machine.
measure_build() {
  local scratch start
  scratch=$(mktemp -d)
  source "$root/scripts/lib/configure.sh"
  start=$(now_seconds)
  configure_build "$root" "$scratch" > "$scratch.log" 2>&1 && cmake --build "$scratch" -j 8 >> "$scratch.log" 2>&1 ||
    { tail -20 "$scratch.log" >&2; rm -rf "$scratch" "$scratch.log"; exit 1; }
  echo "first_build_seconds $(elapsed_since "$start")"
  rm -rf "$scratch" "$scratch.log"
}

# measure_gifs BUILD: scripts/play-all.sh rendering the GIFs it makes where
# there is no display, into a scratch folder (seconds).
measure_gifs() {
  local build=$1 scratch start
  scratch=$(mktemp -d)
  start=$(now_seconds)
  bash "$root/scripts/play-all.sh" --gifs --build "$build" --out "$scratch" > /dev/null ||
    { rm -rf "$scratch"; exit 1; }
  echo "gifs_seconds $(elapsed_since "$start")"
  rm -rf "$scratch"
}

# measure_web BUILD: tests/web/browser_benchmark.py on the build's page in
# each engine, 2,000 frames a round, each intro also timed playing live for
# ten seconds: the engine's version, the frames a second of the module's
# frame and of painting the canvas (Chromium), the live rates (both).
measure_web() {
  local page=$1/web/index.html engine output
  for engine in chromium firefox; do
    output=$(python3 "$root/tests/web/browser_benchmark.py" --page "$page" --browser "$engine" --frames 2000 --live 10)
    python3 - "$engine" "$output" << 'PY'
import re, sys
engine, output = sys.argv[1:]
version = re.search(r"(?:Chrome|Firefox)/(\d+)", output).group(1)
print(f"{engine}_version {version}")
for name, frame, paint in re.findall(r"^\| (\w+) \| [\d,]+ bytes \| ([\d,]+) \| ([\d,]+) \|", output, re.M):
    if engine == "chromium":
        print(f"web_fps.{name} {frame.replace(',', '')}")
        print(f"web_paint_fps.{name} {paint.replace(',', '')}")
for name, rate in re.findall(r"^(\w+) live in the page: ([\d.]+) frames a second", output, re.M):
    print(f"{engine}_live.{name} {rate}")
PY
  done
}

# measure_browsers: the installed size (KiB) of the packages of the two
# browsers that only the web tests use.
measure_browsers() {
  dpkg-query -W -f '${Installed-Size}\n' chromium chromium-common firefox-esr |
    awk '{ kib += $1 } END { print "browsers_kib " kib }'
}

# record_measurements BUILD WHAT...: measures each WHAT and writes its lines
# into the record, in place of those it had.
record_measurements() {
  local build=$1 what stamp lines
  shift
  local measures=("$@")
  [[ " ${measures[*]} " != *" all "* ]] || measures=(host soak suite build gifs web browsers)
  stamp="$(date -u +%Y-%m-%d), $(nproc)-core $(lscpu | sed -n 's/^Model name: *//p' | head -1)"
  for what in "${measures[@]}"; do
    echo "readme-figures: measuring $what" >&2
    case $what in
      host) lines=$(measure_host "$build") ;;
      soak) lines=$(measure_soak "$build") ;;
      suite) lines=$(measure_suite "$build") ;;
      build) lines=$(measure_build) ;;
      gifs) lines=$(measure_gifs "$build") ;;
      web) lines=$(measure_web "$build") ;;
      browsers) lines=$(measure_browsers) ;;
    esac
    python3 - "$measured_record" "$stamp" "$lines" << 'PY'
import os, sys
path, stamp, lines = sys.argv[1:]
header = ["# The README's speed and time figures, measured by scripts/readme-figures.sh --measure",
          "# (what, value, # the day and the machine); the script writes them into README.md and",
          "# readme_figures_test holds README.md to them."]
record = {}
if os.path.exists(path):
    for line in open(path):
        if line.strip() and not line.startswith("#"):
            record[line.split()[0]] = line.rstrip("\n")
for line in lines.splitlines():
    key, value = line.split()
    record[key] = f"{key} {value} # {stamp}"
open(path, "w").write("\n".join(header + [record[key] for key in sorted(record)]) + "\n")
PY
  done
}

# timing_figures README CHECK BUILD: writes the README's speed and time
# figures from the record (and beside them the modules' sizes from BUILD),
# or (CHECK true) names each that differs, status 1.
timing_figures() {
  [ -f "$measured_record" ] || { echo "$script_name: no $measured_record (make it with --measure all)" >&2; return 1; }
  python3 - "$1" "$2" "$measured_record" "$3" "${intros[@]}" << 'PY'
import os, re, sys
readme_path, check, record_path, build, *intros = sys.argv[1:]
readme = open(readme_path).read()
record, machine = {}, {}
for line in open(record_path):
    if line.strip() and not line.startswith("#"):
        figure, comment = line.split("#", 1)
        key, value = figure.split()
        record[key] = float(value)
        machine[key] = comment.split(",", 1)[1].strip()

# An intro just added to programs.list has no measurements yet: its rows are
# the README's to gain once it is measured, not false figures.
unmeasured = [intro for intro in intros if f"host_fps.{intro}" not in record or f"web_fps.{intro}" not in record]
intros = [intro for intro in intros if intro not in unmeasured]

def need(key):
    if key not in record:
        sys.exit(f"readme-figures: {record_path} has no {key} (measure it with --measure)")
    return record[key]

def about(value):  # two significant figures, as a shared machine gives them
    digits = max(len(str(int(value))) - 2, 0)
    return f"{int(round(value, -digits)):,}"

def minutes(seconds):  # a time that people wait for, roughly
    if seconds < 90:
        return f"{max(round(seconds / 10), 1) * 10} seconds"
    whole = round(seconds / 60)
    return f"{whole} minutes"

host_rows = ["| intro | frames a second |", "|---|---|"]
host_rows += [f"| {intro} | about {about(need('host_fps.' + intro))} |" for intro in intros]
host_machine = machine.get(f"host_fps.{intros[0]}", "") if intros else ""
figures = [
    # (what, the README's text around it with (.*?) for each figure, the figures)
    ("the first build",
     r"the first build takes about (\d+ (?:seconds|minutes)), 8 jobs at a time on a (\d+)-core machine",
     [minutes(need("first_build_seconds")), machine.get("first_build_seconds", "0").split("-")[0]]),
    ("the suite on the front door", r"the whole test suite, about (\d+ (?:seconds|minutes))",
     [minutes(need("suite_seconds"))]),
    ("the GIFs' time", r"animated GIF instead, in about (\S+) s in all", [f"{round(need('gifs_seconds'))}"]),
    ("the browsers' size", r"two web browsers that only the tests use \(about (\S+) GB\)",
     [f"{need('browsers_kib') * 1024 / 1e9:.1f}"]),
    ("the host speeds' machine", r"on one core of this machine \((\d+)-core ([^,)]+),",
     host_machine.split("-core ", 1) if host_machine else ["?", "?"]),
    ("the host speeds", r"<!-- host-speed: written by scripts/readme-figures.sh -->\n(.*?)\n<!-- /host-speed -->",
     ["\n".join(host_rows)]),
    ("the soak benchmark", r"random keys \(about (\S+) s; peak memory (\S+) MB after 1,000,000 frames, (\S+) MB after",
     [f"{round(need('soak_seconds'))}", f"{need('soak_peak_kib') / 1024:.1f}",
      f"{need('soak_early_peak_kib') / 1024:.1f}"]),
    ("the suite's time", r"whole `ctest` run at `-j8` takes (\S+) s for its (\d+) tests",
     [f"{round(need('suite_seconds'))}", f"{int(need('suite_tests'))}"]),
    ("the web label's time", r"the web label's (\d+) tests take (\S+) s of test time",
     [f"{int(need('web_tests'))}", f"{round(need('web_test_seconds'))}"]),
]
def live(engine):  # the live rates of an engine's intros, as one rate or a range
    rates = sorted(f"{need(engine + '_live.' + intro):.2f}" for intro in intros)
    return rates[0] if rates[0] == rates[-1] else f"{rates[0]}-{rates[-1]}"

web_rows = ["| intro | module | frames a second: per-frame steps and present | painting the canvas |",
            "|---|---|---|---|"]
for intro in intros:
    module = os.path.join(build, "web", "modules", intro + ".wasm")
    if not os.path.exists(module):
        sys.exit(f"readme-figures: {module} is not built (run scripts/setup.sh)")
    web_rows.append(f"| `{intro}` | {round(os.path.getsize(module) / 1000)} KB | {about(need('web_fps.' + intro))} | "
                    f"{about(need('web_paint_fps.' + intro))} |")
web_machine = machine.get(f"web_fps.{intros[0]}", "?-core").split("-core")[0] if intros else "?"
figures += [
    ("the browser benchmark's engine", r"measures each intro in Chromium (\d+) \(median of five rounds of 2,000 "
     r"frames, on this project's (\d+)-core build machine", [str(int(need("chromium_version"))), web_machine]),
    ("the browser benchmark", r"<!-- web-speed: written by scripts/readme-figures.sh -->\n(.*?)\n<!-- /web-speed -->",
     ["\n".join(web_rows)]),
    ("the live rates", r"as a user sees it: (\S+) frames a second for each intro in Chromium (\d+), (\S+) in "
     r"Firefox ESR (\d+) \(over ten seconds",
     [live("chromium"), str(int(need("chromium_version"))), live("firefox"), str(int(need("firefox_version")))]),
]
stale, replacements = [], []
for name, pattern, values in figures:
    # The README wraps its lines: a space in a pattern is any white space.
    found = re.search(pattern.replace(" ", r"\s+"), readme, re.S)
    if not found:
        sys.exit(f"readme-figures: README.md has no place for {name} ({pattern})")
    said = [found.group(i + 1) for i in range(len(values))]
    if said != values:
        stale.append(f"{name}: README.md says {said}, {record_path} gives {values}")
    replacements += [(found.start(i + 1), found.end(i + 1), value) for i, value in enumerate(values)]
for start, stop, value in sorted(replacements, reverse=True):
    readme = readme[:start] + value + readme[stop:]
if check == "true":
    if stale:
        sys.exit("readme-figures: stale speed or time figures in README.md (scripts/readme-figures.sh writes them "
                 "from docs/measured.txt):\n" + "\n".join(stale))
    if unmeasured:
        print("docs/measured.txt has no speeds yet for " + ", ".join(unmeasured) + ": "
              "scripts/readme-figures.sh --measure host --measure web measures them")
    print("README.md: every speed and time figure is the record's")
else:
    open(readme_path, "w").write(readme)
    print(f"README.md: {len(stale)} speed or time figure(s) written")
PY
}
