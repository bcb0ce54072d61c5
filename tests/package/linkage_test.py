#!/usr/bin/env python3
"""Every combination of links that a packager may try, as a table: the C++ runtime linked in or
shared, -static, -static-pie, position-independent code on or off. Each one either builds a
program that runs a session and is linked as asked (readelf), or stops at the configuration
with a message that names the conflict (cmake/Linkage.cmake). Each case is configured, and
built where it works, once, as a packager builds: Release, the program alone.

Usage: linkage_test.py --work DIR [unittest arguments]
"""

import argparse
import os
import shutil
import subprocess
import sys
import unittest
from dataclasses import dataclass
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]

sys.path.insert(0, str(SOURCE / "tests"))
from program_texts import BIG_BLIND, LIMPERS, MENU, chosen, encode, raise_to  # noqa: E402

WORK = None


@dataclass
class Works:
    interpreter: bool  # loaded by the dynamic loader, with NEEDED libraries
    position_independent: bool
    shared_cxx_runtime: bool = False


@dataclass
class Refused:
    words: tuple  # what the message must name


STATIC_PIE = "-DCMAKE_EXE_LINKER_FLAGS=-static-pie"
STATIC = "-DCMAKE_EXE_LINKER_FLAGS=-static"
SHARED_RUNTIME = "-DPOKERHILFE_STATIC_CXX_RUNTIME=OFF"
PIE_OFF = "-DCMAKE_POSITION_INDEPENDENT_CODE=OFF"
PIE_ON = "-DCMAKE_POSITION_INDEPENDENT_CODE=ON"
ARMHF = f"-DCMAKE_TOOLCHAIN_FILE={SOURCE}/cmake/linux-armhf.cmake"

CASES = [
    ("default", [], Works(interpreter=True, position_independent=True)),
    ("shared-runtime", [SHARED_RUNTIME],
     Works(interpreter=True, position_independent=True, shared_cxx_runtime=True)),
    ("pie-off", [PIE_OFF], Works(interpreter=True, position_independent=False)),
    ("shared-runtime-pie-off", [SHARED_RUNTIME, PIE_OFF],
     Works(interpreter=True, position_independent=False, shared_cxx_runtime=True)),
    ("static-pie", [STATIC_PIE], Works(interpreter=False, position_independent=True)),
    ("static", [STATIC], Works(interpreter=False, position_independent=False)),
    ("static-pie-pie-off", [STATIC_PIE, PIE_OFF],
     Refused(("-static-pie", "CMAKE_POSITION_INDEPENDENT_CODE is OFF"))),
    ("static-pie-on", [STATIC, PIE_ON],
     Refused(("-static", "CMAKE_POSITION_INDEPENDENT_CODE is ON", "-static-pie"))),
    ("static-and-static-pie", ["-DCMAKE_EXE_LINKER_FLAGS=-static -static-pie"],
     Refused(("both -static and -static-pie",))),
    ("static-pie-shared-runtime", [STATIC_PIE, SHARED_RUNTIME],
     Refused(("POKERHILFE_STATIC_CXX_RUNTIME=OFF", "-static-pie"))),
    ("static-shared-runtime", [STATIC, SHARED_RUNTIME],
     Refused(("POKERHILFE_STATIC_CXX_RUNTIME=OFF", "-static"))),
    ("static-pie-armhf", [ARMHF, STATIC_PIE], Refused(("rcrt1.o", "-static instead"))),
]

SESSION = b"1\n2\n3\n\n"
TRANSCRIPT = encode(chosen(BIG_BLIND + LIMPERS + raise_to("14")) + MENU)


def configure(name, arguments):
    build = Path(WORK) / name
    shutil.rmtree(build, ignore_errors=True)
    return build, subprocess.run(
        ["cmake", "-S", str(SOURCE), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
         "-DBUILD_TESTING=OFF", *arguments],
        capture_output=True, text=True, check=False)


def readelf(*arguments):
    return subprocess.run(["readelf", "--wide", *arguments], capture_output=True, text=True,
                          check=True).stdout


class LinkageTest(unittest.TestCase):
    maxDiff = None

    def test_every_combination_works_or_is_refused_at_the_configuration(self):
        for name, arguments, outcome in CASES:
            with self.subTest(case=name, arguments=arguments):
                build, configured = configure(name, arguments)
                if isinstance(outcome, Refused):
                    self.assertNotEqual(configured.returncode, 0, "the configuration went on")
                    message = " ".join(configured.stderr.split())
                    for words in outcome.words:
                        self.assertIn(words, message)
                    continue
                self.assertEqual(configured.returncode, 0, configured.stderr)
                self.assertBuildsAsAsked(build, outcome)

    def assertBuildsAsAsked(self, build, outcome):
        subprocess.run(["cmake", "--build", str(build), "--target", "pokerhilfe",
                        "--parallel", str(os.cpu_count() or 2)],
                       capture_output=True, check=True)
        program = build / "pokerhilfe"
        result = subprocess.run([str(program)], input=SESSION, capture_output=True, timeout=60,
                                start_new_session=True, check=False)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assertEqual(result.stdout, TRANSCRIPT)

        segments = readelf("--program-headers", str(program))
        dynamic = readelf("--dynamic", str(program))
        needed = [line for line in dynamic.splitlines() if "(NEEDED)" in line]
        self.assertEqual("INTERP" in segments, outcome.interpreter, "an interpreter")
        self.assertEqual(bool(needed), outcome.interpreter, needed)
        self.assertEqual(any("libstdc++" in line for line in needed), outcome.shared_cxx_runtime)
        header = readelf("--file-header", str(program))
        self.assertEqual("DYN (" in header, outcome.position_independent, "position-independent")
        self.assertIn("GNU_RELRO", segments)
        if outcome.interpreter or outcome.position_independent:  # a program with a dynamic section
            self.assertIn("BIND_NOW", dynamic)


def main():
    global WORK
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--work", required=True)
    arguments, rest = parser.parse_known_args()
    WORK = os.path.abspath(arguments.work)
    os.makedirs(WORK, exist_ok=True)
    unittest.main(argv=[sys.argv[0], *rest])


if __name__ == "__main__":
    main()
