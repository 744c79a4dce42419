# What the scripts that run the DOS programs share: the programs (from
# programs.list), a display server of their own, DOSBox's configuration and
# the clean-up at exit. Sourced (bash), not run.

source "$(dirname "${BASH_SOURCE[0]}")/programs.sh"

# dos_stem_of NAME: the stem of a program named by its stem or its program
# name, the stem in any case; status 1 for no such program.
dos_stem_of() {
  local name=${1,,} stem
  for stem in "${dos_stems[@]}"; do
    if [ "$name" = "${stem,,}" ] || [ "$name" = "${dos_programs[$stem]}" ]; then
      echo "$stem"
      return 0
    fi
  done
  return 1
}

# start_xvfb SCREEN FOLDER: an Xvfb of its own (SCREEN as WxHxD) on a free
# display number, which it reports when ready; -noreset keeps it up when the
# last client leaves, for the next DOSBox run. Sets xvfb_pid and xvfb_display
# (":N"); its output goes to FOLDER/xvfb.log. Status 1, with that output on
# stderr, when it has not started within 10 seconds.
start_xvfb() {
  local screen=$1 folder=$2
  Xvfb -noreset -displayfd 3 -screen 0 "$screen" -nolisten tcp 3> "$folder/display" 2> "$folder/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$folder/display" ] && break; sleep 0.1; done
  [ -s "$folder/display" ] || { echo "Xvfb did not start:" >&2; cat "$folder/xvfb.log" >&2; return 1; }
  xvfb_display=:$(head -1 "$folder/display")
}

# write_dosbox_conf FILE DRIVE PROGRAM: DOSBox's configuration with the
# machine's own sections (read from stdin) and what every run shares: no
# sound or MIDI, DRIVE mounted as C: and PROGRAM run from it, then exit.
write_dosbox_conf() {
  local file=$1 drive=$2 program=$3
  {
    cat
    cat << CONF
[mixer]
nosound=true
[midi]
mpu401=none
mididevice=none
[autoexec]
mount c "$drive"
c:
$program
exit
CONF
  } > "$file"
}

# stop_and_remove FOLDER PID...: ends each process whose PID is set and
# removes FOLDER; the scripts' EXIT trap, e.g.
#   trap 'stop_and_remove "$work" "$dosbox_pid" "$xvfb_pid"' EXIT
stop_and_remove() {
  local folder=$1 pid
  shift
  for pid in "$@"; do
    [ -z "$pid" ] || kill "$pid" 2> /dev/null || true
  done
  rm -rf "$folder"
}
