#!/usr/bin/env bash
# Two builds of the frame core draw the same frames: every golden frame as its image and the same
# hash for each view of the seeded sweep.
#   same_frames_test.sh GOLDEN_DIR REFERENCE_SWEEP OTHER_SWEEP [RUNNER ...]
# RUNNER (such as qemu-aarch64 -L /usr/aarch64-linux-gnu) runs the other build.
set -u
golden=$1 reference=$2 other=$3
shift 3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$reference" "$golden" > "$out/reference.txt" || { echo "the reference build's frames differ from their images:"; grep -v 'as its image' "$out/reference.txt" | grep golden; exit 1; }
"$@" "$other" "$golden" > "$out/other.txt"
status=$?
if ! cmp -s "$out/reference.txt" "$out/other.txt"; then
  echo "the frames differ ($(diff "$out/reference.txt" "$out/other.txt" | grep -c '^>') lines; first ones, reference < > other):"
  diff "$out/reference.txt" "$out/other.txt" | head -20
  exit 1
fi
[ $status -eq 0 ] || { echo "the other build exited with status $status"; exit 1; }
echo "$(grep -c '^golden' "$out/other.txt") golden frames and $(grep -c '^view' "$out/other.txt") views drawn the same"
