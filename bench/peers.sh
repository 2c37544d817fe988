#!/usr/bin/env bash
# Exec to a 640 x 480 PNG of the start view (f(x) = sin(x) * x^2 / 4, x from -5 to 5): krivon --save
# against gnuplot's png terminal (gnuplot-nox, where installed) drawing the same function over the
# same range at one sample a column. The runs alternate between the two, so that the machine's
# changing speed falls on both alike; the medians and their ratio are printed.
#   bench/peers.sh [BUILD_DIR] [RUNS]      (defaults: build, 21)
set -eu
build=${1:-build}
runs=${2:-21}
krivon=$build/krivon
[ -x "$krivon" ] || { echo "peers.sh: no $krivon (build first)"; exit 2; }
work=$(mktemp -d /tmp/krivon-peers-XXXXXX)
trap 'rm -rf "$work"' EXIT
cat >"$work/plot.gp" <<GP
set terminal png size 640,480
set output '$work/gnuplot.png'
set xrange [-5:5]
set samples 639
unset key
plot sin(x) * x**2 / 4
GP
gnuplot=$(command -v gnuplot || true)

# Milliseconds one run of "$@" takes, exec to exit, with its output thrown away.
time_ms() {
  local start end
  start=${EPOCHREALTIME/./}
  "$@" >/dev/null 2>&1 </dev/null
  end=${EPOCHREALTIME/./}
  echo $(( end - start ))
}
median() { sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.2f", m / 1000 }'; }

# One run of each first, unmeasured, so that both start from a warm page cache.
"$krivon" --save="$work/krivon.png"
[ -n "$gnuplot" ] && "$gnuplot" "$work/plot.gp"
: >"$work/krivon.ms"; : >"$work/gnuplot.ms"
for _ in $(seq "$runs"); do
  time_ms "$krivon" --save="$work/krivon.png" >>"$work/krivon.ms"
  [ -n "$gnuplot" ] && time_ms "$gnuplot" "$work/plot.gp" >>"$work/gnuplot.ms"
done
k=$(median <"$work/krivon.ms")
printf '%-34s %10s\n' "exec to a 640 x 480 PNG, median of $runs" "ms"
printf '%-34s %10s\n' "krivon --save" "$k"
if [ -z "$gnuplot" ]; then
  echo "gnuplot is not installed (apt-get install gnuplot-nox): no ratio"
  exit 0
fi
g=$(median <"$work/gnuplot.ms")
printf '%-34s %10s\n' "gnuplot, png terminal" "$g"
awk -v k="$k" -v g="$g" 'BEGIN { printf "%-34s %10.3f   (goal: at most 0.25)\n", "krivon / gnuplot", k / g }'
