"""Shared pieces of the system tests: running the built program, and the program's texts
(from ../program_texts.py) to build the expected transcripts.

Every test script takes
    --program PATH   the built pokerhilfe
    --wrapper CMD    an optional command prefix that runs it, for example Wine for the Windows
                     build; empty runs the program directly.
    --user-mode-emulator
                     the wrapper is a user-mode emulator such as qemu-user, which runs a
                     program built for another processor on this kernel (the Linux cross
                     builds), not a layer with processes of its own like Wine.
    --wasi-runtime   the wrapper is a WebAssembly runtime (Node with tests/wasi/run.mjs), which
                     runs the program inside a process of its own making.
Every other argument goes to unittest.
"""

import argparse
import os
import shlex
import subprocess
import sys
import tempfile
import time
import unittest

# The program's texts, shared with the terminal and Wine tests.
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from program_texts import *  # noqa: E402,F401,F403  (re-exported for the test scripts)

# --- Running the program ----------------------------------------------------------------------


class Config:
    program = None
    wrapper = []
    user_mode_emulator = False
    wasi_runtime = False


def command():
    """The command line that starts the program."""
    return Config.wrapper + [Config.program]


def wrapped():
    """Whether the program runs under a wrapper such as Wine, not as a process of its own."""
    return bool(Config.wrapper)


def sees_the_programs_system_calls():
    """Whether a tracer and /proc see the program's own system calls and memory: natively, and
    under a user-mode emulator, which makes each system call of the program itself, in one
    process with it (its own memory comes on top, and does not grow with the input). Not under
    Wine, whose libraries and server come between, nor in a WebAssembly runtime, whose own
    calls and memory a tracer would see."""
    return not wrapped() or Config.user_mode_emulator


def under_wine():
    """Whether the wrapper is Wine, a layer with processes of its own, not a user-mode emulator
    or a WebAssembly runtime."""
    return wrapped() and not Config.user_mode_emulator and not Config.wasi_runtime


def starts_slowly():
    """Whether every start of the program costs the start of a heavy wrapper: about a second for
    Wine, against a few milliseconds for the program alone or under qemu-user."""
    return under_wine()


def hang_guard():
    """Seconds after which a run counts as hung. Only a guard against a test that never ends:
    generous, and larger under a wrapper, whose start alone can take seconds."""
    return 120.0 if wrapped() else 20.0


def environment(traced=False, locale=None):
    env = dict(os.environ)
    if locale is not None:
        env["LC_ALL"] = locale
    if traced:
        # A program built with AddressSanitizer checks for leaks at its end, which cannot work
        # under a tracer; everything else of the sanitizers still does.
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    if wrapped():
        # Wine's own diagnostics would land on stderr; only the errors of its memory layout are
        # kept, which name the failed start that run() tries again.
        env["WINEDEBUG"] = "-all,err+virtual"
        for name in ("DISPLAY", "WAYLAND_DISPLAY"):
            env.pop(name, None)  # a console program needs no window
    return env


def start(prefix=(), locale=None, **popen_arguments):
    """Starts the program, after the command `prefix` if one is given (a tracer), with LC_ALL
    set to `locale` if one is given. It gets a session of its own, so that it has no terminal to
    clear and cannot touch the terminal of whoever runs the tests."""
    return subprocess.Popen(
        list(prefix) + command(), env=environment(traced=bool(prefix), locale=locale),
        start_new_session=True, **popen_arguments
    )


# Wine itself, not the program, fails now and then, about once in a few thousand runs here:
# - at the start, when the heap of its loader has been placed, at random, where Wine maps the
#   data it shares with the program; nothing has run, and Wine ends with status 1;
# - at the exit, when glibc's ld.so trips over one of Wine's threads; the program has run and
#   written its output, and the exit status is 127.
# run() tries such a run again, so that Wine's chance does not decide a test.
WINE_START_FAILURE = b"wine: failed to map the shared user data"
WINE_EXIT_FAILURE = b"Inconsistency detected by ld.so"
WINE_ATTEMPTS = 3


def failed_in_wine(result, output_is_ours):
    """Whether Wine failed `result`, not the program. A failure at the exit comes after the
    program's output; it counts only when that output went to run()'s own file, where a second
    run starts afresh."""
    if not under_wine():
        return False
    if WINE_START_FAILURE in result.stderr:
        return True
    return output_is_ours and WINE_EXIT_FAILURE in result.stderr


