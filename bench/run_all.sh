#!/usr/bin/env bash
# Builds the program and the baseline of its start-up with the preset "bench" (Release, in
# build/bench) and runs the benchmarks of the whole program (a long scripted session, the
# start-up time, a single very long line), each against its baseline from the same run, and the
# amount writer over the whole range of a double against everyday amounts; then
# the WebAssembly module's size and start-up under Node (preset "bench-wasm"), and the web
# page's weight, start and answer in headless Chromium, Firefox and WebKit.
#
# Run it on an otherwise idle machine: the figures are wall times.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset bench >/dev/null
cmake --build --preset bench --parallel 2 >/dev/null

python3 bench/run_program_bench.py --program build/bench/pokerhilfe \
  --minimal-menu build/bench/bench/minimal_menu --session-in-c build/bench/bench/session_in_c \
  --session-floor build/bench/bench/session_floor

# The amount writer over every binary exponent of a double, against everyday amounts.
echo
build/bench/bench/amount_format_bench

# The WebAssembly module, where its toolchain is there (make test-wasm says what it needs).
echo
if ! cmake --preset bench-wasm >/dev/null 2>&1 || \
    ! cmake --build --preset bench-wasm --parallel 2 >/dev/null 2>&1; then
  echo "The WebAssembly module was not measured: its toolchain is missing (see make test-wasm)."
  exit 0
fi
python3 bench/run_wasm_bench.py --module build/bench-wasm/pokerhilfe.wasm \
  --minimal-menu build/bench-wasm/bench/minimal_menu.wasm

# The web page in headless Chromium, against a floor page with the same host and view whose
# module only writes the menu, and in the three engines side by side (see make test-web for
# what it needs).
echo
if ! make --no-print-directory web >/dev/null 2>&1 || [ ! -d tests/web/node_modules ]; then
  echo "The web page was not measured: its tools are missing (see make test-web)."
  exit 0
fi
node web/build.mjs --module build/bench-wasm/bench/minimal_menu.wasm --out build/bench-web/floor \
  --version floor --license LICENSE --notices dist/web/THIRD-PARTY-NOTICES.txt \
  --rsvg-convert "$(command -v rsvg-convert)"
node bench/run_web_bench.mjs --page build/web --floor build/bench-web/floor
