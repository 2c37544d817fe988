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
exit $fail
