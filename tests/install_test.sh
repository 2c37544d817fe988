#!/usr/bin/env bash
# The installed tree and the Debian package: the program, its desktop entry, metainfo, icons and
# manual, each checked with the tool a distribution checks it with (a missing tool is said, and
# its check skipped: tools/install-deps --test installs them all).
#   install_test.sh BUILD_DIR
set -u
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; fail=1; fi; }
have() { command -v "$1" >/dev/null 2>&1 || { echo "skip $2: $1 is not installed"; return 1; }; }

cmake --install "$build" --prefix "$work/usr" >/dev/null || { echo "FAIL cmake --install"; exit 1; }
p=$work/usr
id=org.example.krivon
desktop=$p/share/applications/$id.desktop
check "bin/krivon is an executable" '[ -x "$p/bin/krivon" ]'
have desktop-file-validate "the desktop entry" &&
  check "desktop entry passes desktop-file-validate" 'desktop-file-validate "$desktop"'
check "desktop entry starts krivon with its icon" 'grep -qx "Exec=krivon" "$desktop" && grep -qx "Icon=krivon" "$desktop"'
for size in 16 24 32 48 64 128 256; do
  icon=$p/share/icons/hicolor/${size}x${size}/apps/krivon.png
  check "icon is a $size x $size PNG" '[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d " \n")" = "89504e470d0a1a0a" ] &&
    [ "$(od -An -tu4 --endian=big -j16 -N8 "$icon" | tr -s " ")" = " $size $size" ]'
done
metainfo=$p/share/metainfo/$id.metainfo.xml
if have appstreamcli "the metainfo"; then
  check "metainfo passes appstreamcli validate --pedantic" 'appstreamcli validate --pedantic --no-net "$metainfo" >/dev/null'
  check "appstreamcli compose makes a component of the installed tree" \
    'appstreamcli compose --no-net --result-root="$work/catalog" --origin=krivon "$work" >/dev/null 2>&1 &&
     zcat "$work"/catalog/usr/share/swcatalog/xml/krivon.xml.gz | grep -q "<id>$id</id>"'
fi
manual=$p/share/man/man1/krivon.1.gz
check "manual page krivon(1) names the options, keys, exit status and environment" \
  'for s in OPTIONS KEYS "EXIT STATUS" ENVIRONMENT "SEE ALSO"; do zcat "$manual" | grep -q "^\.SH $s" || exit 1; done'
have mandoc "the manual's lint" &&
  check "manual has no warning under mandoc -Tlint -W warning" '[ -z "$(zcat "$manual" | mandoc -Tlint -W warning 2>&1)" ]'
have man "the manual under man --warnings" &&
  check "manual is clean under man --warnings" \
    '[ -z "$(MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)" ]'
have lexgrog "the manual's NAME line" &&
  check "NAME line survives lexgrog as written" \
    '[ "$(lexgrog "$manual" | sed "s/^[^:]*: //")" = "\"krivon - full-screen viewer to plot the graph of sin(x)*x^2/4\"" ]'
check "gr. error without a display, from the installed binary" \
  '[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$p/bin/krivon" 2>/dev/null)" = "gr. error" ]'

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null 2>&1
deb=$(ls "$work"/deb/krivon_*.deb 2>/dev/null | head -1)
check "cpack -G DEB builds krivon_*.deb" '[ -n "$deb" ]'
if [ -n "$deb" ]; then
  depends=$(dpkg-deb -f "$deb" Depends)
  check "the package depends on SDL2 and libpng ($depends)" \
    'echo "$depends" | grep -q "libsdl2-2.0-0" && echo "$depends" | grep -q "libpng16-16"'
  dpkg-deb -c "$deb" >"$work/contents.txt"
  check "the package holds the installed files" \
    'for f in ./usr/bin/krivon applications/$id.desktop metainfo/$id.metainfo.xml man1/krivon.1.gz \
              256x256/apps/krivon.png doc/krivon/copyright doc/krivon/changelog.gz; do
       grep -q "$f" "$work/contents.txt" || exit 1; done'
  if have lintian "the package's lint"; then
    lintian --pedantic -I "$deb" >"$work/lintian.txt" 2>&1
    check "lintian --pedantic: no error, no warning" '! grep -E "^(E|W):" "$work/lintian.txt"'
    grep -E "^(I|P|X):" "$work/lintian.txt" | sed 's/^/     lintian /'
  fi
fi
exit $fail
