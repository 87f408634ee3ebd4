#!/usr/bin/env bash
# Runs every benchmark of a build and writes a summary next to it.
set -euo pipefail
build=${1:-build}
summary="$build/bench-summary.txt"
[ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && export QT_QPA_PLATFORM=offscreen
shopt -s nullglob
benches=("$build"/bench/bench_*)
if [ ${#benches[@]} -eq 0 ]; then
  echo "No benchmarks in $build/bench (is Google Benchmark installed?)" >&2
  exit 1
fi
{
  echo "fuzzynav benchmarks, $(date -u +%Y-%m-%dT%H:%M:%SZ), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
  for b in "${benches[@]}"; do
    [ -f "$b" ] && [ -x "$b" ] || continue  # not the build's *_autogen folders
    echo
    echo "== $(basename "$b")"
    "$b" --benchmark_min_time=0.2 2>&1
  done
  if [ -x "$build/fuzzynav" ]; then
    echo
    echo "== sustained tick rate of the window at a 1 ms interval (5 s)"
    "$build/fuzzynav" --measure-ticks 5 2>&1 || echo "(measuring mode failed)"
  fi
} | tee "$summary"
echo "Summary written to $summary"
