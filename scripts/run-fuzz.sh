#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one briefly from its seed
# corpus. Skips cleanly when clang is not installed. FUZZ_SECONDS sets the run time;
# FUZZ_MAX_LEN the largest input the fuzzer may make (far above the seeds, so that
# long lists and deep records get tried).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null 2>&1; then
  echo "run-fuzz: clang++ not found, fuzz targets skipped"
  exit 0
fi
probe="$(mktemp -d)"
if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
    clang++ -fsanitize=fuzzer,address,undefined -x c++ - -o "$probe/probe" >/dev/null 2>&1; then
  rm -rf "$probe"
  echo "run-fuzz: clang has no libFuzzer runtime (libclang-rt), fuzz targets skipped"
  exit 0
fi
rm -rf "$probe"
seconds="${FUZZ_SECONDS:-20}"
max_len="${FUZZ_MAX_LEN:-65536}"
cmake --preset fuzz >/dev/null
# One target per seed corpus folder; only they and the libraries they use are built.
targets=()
for seeds in fuzz/corpus/*/; do targets+=("fuzz_$(basename "$seeds")"); done
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
cmake --build --preset fuzz -j "$jobs" --target "${targets[@]}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
for seeds in fuzz/corpus/*/; do
  name="$(basename "$seeds")"
  target="build/fuzz/fuzz/fuzz_${name}"
  [ -x "$target" ] || { echo "run-fuzz: no target for corpus $name"; status=1; continue; }
  mkdir -p "$work/$name"
  echo "run-fuzz: $name for ${seconds}s"
  # New inputs go to the scratch folder; the committed seeds stay as they are.
  if ! "$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$work/" "$work/$name" "$seeds" 2>"$work/$name.log"; then
    tail -n 40 "$work/$name.log"
    mkdir -p build/fuzz/artifacts
    cp "$work"/crash-* "$work"/timeout-* "$work"/leak-* "$work"/oom-* build/fuzz/artifacts/ 2>/dev/null || true
    echo "run-fuzz: $name FAILED (reproducer in build/fuzz/artifacts/)"
    status=1
  else
    tail -n 1 "$work/$name.log"
  fi
done
exit $status
