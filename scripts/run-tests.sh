#!/usr/bin/env bash
# Installs what is missing, builds from the debug preset (sanitizers on) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --preset debug
if [ -x scripts/run-fuzz.sh ]; then bash scripts/run-fuzz.sh; fi
