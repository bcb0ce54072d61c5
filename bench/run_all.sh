#!/usr/bin/env bash
# Builds the program and the baseline of its start-up with the preset "bench" (Release, in
# build/bench) and runs the benchmarks of the whole program (a long scripted session, the
# start-up time, a single very long line), each against its baseline from the same run.
#
# Run it on an otherwise idle machine: the figures are wall times.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset bench >/dev/null
cmake --build --preset bench --parallel 2 >/dev/null

python3 bench/run_program_bench.py --program build/bench/pokerhilfe \
  --minimal-menu build/bench/bench/minimal_menu --session-in-c build/bench/bench/session_in_c \
  --session-floor build/bench/bench/session_floor
