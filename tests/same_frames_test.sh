#!/usr/bin/env bash
# Two builds of the frame core draw the same frames: the same hash for every golden frame and for
# each view of the seeded sweep, and the reference's golden frames are their images.
#   same_frames_test.sh GOLDEN_DIR REFERENCE_SWEEP OTHER_SWEEP [RUNNER ...]
# RUNNER (qemu-aarch64 -L /usr/aarch64-linux-gnu, or node for the page's build) runs the other one.
set -u
golden=$1 reference=$2 other=$3
shift 3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if ! "$reference" "$golden" > "$out/reference.txt"; then
  echo "the reference build's frames differ from their images:"
  grep '^image' "$out/reference.txt" | grep -v 'as the frame'
  exit 1
fi
"$@" "$other" "$golden" > "$out/other.txt"
status=$?
grep -v '^image' "$out/reference.txt" > "$out/reference_frames.txt"
grep -v '^image' "$out/other.txt" > "$out/other_frames.txt"
if ! cmp -s "$out/reference_frames.txt" "$out/other_frames.txt"; then
  echo "the frames differ ($(diff "$out/reference_frames.txt" "$out/other_frames.txt" | grep -c '^>') lines; the first, reference < > other):"
  diff "$out/reference_frames.txt" "$out/other_frames.txt" | head -20
  exit 1
fi
[ $status -eq 0 ] || { echo "the other build exited with status $status"; exit 1; }
echo "$(grep -c '^golden' "$out/other.txt") golden frames and $(grep -c '^view' "$out/other.txt") views drawn the same"
