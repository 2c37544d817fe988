#!/usr/bin/env bash
# The frame core built by Emscripten, as the page runs it (its own extended type, products and
# quotients in 32-bit halves), run by Node.js: the same frames as this build.
#   wasm_frames_test.sh SOURCE_DIR BUILD_DIR REFERENCE_SWEEP
set -eu
source=$1 build=$2 reference=$3
export NODE_PATH=/usr/share/nodejs  # where Debian's Emscripten finds its node modules
emcmake cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKRIVON_WERROR=ON -DKRIVON_FRAME_CORE_ONLY=ON \
  > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j 8 --target krivon_frame_sweep > "$build.build.log" 2>&1 || { tail -30 "$build.build.log"; exit 1; }
exec "$source/tests/same_frames_test.sh" "$source/tests/golden" "$reference" "$build/krivon_frame_sweep.js" node
