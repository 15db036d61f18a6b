#!/usr/bin/env bash
# Measures two release builds of the game in one run, old against new (medians of several runs):
#   - the 300-creep combat frame, wall clock (CombatFrameBench);
#   - the combat frame without creeps on one driver thread (LP_NUM_THREADS=0): from the game
#     program, the difference between a long and a short offscreen battle run over the frames
#     between them, so that both builds are measured the same way; the new build's own
#     0-creep benchmark is printed too where it has one;
#   - from the quit request (SIGTERM, which SDL turns into a quit event; a script's background
#     job ignores SIGINT) to the process exit;
#   - `glintvane --offscreen --frames 1` from start to exit.
# Usage: scripts/measure-frame.sh <old-release-build-dir> <new-release-build-dir> [runs]
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 <old-release-build-dir> <new-release-build-dir> [runs]" >&2
  exit 2
fi
OLD=$(cd "$1" && pwd)
NEW=$(cd "$2" && pwd)
RUNS=${3:-5}
HERE=$(cd "$(dirname "$0")/.." && pwd)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
WORK=$(mktemp -d /tmp/glv_measure_frame.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# The shell's own clock in microseconds: reading it forks nothing, so a timed span holds the game
# alone and not a `date` process started inside it.
stamp_us() { printf -v "$1" '%s' "${EPOCHREALTIME/[.,]/}"; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) { print "n/a"; exit } if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
game() { echo "$1/src/app/glintvane"; }

# A data folder whose player has read every guide card, so a battle shows the field.
fresh_data() {
  rm -rf "$WORK/data" && mkdir -p "$WORK/data"
  cp "$HERE/tests/fixtures/help_seen_profile.json" "$WORK/data/save_slot_0.json"
  echo "$WORK/data"
}

# Median wall milliseconds per iteration of one benchmark (empty when the build lacks it).
bench_ms() {
  local build=$1 filter=$2
  local bin="$build/bench/CombatFrameBench"
  [ -x "$bin" ] || return 0
  "$bin" --benchmark_filter="$filter" --benchmark_repetitions="$RUNS" --benchmark_report_aggregates_only=true \
         --benchmark_format=csv 2>/dev/null | awk -F, '/_median"?,/ { print $3 }'
}

# Milliseconds of one offscreen battle run of N frames, start to exit.
battle_ms() {
  local build=$1 frames=$2 data bin t0 t1
  data=$(fresh_data)
  bin=$(game "$build")
  stamp_us t0
  "$bin" --offscreen --scene 07_Combat --level h_1 --frames "$frames" --data-dir "$data" >/dev/null 2>&1
  stamp_us t1
  echo $(( (t1 - t0) / 1000 ))
}

# Milliseconds per frame of the battle on one driver thread, by difference of two run lengths.
frame_ms_single_thread() {
  local build=$1 short long i
  for i in $(seq "$RUNS"); do
    short=$(LP_NUM_THREADS=0 battle_ms "$build" 30)
    long=$(LP_NUM_THREADS=0 battle_ms "$build" 150)
    awk -v s="$short" -v l="$long" 'BEGIN { printf "%.2f\n", (l - s) / 120 }'
  done | median
}

quit_ms() {
  local build=$1 data pid t0 t1 i
  for i in $(seq "$RUNS"); do
    data=$(fresh_data)
    "$(game "$build")" --offscreen --data-dir "$data" >/dev/null 2>&1 &
    pid=$!
    sleep 3
    stamp_us t0
    kill -TERM "$pid"
    wait "$pid" || true
    stamp_us t1
    awk -v d=$(( t1 - t0 )) 'BEGIN { printf "%.1f\n", d / 1e3 }'
  done | median
}

one_frame_ms() {
  local build=$1 data bin t0 t1 i
  bin=$(game "$build")
  for i in $(seq "$RUNS"); do
    data=$(fresh_data)
    stamp_us t0
    "$bin" --offscreen --frames 1 --data-dir "$data" >/dev/null 2>&1
    stamp_us t1
    awk -v d=$(( t1 - t0 )) 'BEGIN { printf "%.1f\n", d / 1e3 }'
  done | median
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-44s %12s %12s\n' "measure (median of $RUNS)" old new
printf '%-44s %12s %12s\n' "300-creep frame, bench wall ms" "$(bench_ms "$OLD" 'CombatFrame300Creeps(/|$)')" \
       "$(bench_ms "$NEW" 'CombatFrame300Creeps(/|$)')"
printf '%-44s %12s %12s\n' "0-creep frame, bench wall ms, 1 thread" \
       "$(LP_NUM_THREADS=0 bench_ms "$OLD" 'CombatFrame0Creeps(/|$)')" "$(LP_NUM_THREADS=0 bench_ms "$NEW" 'CombatFrame0Creeps(/|$)')"
printf '%-44s %12s %12s\n' "battle frame (game run), ms, 1 thread" "$(frame_ms_single_thread "$OLD")" \
       "$(frame_ms_single_thread "$NEW")"
printf '%-44s %12s %12s\n' "quit request to exit, ms" "$(quit_ms "$OLD")" "$(quit_ms "$NEW")"
printf '%-44s %12s %12s\n' "--offscreen --frames 1 to exit, ms" "$(one_frame_ms "$OLD")" "$(one_frame_ms "$NEW")"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
