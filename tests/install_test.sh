#!/usr/bin/env bash
# The installed tree and the Debian package hold the program, its desktop entry, icon and manual.
#   install_test.sh BUILD_DIR
set -u
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; fail=1; fi; }

cmake --install "$build" --prefix "$work/usr" >/dev/null || { echo "FAIL cmake --install"; exit 1; }
p=$work/usr
check "bin/krivon is an executable" '[ -x "$p/bin/krivon" ]'
check "desktop entry passes desktop-file-validate" 'desktop-file-validate "$p/share/applications/krivon.desktop"'
check "desktop entry starts krivon with its icon" \
  'grep -qx "Exec=krivon" "$p/share/applications/krivon.desktop" && grep -qx "Icon=krivon" "$p/share/applications/krivon.desktop"'
icon=$p/share/icons/hicolor/128x128/apps/krivon.png
check "icon is a 128 x 128 PNG" '[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d " \n")" = "89504e470d0a1a0a" ] &&
  [ "$(od -An -tu1 -j16 -N8 "$icon" | tr -s " ")" = " 0 0 0 128 0 0 0 128" ]'
check "manual page krivon(1) names the keys, exit status and environment" \
  'zcat "$p/share/man/man1/krivon.1.gz" | grep -q "^\.TH KRIVON 1" &&
   for s in KEYS "EXIT STATUS" ENVIRONMENT; do zcat "$p/share/man/man1/krivon.1.gz" | grep -q "^\.SH $s" || exit 1; done'
check "gr. error without a display, from the installed binary" \
  '[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$p/bin/krivon" 2>/dev/null)" = "gr. error" ]'

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null 2>&1
deb=$(ls "$work"/deb/krivon_*.deb 2>/dev/null | head -1)
check "cpack -G DEB builds krivon_*.deb" '[ -n "$deb" ]'
if [ -n "$deb" ]; then
  depends=$(dpkg-deb -f "$deb" Depends)
  check "the package depends on SDL2 and libpng ($depends)" \
    'echo "$depends" | grep -q "libsdl2-2.0-0" && echo "$depends" | grep -q "libpng16-16"'
  check "the package holds the installed files" \
    'dpkg-deb -c "$deb" | grep -q "./usr/bin/krivon$" && dpkg-deb -c "$deb" | grep -q "applications/krivon.desktop" &&
     dpkg-deb -c "$deb" | grep -q "man1/krivon.1.gz" && dpkg-deb -c "$deb" | grep -q "apps/krivon.png"'
fi
exit $fail
