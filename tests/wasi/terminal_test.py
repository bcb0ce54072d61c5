#!/usr/bin/env python3
"""The WebAssembly module on a terminal, as a WASI runtime shows one: a character device that
cannot seek. The texts then arrive in UTF-8, WASI's one character set, with the program's own
CR LF (WASI has no terminal driver to add a carriage return), and every screen ends with the
clearing sequence of a POSIX terminal, unless TERM says that the terminal has no cursor control.

Once through the runner's --stdout-is-terminal, into a file, where every byte can be compared;
once on a pseudo-terminal of the test's own, which Node itself reports as a terminal.

Usage: terminal_test.py --node NODE --runner run.mjs --program pokerhilfe.wasm [unittest args]
"""

import argparse
import os
import select
import subprocess
import sys
import tempfile
import termios
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from program_texts import MENU, POT, bet_to, chosen  # noqa: E402

# ESC [ H, ESC [ 2 J, ESC [ 3 J: the cursor to the top-left cell, the screen and the scrollback
# blanked.
CLEAR = b"\x1b[H\x1b[2J\x1b[3J"
SESSION = b"3\n30\n\n"
HANG_GUARD_SECONDS = 60


def utf8(text):
    return text.replace("\n", "\r\n").encode("utf-8")


def expected_bytes(cleared):
    """Choice 3 with a pot of 30, the pause, then the menu, and the end of the input: the last
    line is ended, as on every terminal."""
    return (utf8(chosen(POT + bet_to("20"))) + (CLEAR if cleared else b"") + utf8(MENU)
            + b"\r\n")


class Config:
    node = None
    runner = None
    program = None


def environment(term):
    env = {k: v for k, v in os.environ.items() if k != "TERM"}
    if term is not None:
        env["TERM"] = term
    return env


class StandardOutputShownAsTerminalTest(unittest.TestCase):
    def run_module(self, term):
        with tempfile.TemporaryFile() as output:
            result = subprocess.run(
                [Config.node, Config.runner, "--stdout-is-terminal", Config.program],
                input=SESSION, stdout=output, stderr=subprocess.PIPE, env=environment(term),
                timeout=HANG_GUARD_SECONDS, check=False)
            output.seek(0)
            self.assertEqual((result.returncode, result.stderr), (0, b""))
            return output.read()

    def test_a_terminal_gets_utf8_and_the_clearing(self):
        self.assertEqual(self.run_module("xterm"), expected_bytes(cleared=True))

    def test_a_terminal_without_cursor_control_is_not_cleared(self):
        for term in (None, "", "dumb"):
            with self.subTest(TERM=term):
                self.assertEqual(self.run_module(term), expected_bytes(cleared=False))


class PseudoTerminalTest(unittest.TestCase):
    def test_node_shows_a_terminal_as_one(self):
        master, slave = os.openpty()
        # The terminal's driver hands the bytes on as they are (no OPOST) and echoes nothing, so
        # that what arrives is exactly what the program wrote; lines are still read whole, and
        # Ctrl+D at the start of a line ends the input.
        settings = termios.tcgetattr(slave)
        settings[1] &= ~termios.OPOST
        settings[3] &= ~termios.ECHO
        termios.tcsetattr(slave, termios.TCSANOW, settings)
        process = subprocess.Popen(
            [Config.node, Config.runner, Config.program], stdin=slave, stdout=slave,
            stderr=subprocess.PIPE, env=environment("xterm"), start_new_session=True)
        try:
            os.write(master, SESSION + b"\x04")
            received = bytearray()
            deadline = time.monotonic() + HANG_GUARD_SECONDS
            expected = expected_bytes(cleared=True)
            while len(received) < len(expected) and time.monotonic() < deadline:
                if select.select([master], [], [], 0.5)[0]:
                    received += os.read(master, 65536)
            self.assertEqual(process.wait(timeout=HANG_GUARD_SECONDS), 0)
            self.assertEqual(process.stderr.read(), b"")
            self.assertEqual(bytes(received), expected)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            process.stderr.close()
            os.close(slave)
            os.close(master)


def main():
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--node", required=True)
    parser.add_argument("--runner", required=True)
    parser.add_argument("--program", required=True)
    arguments, rest = parser.parse_known_args()
    Config.node = arguments.node
    Config.runner = arguments.runner
    Config.program = arguments.program
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
