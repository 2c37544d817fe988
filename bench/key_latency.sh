#!/usr/bin/env bash
# Measures key to pixels under a private Xvfb screen with the openbox window manager, Krivon against
# the bare SDL program, at the initial view, 28 presses of minus and minus until it stops.
#   bench/key_latency.sh BUILD_DIR [WIDTHxHEIGHT] [TRIALS]
set -eu
build=${1:-build}
size=${2:-640x480}
trials=${3:-7}
n=$(( (RANDOM % 400) + 500 )); while [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done
Xvfb :$n -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 & xvfb=$!
wmpid=""
trap 'kill $wmpid $xvfb 2>/dev/null; wait 2>/dev/null' EXIT
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
DISPLAY=:$n openbox >/dev/null 2>&1 & wmpid=$!; sleep 1
DISPLAY=:$n "$build/bench/krivon_key_latency" "$build/bench/libkrivon_present_probe.so" "$build/krivon" \
  "$build/bench/krivon_sdl_baseline" "$trials"
