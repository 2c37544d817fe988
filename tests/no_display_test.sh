#!/usr/bin/env bash
# Without a usable display the program prints exactly "gr. error" and a newline and exits 1,
# quickly: no display at all, X11 asked for with none running, and SDL's invisible drivers.
set -u
krivon=$1
fail=0
check() {
  local name=$1; shift
  local out status
  out=$(timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY "$@" "$krivon" 2>/dev/null </dev/null)
  status=$?
  if [ "$out" != "gr. error" ] || [ $status -ne 1 ]; then
    echo "FAIL $name: status $status, output '$out'"; fail=1
  else
    echo "ok   $name"
  fi
  # $(...) drops trailing newlines: check the exact bytes too.
  if [ "$(timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY "$@" "$krivon" 2>/dev/null </dev/null | od -c | head -1)" \
       != "$(printf 'gr. error\n' | od -c | head -1)" ]; then
    echo "FAIL $name: output is not exactly 'gr. error' and one newline"; fail=1
  fi
}
check "no display" env
check "x11 without a server" env SDL_VIDEODRIVER=x11
check "x11 naming no server" env SDL_VIDEODRIVER=x11 DISPLAY=:97531
check "wayland naming no server" env WAYLAND_DISPLAY=krivon-no-such-display
check "offscreen driver" env SDL_VIDEODRIVER=offscreen
check "dummy driver" env SDL_VIDEODRIVER=dummy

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
err=$(timeout 10 "$krivon" 2>&1 >&-)
result "standard output closed" $? 1 "$(printf '%s' "$err" | tail -1)" \
  "krivon: could not write to standard output: it was closed"
err=$(timeout 10 "$krivon" 2>&1 >/dev/full)
result "standard output on a full disk" $? 1 "$(printf '%s' "$err" | tail -1)" \
  "krivon: could not write to standard output: No space left on device"
exit $fail
