#!/usr/bin/env bash
# The extended type's test against Boost 1.81 cross-compiled for ARM64, where there is no x87, and
# run under qemu-aarch64 on fewer operations than natively (qemu is slow). Boost is header only: the
# cross build reads the host's headers, found through the host's Boost CMake folder.
#   arm64_extended_test.sh SOURCE_DIR BUILD_DIR BOOST_DIR [gtest arguments]
# A longer run (about 40 s for a million): KRIVON_EXTENDED_OPERATIONS=1000000 arm64_extended_test.sh ...
# (tools/install-deps --test installs the cross compiler, qemu-user and GoogleTest for arm64.)
set -eu
source=$1 build=$2 boost=$3
shift 3
cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$source/tools/aarch64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DKRIVON_WERROR=ON -DKRIVON_FRAME_CORE_ONLY=ON -DKRIVON_EXTENDED_BOOST_TEST=ON \
  -DBoost_DIR="$boost" > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j 8 --target krivon_extended_boost_tests > "$build.build.log" 2>&1 || { tail -30 "$build.build.log"; exit 1; }
KRIVON_EXTENDED_OPERATIONS=${KRIVON_EXTENDED_OPERATIONS:-100000} \
  exec qemu-aarch64 -L /usr/aarch64-linux-gnu "$build/krivon_extended_boost_tests" "$@"
