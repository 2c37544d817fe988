#!/usr/bin/env bash
# Without a usable display the program prints exactly "gr. error" and a newline and exits 1,
# quickly: no display at all, X11 asked for with none running, and SDL's invisible drivers.
set -u
krivon=$1
fail=0
check() {  # NAME EXPECTED_STDERR ENV...
  local name=$1 reason=$2; shift 2
  local out err status
  out=$(timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY "$@" "$krivon" 2>"$work/err" </dev/null)
  status=$?
  err=$(cat "$work/err")
  if [ "$out" != "gr. error" ] || [ $status -ne 1 ]; then
    echo "FAIL $name: status $status, output '$out'"; fail=1
  elif [ "$err" != "$reason" ]; then
    echo "FAIL $name: standard error '$err' instead of '$reason'"; fail=1
  else
    echo "ok   $name"
  fi
  # $(...) drops trailing newlines: check the exact bytes too.
  if [ "$(timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY "$@" "$krivon" 2>/dev/null </dev/null | od -c | head -1)" \
       != "$(printf 'gr. error\n' | od -c | head -1)" ]; then
    echo "FAIL $name: output is not exactly 'gr. error' and one newline"; fail=1
  fi
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
check "no display" "krivon: no display: DISPLAY and WAYLAND_DISPLAY are unset" env
check "x11 without a server" "krivon: SDL_VIDEODRIVER=x11 found no display: x11 not available" env SDL_VIDEODRIVER=x11
check "a display that is not there" 'krivon: cannot open display ":97531"' env DISPLAY=:97531
check "x11 naming no server" "krivon: SDL_VIDEODRIVER=x11 found no display: x11 not available" \
  env SDL_VIDEODRIVER=x11 DISPLAY=:97531
check "offscreen driver" "krivon: SDL_VIDEODRIVER=offscreen draws nothing you can see" env SDL_VIDEODRIVER=offscreen
check "dummy driver" "krivon: SDL_VIDEODRIVER=dummy draws nothing you can see" env SDL_VIDEODRIVER=dummy
# A Wayland display named but not there; SDL's own line about XDG_RUNTIME_DIR may come first.
out=$(timeout 10 env -u DISPLAY WAYLAND_DISPLAY=krivon-no-such-display "$krivon" 2>"$work/err" </dev/null)
status=$?
if [ "$out" = "gr. error" ] && [ $status -eq 1 ] &&
   [ "$(tail -1 "$work/err")" = 'krivon: cannot open Wayland display "krivon-no-such-display"' ]; then
  echo "ok   wayland naming no server"
else
  echo "FAIL wayland naming no server: status $status, output '$out', $(cat "$work/err")"; fail=1
fi

# --terminal without a terminal: the window is not tried, and the one reason says so.
out=$(timeout 10 "$krivon" --terminal 2>"$work/err" </dev/null)
status=$?
if [ "$out" = "gr. error" ] && [ $status -eq 1 ] &&
   [ "$(cat "$work/err")" = "krivon: --terminal: standard input is not a terminal" ]; then
  echo "ok   --terminal without a terminal"
else
  echo "FAIL --terminal without a terminal: status $status, output '$out', $(cat "$work/err")"; fail=1
fi

# Closed standard streams are opened on /dev/null; "gr. error" that cannot be written is reported.
result() {  # NAME STATUS WANTED_STATUS TEXT WANTED_TEXT
  if [ "$2" -ne "$3" ] || [ "$4" != "$5" ]; then
    echo "FAIL $1: status $2, '$4' instead of '$5'"; fail=1
  else
    echo "ok   $1"
  fi
}
unset DISPLAY WAYLAND_DISPLAY
out=$(timeout 10 "$krivon" <&- 2>/dev/null); result "standard input closed" $? 1 "$out" "gr. error"
out=$(timeout 10 "$krivon" 2>&-); result "standard error closed" $? 1 "$out" "gr. error"
err=$(timeout 10 "$krivon" 2>&1 >&- </dev/null)
result "standard output closed" $? 1 "$(printf '%s' "$err" | tail -1)" \
  "krivon: could not write to standard output: it was closed"
err=$(timeout 10 "$krivon" 2>&1 >/dev/full </dev/null)
result "standard output on a full disk" $? 1 "$(printf '%s' "$err" | tail -1)" \
  "krivon: could not write to standard output: No space left on device"
exit $fail
