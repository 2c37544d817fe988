#!/usr/bin/env bash
# Builds the web page with Emscripten, installs the pinned browser driver, writes the frames the
# desktop renderer draws, and runs the page in Debian's chromium (which asks the frame dump where
# the shared layout rule puts the picture in the page's boxes).
#   run_web_test.sh BUILD_DIR SOURCE_DIR FRAME_DUMP
set -eu
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
dump=$3
export NODE_PATH=/usr/share/nodejs  # where Debian's Emscripten finds its node modules
web=$build/web
emcmake cmake -S "$src" -B "$web" -DCMAKE_BUILD_TYPE=Release -DKRIVON_WERROR=ON >"$build/web-configure.log" 2>&1 ||
  { cat "$build/web-configure.log"; exit 1; }
cmake --build "$web" -j "$(nproc)"

node_dir=$build/web-node
mkdir -p "$node_dir"
cp "$src/tests/web/package.json" "$src/tests/web/package-lock.json" "$src/tests/web/web_test.mjs" "$node_dir/"
(cd "$node_dir" && npm ci --no-audit --no-fund --loglevel=error)

frames=$build/web-frames
mkdir -p "$frames"
"$dump" "$frames/golden.bin" --golden "$src/tests/golden/initial.png"
for view in zoom_out_12 zoom_out_28 zoom_out_limit; do
  "$dump" "$frames/$view.bin" --golden "$src/tests/golden/$view.png"
done
"$dump" "$frames/closing.txt" --closing-text
"$dump" "$frames/page_facts.json" --page-facts
for key in plus minus left right; do "$dump" "$frames/$key.bin" "$key"; done
"$dump" "$frames/plus_minus.bin" plus minus
"$dump" "$frames/plus_plus.bin" plus plus
"$dump" "$frames/plus_left.bin" plus left
"$dump" "$frames/plus_left.txt" --readout plus left
"$dump" "$frames/initial.txt" --readout
"$dump" "$frames/initial_curve.txt" --curve
"$dump" "$frames/plus.txt" --readout plus
"$dump" "$frames/left_left.bin" left left
"$dump" "$frames/left_left_left.bin" left left left

cd "$node_dir"
node web_test.mjs "$web/page" "$frames" "$dump"
