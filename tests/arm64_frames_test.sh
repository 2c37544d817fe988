#!/usr/bin/env bash
# The frame core cross-compiled for ARM64, where long double is a 128-bit format and the program's
# own extended type is the working precision, run under qemu-aarch64: the same frames as this build.
#   arm64_frames_test.sh SOURCE_DIR BUILD_DIR REFERENCE_SWEEP
# (tools/install-deps --test installs the cross compiler, qemu-user and libpng for arm64.)
set -eu
source=$1 build=$2 reference=$3
cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$source/tools/aarch64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DKRIVON_WERROR=ON -DKRIVON_FRAME_CORE_ONLY=ON > "$build.configure.log" 2>&1 ||
  { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j 8 --target krivon_frame_sweep > "$build.build.log" 2>&1 || { tail -30 "$build.build.log"; exit 1; }
exec "$source/tests/same_frames_test.sh" "$source/tests/golden" "$reference" "$build/krivon_frame_sweep" \
  qemu-aarch64 -L /usr/aarch64-linux-gnu
