#!/usr/bin/env bash
# Plays one of the ready-to-run DOS files of dist/ in DOSBox:
#
#   scripts/dosbox-play.sh NAME [--dist DIR]
#
#   NAME        an intro of programs.list, by its name or its DOS name
#               (listed below)
#   --dist DIR  where the ready-to-run files are (default dist/)
#   --help      show this text
#
# DOSBox gets a 386-class machine running as fast as the host allows, so the
# intro keeps its 70 frames a second, a 4:3 window three times the size of
# the screen, and no sound. Esc ends the intro and DOSBox with it. The
# picture is exact: OpenGL without bilinear filtering (openglnb) stretches the
# 3x picture to 4:3 by repeating rows, where plain opengl would blend them
# into colours the intro never shows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/options.sh"
source "$root/scripts/lib/dosbox.sh"
dist=$root/dist
name=
while [ $# -gt 0 ]; do
  case $1 in
    --dist) need_value "$@"; dist=$(realpath -m "$2"); shift 2 ;;
    -*) other_argument "$1" ;;
    *) [ -z "$name" ] || refuse_argument "$1"; name=$1; shift ;;
  esac
done
[ -n "$name" ] || { echo "dosbox-play: which intro? (${intros[*]}; see --help)" >&2; exit 2; }
stem=$(dos_stem_of "$name") || { echo "dosbox-play: unknown intro '$name' (${intros[*]})" >&2; exit 2; }
[ -f "$dist/$stem.EXE" ] || { echo "dosbox-play: no $dist/$stem.EXE (make it with scripts/make-dist.sh)" >&2; exit 1; }
command -v dosbox > /dev/null || { echo "dosbox-play: DOSBox is not installed (Debian package dosbox)" >&2; exit 1; }
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || { echo "dosbox-play: DOSBox needs a display" >&2; exit 1; }

# The program runs from a copy, so dist/ stays as it was shipped.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$dist/$stem.EXE" "$work/"
write_dosbox_conf "$work/dosbox.conf" "$work" "$stem.EXE" << CONF
[sdl]
output=openglnb
windowresolution=original
[render]
aspect=true
scaler=normal3x
[cpu]
core=dynamic
cputype=386
cycles=max
CONF
SDL_AUDIODRIVER=dummy dosbox -conf "$work/dosbox.conf" -noconsole > /dev/null
