#!/usr/bin/env bash
# Builds the program and the baseline of its start-up in Release and runs the benchmarks of the
# whole program (a long scripted session, the start-up time, a single very long line), each
# against its baseline from the same run.
#
#   bench/run_all.sh [BUILD_DIR]        (default: build/bench)
#
# Run it on an otherwise idle machine: the figures are wall times.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPOKERHILFE_BUILD_BENCHMARKS=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --parallel 2 --target pokerhilfe minimal_menu >/dev/null

python3 bench/run_program_bench.py --program "$build/pokerhilfe" \
  --minimal-menu "$build/bench/minimal_menu"
