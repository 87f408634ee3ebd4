#!/usr/bin/env bash
# The processor time the program takes while nothing happens: the run waiting after a
# hit, and Track XY at the start-up interval and at 1 ms. Each idle session sits still
# for 8 s and then exits by itself; the process's user and system time are sampled
# from /proc over 5 s of that, after 2 s to settle.
#   scripts/measure-idle-cpu.sh [build-dir]
set -euo pipefail
build=${1:-build}
app="$build/fuzzynav"
[ -x "$app" ] || { echo "no program at $app (build it first)" >&2; exit 1; }
[ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
hz=$(getconf CLK_TCK)
settle=2 window=5

cpu_ticks() {  # utime + stime of a process, in clock ticks
  # The command name is in parentheses and may hold blanks: count fields after it.
  sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'
}

printf '%-20s %8s %10s\n' session "cpu %" "wakeups/s"
for session in idle-hitwait idle-trackxy idle-trackxy-fast; do
  "$app" --script "$session" > /dev/null 2>&1 &
  pid=$!
  sleep "$settle"
  before=$(cpu_ticks "$pid")
  switches_before=$(awk '/ctxt_switches/ {s += $2} END {print s}' "/proc/$pid/status")
  sleep "$window"
  after=$(cpu_ticks "$pid")
  switches_after=$(awk '/ctxt_switches/ {s += $2} END {print s}' "/proc/$pid/status")
  wait "$pid" || echo "($session ended with status $?)" >&2
  awk -v s="$session" -v t=$((after - before)) -v hz="$hz" -v w="$window" \
      -v c=$((switches_after - switches_before)) \
      'BEGIN {printf "%-20s %8.2f %10.0f\n", s, 100 * t / hz / w, c / w}'
done
