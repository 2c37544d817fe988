#!/usr/bin/env bash
# Measures start-up to the first frame under a private Xvfb screen, Krivon against the bare SDL
# program.   bench/startup.sh [-w] BUILD_DIR [RUNS]      (-w: with the openbox window manager)
set -eu
wm=0
[ "${1:-}" = "-w" ] && { wm=1; shift; }
build=${1:-build}
runs=${2:-21}
n=$(( (RANDOM % 400) + 500 )); while [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done
Xvfb :$n -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
wmpid=""
trap 'kill $wmpid $xvfb 2>/dev/null; wait 2>/dev/null' EXIT
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
if [ $wm = 1 ]; then DISPLAY=:$n openbox >/dev/null 2>&1 & wmpid=$!; sleep 1; fi
DISPLAY=:$n "$build/bench/krivon_startup" "$build/bench/libkrivon_present_probe.so" "$build/krivon" \
  "$build/bench/krivon_sdl_baseline" "$runs"
