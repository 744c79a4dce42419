#!/bin/bash
# window_test.sh PROGRAM NAME FONT_RAW SCREENSHOT_CHECK CLOSE_WINDOW MODE
#
# Plays a host program in a window on a display server of its own and
# checks, from screenshots of the window, that it shows the program's frames
# at the 4:3 shape, at the largest whole scale that fits, centred on black;
# then ends it the way a person does. MODE is
#   picture     a screenshot shows one of the program's frames; Esc ends it with 0
#   keys        the key viewer: a held grey key and its release reach the
#               keyboard service as their set 1 bytes, F11 and the Enter of
#               Alt+Enter never do; closing the window ends it with 0
#   first_size  on desktops of several sizes the window opens at the largest
#               whole scale that fits, and its title names the keys
#   resize      the window resized, and full screen on F11 and on Alt+Enter
#               and back, keeps the frame whole at the scale that fits
# The display server runs a window manager, Openbox as Debian sets it up,
# whose borders the first size must leave room for.
set -euo pipefail
program=$1 name=$2 font=$3 screenshot_check=$4 close_window=$5 mode=$6
source "$(cd "$(dirname "$0")/../.." && pwd)/scripts/lib/dosbox.sh"

for tool in Xvfb xdotool import openbox xprop; do
  command -v "$tool" > /dev/null ||
    { echo "window test: $tool is not installed (packages xvfb, xdotool, imagemagick, openbox, x11-utils)"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid= wm_pid= program_pid= window=
finish() {
  [[ -n $program_pid ]] && kill -CONT "$program_pid" 2> /dev/null && kill "$program_pid" 2> /dev/null
  [[ -n $wm_pid ]] && kill "$wm_pid" 2> /dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2> /dev/null
  rm -rf "$work"
}
trap finish EXIT

# start SCREEN: a desktop of SCREEN (WxH), a display server with its window
# manager, and the program on it.
start() {
  rm -f "$work/display"
  start_xvfb "$1x24" "$work" 2>&1 || exit 1
  export DISPLAY=$xvfb_display
  mkdir -p "$work/home"
  rm -f "$work/wm_ready"
  # Openbox runs its start-up command once it manages the screen.
  HOME=$work/home openbox --sm-disable --startup "touch $work/wm_ready" > "$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do [[ -e $work/wm_ready ]] && break; sleep 0.1; done
  [[ -e $work/wm_ready ]] || { echo "Openbox did not start:"; cat "$work/openbox.log"; exit 1; }
  # PROGRAM_PRELOAD: libraries the program (only) starts with, for the
  # sanitizer build (see CMakeLists.txt).
  env ${PROGRAM_PRELOAD:+LD_PRELOAD="$PROGRAM_PRELOAD"} "$program" > "$work/output" 2>&1 &
  program_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program_pid" | head -1) || true
  [[ -n $window ]] || { echo "$name opened no window:"; cat "$work/output"; exit 1; }
  echo "$name opened window $window on a $1 screen: $(size_of_window)"
  xdotool windowfocus --sync "$window"
}

size_of_window() { xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p'; }

# expect_size WxH: the window reaches that size (the program answers a
# change of size or full screen in its own time).
expect_size() {
  for _ in $(seq 50); do [[ $(size_of_window) == "$1" ]] && return 0; sleep 0.1; done
  echo "the window is $(size_of_window), not $1"
  exit 1
}

# Stops the program while its window is photographed, so the picture is one
# whole frame, then checks it against the program's own frames; a busy
# machine may take a while to show the first frame or to deliver a key, so
# it tries again a few times.
check_screenshot() {  # label, extra screenshot_check arguments...
  local label=$1; shift
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    sleep 0.5
    kill -STOP "$program_pid"
    import -window "$window" -depth 8 "ppm:$work/$label.ppm"
    kill -CONT "$program_pid"
    if "$screenshot_check" --screenshot "$work/$label.ppm" --program "$name" --asset "$font" "$@" > "$work/check" 2>&1; then
      echo "$label: $(cat "$work/check")"
      return 0
    fi
  done
  echo "$label: $(cat "$work/check")"
  exit 1
}

# expect_shown LABEL SIZE 'factor S) at (X, Y)' ARGS...: the window is SIZE
# and shows a frame at that factor and place.
expect_shown() {
  local label=$1 size=$2 place=$3; shift 3
  expect_size "$size"
  check_screenshot "$label" "$@"
  grep -qF "(factor $place of $size" "$work/check" || { echo "$label: expected factor $place of $size"; exit 1; }
}

end_with() {  # what ends it
  local status=0
  for _ in $(seq 100); do kill -0 "$program_pid" 2> /dev/null || break; sleep 0.1; done
  wait "$program_pid" || status=$?
  program_pid=
  echo "$1 ended $name with status $status"
  [[ $status == 0 ]] || { cat "$work/output"; exit 1; }
}

stop_desktop() {
  kill "$wm_pid" "$xvfb_pid"
  wait "$wm_pid" "$xvfb_pid" 2> /dev/null || true
  wm_pid= xvfb_pid=
}

case $mode in
  picture)
    start 1280x1024
    check_screenshot playing --frames 3000
    xdotool key --delay 0 Escape
    end_with Esc
    ;;
  keys)
    start 1280x1024
    # Right is a grey key: E0h, then its make code 4Dh (E0h itself counts as
    # a release of 60h in the keyboard service, which the viewer shows).
    xdotool keydown Right
    check_screenshot held_right --frames 100 --key 2:E0 --key 2:4D
    xdotool keyup Right
    typed=(--key 2:E0 --key 2:4D --key 3:E0 --key 3:CD)
    check_screenshot released_right --frames 100 "${typed[@]}"
    xdotool key --delay 0 a
    typed+=(--key 4:1E --key 4:9E)
    check_screenshot typed_a --frames 100 "${typed[@]}"
    # F11 goes to the window alone, twice: full screen and back.
    xdotool key --delay 0 F11
    expect_size 1280x1024
    xdotool key --delay 0 F11
    expect_size 960x720
    check_screenshot after_f11 --frames 100 "${typed[@]}"
    # Of Alt+Enter the intro sees Alt (38h, B8h) but not the Enter (1Ch, 9Ch),
    # even when Alt comes up first.
    xdotool keydown alt keydown Return
    expect_size 1280x1024
    xdotool keyup alt keyup Return
    typed+=(--key 5:38 --key 5:B8)
    check_screenshot after_alt_enter --frames 100 "${typed[@]}"
    xdotool keydown alt key --delay 0 Return keyup alt
    expect_size 960x720
    check_screenshot after_alt_enter_again --frames 100 "${typed[@]}" --key 6:38 --key 6:B8
    "$close_window" "$window"
    end_with "closing the window"
    ;;
  first_size)
    # The desktop, and the window that fits it with its borders: 4:3 at the
    # largest whole factor. The sizes are those of Openbox's borders here.
    sizes=(
      1366x768:960x720
      1280x745:960x720
      1280x744:640x480
      1024x768:960x720
      800x600:640x480
      3840x2160:2560x1920
      5120x2880:3520x2640
    )
    for case in "${sizes[@]}"; do
      screen=${case%:*} expected=${case#*:}
      start "$screen"
      borders=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = //p')
      [[ $borders == "1, 1, 20, 5" ]] ||
        { echo "the window's borders (left, right, top, bottom) are $borders, not those these sizes assume"; exit 1; }
      expect_size "$expected"
      title=$(xdotool getwindowname "$window")
      echo "title: $title"
      [[ $title == "$name: Esc ends, Alt+Enter full screen" ]] || { echo "the title does not name the keys"; exit 1; }
      xdotool key --delay 0 Escape
      end_with Esc
      stop_desktop
    done
    ;;
  resize)
    start 1366x768
    expect_shown first 960x720 '3) at (0, 0)' --frames 3000
    # Any size: the largest whole factor that fits, centred, black around
    # (each size fits the screen with the borders, so all of it shows).
    resized=(
      '1000x740:3) at (20, 10)'
      '700x300:1) at (190, 30)'
      '1300x500:2) at (330, 10)'
      '320x240:1) at (0, 0)'
    )
    for case in "${resized[@]}"; do
      size=${case%%:*} place=${case#*:}
      xdotool windowmove "$window" 0 0 windowsize "$window" "${size%x*}" "${size#*x}"
      expect_shown "resized_$size" "$size" "$place" --frames 3000
    done
    xdotool windowsize "$window" 700 300
    # The Alt of Alt+Enter reaches the key viewer (38h, B8h) as every key but
    # the window's own does.
    typed=()
    for keys in F11 alt+Return; do
      [[ $keys == F11 ]] || typed=(--key 1:38 --key 1:B8)
      xdotool key --delay 0 "$keys"
      expect_shown "full_screen_$keys" 1366x768 '3) at (203, 24)' --frames 3000 "${typed[@]}"
      xdotool key --delay 0 "$keys"
      expect_shown "back_from_$keys" 700x300 '1) at (190, 30)' --frames 3000 "${typed[@]}"
    done
    xdotool key --delay 0 Escape
    end_with Esc
    ;;
  *)
    echo "unknown mode $mode"; exit 2 ;;
esac
