#!/usr/bin/env bash
# Starts the simulator; without a display, makes a picture of it instead.
set -euo pipefail
build=${1:-build}
if [ -x "$build/fuzzynav" ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    out="$build/fuzzynav-screenshot.png"
    echo "No display found: saving a picture of the simulator to $out instead."
    exec "$build/fuzzynav" --screenshot "$out"
  fi
  exec "$build/fuzzynav"
fi
# Core-only build: a short demonstration of the navigator's fuzzy systems.
exec "$build/fuzzynav-cli" demo
