#!/bin/bash
# dosbox_cycles_check.sh README.TXT: the line that README.TXT gives for the
# DOSBox prompt (the one after "Z:\> "), typed at DOSBox's prompt, sets the
# emulated CPU's cycles to max: DOSBox's own "config -get" says so before
# (its default) and after. DOSBox runs without a display (nothing is shown).
set -euo pipefail
readme=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
line=$(tr -d '\r' < "$readme" | sed -n 's/^ *Z:\\> //p')
[ "$(echo "$line" | grep -c .)" -eq 1 ] || { echo "README.TXT gives not one line for the DOSBox prompt: '$line'"; exit 1; }
mkdir -p "$work/c" "$work/home"
cat > "$work/dosbox.conf" << CONF
[sdl]
output=surface
[mixer]
nosound=true
[autoexec]
mount c $work/c
c:
config -get "cpu cycles" > C:\\BEFORE.TXT
$line
config -get "cpu cycles" > C:\\AFTER.TXT
exit
CONF
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME=$work/home timeout 60 dosbox -conf "$work/dosbox.conf" -noconsole \
  > "$work/dosbox.log" 2>&1 || true
before=$(tr -d '\r\n ' < "$work/c/BEFORE.TXT" 2> /dev/null || true)
after=$(tr -d '\r\n ' < "$work/c/AFTER.TXT" 2> /dev/null || true)
echo "cycles before '$line': '$before'; after: '$after'"
[ -n "$before" ] && [ "$before" != max ] && [ "$after" = max ]
