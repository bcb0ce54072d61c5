#!/usr/bin/env python3
"""The WebAssembly module: its size, as a page downloads it, and its start-up under Node.

Size: the module's bytes, and compressed with gzip -9, as a web server sends it. Start-up: the
module with empty input, run by Node's node:wasi through tests/wasi/run.mjs, which writes the
first menu and ends, against minimal_menu.c built for WASI, which writes the same bytes with one
write: the floor of Node, its WASI and the compilation of a module. Standard output is a file
for both, and the two are measured in turn.

    run_wasm_bench.py --module build/bench-wasm/pokerhilfe.wasm \\
        --minimal-menu build/bench-wasm/bench/minimal_menu.wasm
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

RUNNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "wasi",
                      "run.mjs")


def gzip_size(path):
    result = subprocess.run(["gzip", "-9", "-n", "-c", path], stdout=subprocess.PIPE, check=True)
    return len(result.stdout)


def run_module(node, module, output_path):
    """Runs `module` with empty input and output to a file; returns the wall time."""
    with open(os.devnull, "rb") as empty, open(output_path, "wb") as sink:
        start = time.perf_counter()
        code = subprocess.run([node, RUNNER, module], stdin=empty, stdout=sink,
                              start_new_session=True, check=False).returncode
        elapsed = time.perf_counter() - start
    if code != 0:
        sys.exit(f"{module} ended with status {code}")
    return elapsed


def read_bytes(path):
    with open(path, "rb") as file:
        return file.read()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--module", required=True, help="the built pokerhilfe.wasm")
    parser.add_argument("--minimal-menu", required=True, help="minimal_menu.wasm")
    parser.add_argument("--node", default="node")
    parser.add_argument("--runs", type=int, default=100)
    args = parser.parse_args()
    module = os.path.abspath(args.module)
    floor = os.path.abspath(args.minimal_menu)

    size = os.path.getsize(module)
    print(f"the module {os.path.basename(module)}")
    print(f"  bytes                 {size:9d} ({size / 1024:.1f} KiB)")
    print(f"  gzip -9               {gzip_size(module):9d} ({gzip_size(module) / 1024:.1f} KiB)")

    with tempfile.TemporaryDirectory(prefix="pokerhilfe-bench-") as workdir:
        module_output = os.path.join(workdir, "menu-module.txt")
        floor_output = os.path.join(workdir, "menu-floor.txt")
        run_module(args.node, module, module_output)
        run_module(args.node, floor, floor_output)
        if read_bytes(module_output) != read_bytes(floor_output):
            sys.exit("minimal_menu.wasm does not write the bytes of the module's first menu")
        module_times, floor_times = [], []
        for _ in range(args.runs):
            module_times.append(run_module(args.node, module, module_output))
            floor_times.append(run_module(args.node, floor, floor_output))
    module_start = statistics.median(module_times)
    floor_start = statistics.median(floor_times)
    print(f"start-up to the first menu under Node, empty input; median of {args.runs} runs")
    print(f"  pokerhilfe.wasm       {module_start * 1e3:9.1f} ms")
    print(f"  minimal_menu.wasm     {floor_start * 1e3:9.1f} ms")
    print(f"  ratio                 {module_start / floor_start:9.2f}")


if __name__ == "__main__":
    main()
