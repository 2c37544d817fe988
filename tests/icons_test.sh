#!/usr/bin/env bash
# Icons kept in the repository are what the desktop's icon tool draws now: the page's (web/icons,
# kept because the page is built by Emscripten, without the desktop's libpng), and the drawing of
# every size the desktop installs (tests/golden/icons), each size drawn on its own.
#   icons_test.sh MAKE_ICON ICON_DIR WORK_DIR SIZE...
set -eu
make_icon=$1 icons=$2 work=$3
shift 3
[ $# -gt 0 ] || { echo "no icon sizes given"; exit 2; }
mkdir -p "$work"
status=0
for size in "$@"; do
  "$make_icon" "$work/krivon-$size.png" "$size"
  if ! cmp -s "$work/krivon-$size.png" "$icons/krivon-$size.png"; then
    echo "$icons/krivon-$size.png is not the icon drawn now; if the change is intended, run:"
    echo "  $make_icon $icons/krivon-$size.png $size"
    status=1
  fi
done
exit $status