def run(input_bytes, stdout=None, prefix=(), locale=None):
    """Runs the program with `input_bytes` as its whole standard input and returns the completed
    process: its exit status, standard output and standard error.

    Standard output goes to a temporary file unless `stdout` names another place (a file, a
    descriptor, or subprocess.PIPE for a pipe). Files, not pipes, collect the output by default
    because a wrapper may leave helper processes behind (Wine's services) that inherit the
    pipes and hold them open for seconds after the program has ended; with files the run ends
    when the program does.
    """
    for _ in range(WINE_ATTEMPTS):
        result = run_once(input_bytes, stdout, prefix, locale)
        if not failed_in_wine(result, output_is_ours=stdout is None):
            break
    return result


def run_once(input_bytes, stdout, prefix, locale):
    with tempfile.TemporaryFile() as output, tempfile.TemporaryFile() as errors:
        process = start(
            stdin=subprocess.PIPE,
            stdout=output if stdout is None else stdout,
            stderr=errors,
            prefix=prefix,
            locale=locale,
        )
        try:
            piped_output, _ = process.communicate(input_bytes, timeout=hang_guard())
        except BaseException:
            process.kill()
            process.wait()
            raise
        output.seek(0)
        errors.seek(0)
        return subprocess.CompletedProcess(
            process.args,
            process.returncode,
            output.read() if stdout is None else piped_output,
            errors.read(),
        )


def wait_for_size(path, size, timeout):
    """Waits until the file at `path` holds at least `size` bytes or `timeout` seconds pass;
    returns its contents."""
    deadline = time.monotonic() + timeout
    while True:
        with open(path, "rb") as file:
            contents = file.read()
        if len(contents) >= size or time.monotonic() >= deadline:
            return contents
        time.sleep(0.01)


class ProgramTestCase(unittest.TestCase):
    maxDiff = None

    def assertEndsCleanly(self, result):
        """Exit status 0 and nothing on standard error."""
        self.assertEqual(result.returncode, 0, f"exit status; stderr: {result.stderr!r}")
        self.assertEqual(result.stderr, b"", "standard error")

    def assertSession(self, input_bytes, transcript):
        """Runs the program on `input_bytes` and checks that it writes exactly `transcript`,
        ends with status 0 and writes nothing on standard error."""
        result = run(input_bytes)
        self.assertEndsCleanly(result)
        # Code page 850 decodes every byte, so comparing the decoded texts compares the bytes,
        # and a difference shows as readable text.
        self.assertEqual(result.stdout.decode("cp850"), encode(transcript).decode("cp850"))

    def assertSessions(self, cases):
        """`assertSession` for each (input, transcript) pair of a table."""
        for input_bytes, transcript in cases:
            with self.subTest(input=input_bytes[:80]):
                self.assertSession(input_bytes, transcript)


def keep_wrapper_running():
    """Under a wrapper, starts one instance of the program that waits at its first read until
    the tests are done, and returns a function that ends it. Wine's server stops a few seconds
    after its last program has ended, and a program that starts at that moment can lose its
    connection to it ("wine client error"); the waiting instance keeps the server up for the
    whole run. A user-mode emulator has no server to keep."""
    if not under_wine():
        return lambda: None
    keeper = start(stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop():
        keeper.stdin.close()  # the end of its input ends it
        try:
            keeper.wait(timeout=hang_guard())
        except subprocess.TimeoutExpired:
            keeper.kill()
            keeper.wait()

    return stop


def main():
    """Entry point of every test script: takes the program's arguments, runs the tests."""
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--program", required=True)
    parser.add_argument("--wrapper", default="")
    parser.add_argument("--user-mode-emulator", action="store_true")
    parser.add_argument("--wasi-runtime", action="store_true")
    arguments, rest = parser.parse_known_args()
    Config.program = arguments.program
    Config.wrapper = shlex.split(arguments.wrapper)
    Config.user_mode_emulator = arguments.user_mode_emulator
    Config.wasi_runtime = arguments.wasi_runtime
    stop_keeper = keep_wrapper_running()
    try:
        outcome = unittest.main(argv=[sys.argv[0]] + rest, exit=False)
    finally:
        stop_keeper()
    sys.exit(0 if outcome.result.wasSuccessful() else 1)
