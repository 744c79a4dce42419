# The intros, read from programs.list, the one list of every fact about them
# (its header says what each column means). Sourced (bash), not run. Sets, in
# playing and shipping order, intros (the names) and dos_stems (the stems),
# and for each name: dos_stem_of_program, cycle_of (0 for none),
# checked_frames_of, traced_frames_of, play_frames_of, still_frame_of,
# loop_frames_of, artwork_of and about_of; dos_programs maps a stem to its name.
# The list's form is checked where the build reads it (cmake/programs.cmake).

intros=()
dos_stems=()
declare -A dos_programs=() dos_stem_of_program=() cycle_of=() checked_frames_of=() traced_frames_of=() \
  play_frames_of=() still_frame_of=() loop_frames_of=() artwork_of=() about_of=()
while read -r program_name program_stem program_cycle program_checked program_traced program_play \
  program_still program_loop program_artwork program_about; do
  [ -n "$program_name" ] && [ "${program_name:0:1}" != "#" ] || continue
  [ "$program_cycle" = none ] && program_cycle=0
  [ "$program_checked" = - ] && program_checked=$((program_cycle + 1))
  [ "$program_traced" = - ] && program_traced=$program_cycle
  intros+=("$program_name")
  dos_stems+=("$program_stem")
  dos_programs[$program_stem]=$program_name
  dos_stem_of_program[$program_name]=$program_stem
  cycle_of[$program_name]=$program_cycle
  checked_frames_of[$program_name]=$program_checked
  traced_frames_of[$program_name]=$program_traced
  play_frames_of[$program_name]=$program_play
  still_frame_of[$program_name]=$program_still
  loop_frames_of[$program_name]=$program_loop
  artwork_of[$program_name]=$program_artwork
  about_of[$program_name]=$program_about
done < "$(dirname "${BASH_SOURCE[0]}")/../../programs.list"
unset program_name program_stem program_cycle program_checked program_traced program_play program_still \
  program_loop program_artwork program_about
[ ${#intros[@]} -gt 0 ] || { echo "programs.list lists no programs" >&2; exit 1; }
