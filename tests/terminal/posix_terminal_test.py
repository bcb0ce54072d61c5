#!/usr/bin/env python3
"""The program in the terminals and with the descriptors a POSIX user gives it: a terminal that
reports no size, closed and non-blocking standard descriptors, a job in the background, a
terminal without cursor control, the end of the input typed at the prompt, and the carriage
returns that a terminal's driver adds by itself.

tmux shows what a user sees; where it cannot show it (escape bytes, the exact bytes a terminal
receives), the program runs on a pseudo-terminal of the test's own, or on a pipe.

Usage: posix_terminal_test.py --program PATH [unittest arguments]
"""

import argparse
import fcntl
import functools
import os
import select
import shlex
import shutil
import subprocess
import sys
import tempfile
import termios
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import locales  # noqa: E402
import terminal_test  # noqa: E402
from program_texts import (  # noqa: E402
    AFTER_CHOICE,
    BIG_BLIND,
    EXPLANATION,
    LIMPERS,
    MENU,
    POT,
    bet_to,
    chosen,
    raise_to,
)
from terminal_test import (  # noqa: E402
    DEADLINE_SECONDS,
    SESSION,
    TerminalTestCase,
    cp850_file_bytes,
    typed,
    visible_screen,
    wait_for,
)

# The screen of choice 1 with a big blind of 2 and 3 players, up to the pause.
FIRST_ADVICE = chosen(BIG_BLIND + LIMPERS + raise_to("14"))


def program():
    return terminal_test.PROGRAM


@functools.cache
def program_is_sanitized():
    """Whether the program carries AddressSanitizer's runtime (the sanitizer build)."""
    return b"AddressSanitizer" in Path(program()).read_bytes()


def quoted_program():
    return shlex.quote(program())


class WithTerminal(TerminalTestCase):
    def start_shell(self, command):
        """Starts a shell command in a fresh window; the program is `$PROGRAM` in it."""
        self.terminal.start(f"export PROGRAM={quoted_program()}; {command}")

    def wait_until_ended(self):
        ended = wait_for(self.terminal.program_ended, bool)
        self.assertTrue(ended, "the program is still running")

    def temporary_directory(self):
        directory = Path(tempfile.mkdtemp(prefix="pokerhilfe-posix-"))
        self.addCleanup(shutil.rmtree, directory)
        return directory


class TerminalWithoutSizeTest(WithTerminal):
    """A pseudo-terminal that nobody sized reports 0 rows and 0 columns."""

    def test_a_terminal_that_reports_no_size_is_cleared_all_the_same(self):
        self.start_shell('stty rows 0 cols 0; exec "$PROGRAM"')
        self.assert_screen(MENU)

        self.terminal.type_line("0")
        self.assert_screen(MENU + typed("0") + AFTER_CHOICE + EXPLANATION)
        self.terminal.press_enter()

        self.assert_screen(MENU, "the next menu stands alone on a blank terminal")


class ClosedStandardDescriptorTest(WithTerminal):
    def test_a_closed_standard_output_puts_no_text_on_the_terminal(self):
        self.start_shell('exec "$PROGRAM" >&-')

        # Only the terminal's echo of the typing: the texts go nowhere, and the terminal that
        # the program opens for clearing never takes standard output's place.
        transcript = ""
        for line in ("1", "2", "3"):
            self.terminal.type_line(line)
            transcript += typed(line)
            self.assert_screen(transcript)

        # The program reads on all the same: Enter ends the screen and clears the terminal.
        self.terminal.press_enter()
        self.assert_screen("")

    def test_with_standard_input_and_output_closed_nothing_reaches_the_terminal(self):
        # The terminal that the program opens for clearing gets descriptor 0, the lowest free
        # one; it moves above 2, where it can stand for neither standard input nor output.
        self.start_shell('seq 1 3; "$PROGRAM" <&- >&-; echo "status $?"; exec cat')
        self.assert_screen("1\n2\n3\nstatus 0\n")

    def test_with_four_descriptors_allowed_the_terminal_is_still_cleared(self):
        if program_is_sanitized():
            self.skipTest("AddressSanitizer's runtime needs descriptors of its own at start")
        # Descriptors 0 to 2 are open, so the terminal gets 3, the last one allowed, and stays
        # there: no copy is needed, and none could be made.
        self.start_shell('seq 1 3; ulimit -n 4; exec "$PROGRAM"')
        self.assert_screen("1\n2\n3\n" + MENU)
        self.terminal.type_line("0")
        self.assert_screen("1\n2\n3\n" + MENU + typed("0") + AFTER_CHOICE + EXPLANATION)
        self.terminal.press_enter()
        self.assert_screen(MENU)

    def test_with_standard_input_a_pipe_the_terminal_is_cleared(self):
        self.start_shell("seq 1 3; printf '0\\n\\n' | \"$PROGRAM\"; exec cat")
        # The explanation's pause took both line ends and cleared the terminal; the next menu
        # met the end of the input, and the program ended its last line.
        self.assert_screen(MENU + "\n")

    def test_a_closed_standard_input_is_an_input_that_has_ended(self):
        self.start_shell('"$PROGRAM" <&-; echo "status $?"; exec cat')

        # The first menu, the line end that a terminal gets at the end, and the shell going on.
        self.assert_screen(MENU + "\n" + "status 0\n")


# Sets O_NONBLOCK on the terminal's open file, which standard input and output share, as a
# program that ran before might have left it.
SET_NON_BLOCKING = (
    f"{shlex.quote(sys.executable)} -c 'import fcntl, os; "
    "fcntl.fcntl(0, fcntl.F_SETFL, fcntl.fcntl(0, fcntl.F_GETFL) | os.O_NONBLOCK)'"
)


def process_state(pid):
    """The state letter of a process (R running, S sleeping, Z ended, ...); None once it is
    gone."""
    try:
        stat = Path(f"/proc/{pid}/stat").read_text()
    except FileNotFoundError:
        return None
    return stat.rsplit(")", 1)[1].split()[0]  # after the command name, which may hold blanks


class NonBlockingTerminalTest(WithTerminal):
    def test_a_non_blocking_standard_input_waits_for_the_user(self):
        self.start_shell(f'{SET_NON_BLOCKING}; exec "$PROGRAM"')
        self.assert_screen(MENU)
        # The menu is written, and the program reads: it finds no bytes yet. A program that
        # took that for the end would end now; this one must wait, asleep, for the user. The
        # test types nothing before the program sleeps or has ended, however long that takes
        # on a busy machine.
        pid = int(self.terminal.format("#{pane_pid}"))
        wait_for(lambda: process_state(pid) if not self.terminal.program_ended() else "ended",
                 lambda state: state in ("S", "ended", None))

        transcript = MENU
        for line, text in (("3", AFTER_CHOICE + POT), ("30", bet_to("20"))):
            self.terminal.type_line(line)
            transcript += typed(line) + text
            self.assert_screen(transcript)


class NonBlockingPipeTest(unittest.TestCase):
    maxDiff = None

    def test_a_slow_reader_of_a_non_blocking_pipe_gets_every_byte(self):
        screens = 600  # some 300 kB, many times what the pipe holds
        with tempfile.TemporaryFile() as session:
            session.write(b"1\n2\n3\n\n" * screens)
            session.seek(0)
            reader, writer = os.pipe()
            os.set_blocking(writer, False)
            process = subprocess.Popen([program()], stdin=session, stdout=writer,
                                       start_new_session=True)
            os.close(writer)
            received = bytearray()
            with os.fdopen(reader, "rb", buffering=0) as pipe:
                while chunk := pipe.read(4096):
                    received += chunk
                    time.sleep(0.002)  # slower than the program writes
            self.assertEqual(process.wait(timeout=DEADLINE_SECONDS), 0)
        expected = cp850_file_bytes(FIRST_ADVICE * screens + MENU)
        self.assertEqual(len(received), len(expected))
        self.assertEqual(bytes(received), expected)


class BackgroundJobTest(WithTerminal):
    """A job started with & in a shell with job control runs in a process group of its own, and
    the terminal belongs to the shell in the foreground."""

    def run_in_background(self, stty_setting):
        directory = self.temporary_directory()
        (directory / "eingabe.txt").write_bytes(b"1\n2\n3\n\n3\n30\n\n")
        output = directory / "ausgabe.txt"
        script = (
            f"set -m; stty {stty_setting}; seq 1 5; "
            f'"$PROGRAM" < {shlex.quote(str(directory / "eingabe.txt"))} '
            f"> {shlex.quote(str(output))} & wait $!; echo job ended: $?; exec cat"
        )
        self.start_shell(f"exec bash -c {shlex.quote(script)}")

        # The job ran to its end, and the shell's lines are where they were, uncleared. (The
        # shell may write a line of its own about the job, too.)
        rows = wait_for(self.terminal.screen, lambda rows: "job ended: 0" in rows)
        self.assertIn("job ended: 0", rows)
        self.assertEqual(rows[:5], ["1", "2", "3", "4", "5"])
        expected = cp850_file_bytes(FIRST_ADVICE + chosen(POT + bet_to("20")) + MENU)
        self.assertEqual(output.read_bytes(), expected)

    def test_a_background_job_leaves_the_screen_alone(self):
        self.run_in_background("-tostop")

    def test_a_background_job_with_tostop_finishes(self):
        self.run_in_background("tostop")


class EndOfInputAtTheTerminalTest(WithTerminal):
    def test_the_shell_prompt_starts_a_line_of_its_own_after_ctrl_d(self):
        self.start_shell("\"$PROGRAM\"; printf 'prompt$ '; exec cat")
        self.assert_screen(MENU)

        self.terminal.tmux("send-keys", "-t", SESSION, "C-d")

        self.assert_screen(MENU + "\n" + "prompt$ ")


class LineEndsTest(WithTerminal):
    def test_a_typescript_has_one_carriage_return_per_line_end(self):
        typescript = self.temporary_directory() / "typescript"
        self.start_shell(f'exec script -q -c "$PROGRAM" {shlex.quote(str(typescript))}')
        self.assert_screen(MENU)
        for line in ("1", "2", "3"):
            self.terminal.type_line(line)
        # The result before the Enter that clears it: the first menu looks like the next one.
        self.assert_screen(MENU + typed("1") + AFTER_CHOICE + BIG_BLIND + typed("2") + LIMPERS
                           + typed("3") + raise_to("14"))
        self.terminal.press_enter()
        self.assert_screen(MENU)
        self.terminal.tmux("send-keys", "-t", SESSION, "C-d")
        self.wait_until_ended()

        recorded = typescript.read_bytes()
        self.assertIn(b'COMMAND_EXIT_CODE="0"', recorded)
        self.assertIn("Erhöhe auf: 14 Chips.\r\n\r\n".encode("utf-8"), recorded)
        self.assertNotIn(b"\r\r\n", recorded)


# After the program has ended, the terminal's last bytes may still be on their way to the
# master: Linux hands them over from a work queue, late on a busy machine. The test then writes
# this mark to the terminal itself: the terminal keeps the order of what is written to it, so
# once the mark has arrived, every byte the program wrote has too.
DRAINED_MARK = b"<pokerhilfe-test: the program's bytes are all here>"
POLL_SECONDS = 0.05


def run_on_own_terminal(typed_bytes, term, onlcr=True, locale=None):
    """Runs the program on a pseudo-terminal of its own, the terminal it is started from, with
    TERM as given (None: unset) and LC_ALL set to `locale` if one is given; types `typed_bytes`
    and then the end of the input, and returns every byte the terminal received: the program's
    output and the driver's echo.

    The test keeps the terminal's slave side open itself, so that the program's end does not
    hang up the master while bytes the program wrote are still on their way: they are read to
    the last, up to the mark the test writes after the program's end."""
    master, slave = os.openpty()
    status = None
    pid = os.fork()
    if pid == 0:  # the program, with the terminal as its controlling terminal and descriptors
        try:
            os.close(master)
            os.setsid()
            fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
            for descriptor in (0, 1, 2):
                os.dup2(slave, descriptor)
            os.close(slave)
            environment = {k: v for k, v in os.environ.items() if k != "TERM"}
            if term is not None:
                environment["TERM"] = term
            if locale is not None:
                environment["LC_ALL"] = locale
            if not onlcr:
                settings = termios.tcgetattr(1)
                settings[1] &= ~termios.ONLCR
                termios.tcsetattr(1, termios.TCSANOW, settings)
            os.execve(program(), [program()], environment)
        finally:
            os._exit(127)
    try:
        # Ctrl+D at the start of a line: the end of the input.
        os.write(master, typed_bytes + b"\x04")
        received = bytearray()
        deadline = time.monotonic() + DEADLINE_SECONDS
        while not (status is not None and received.endswith(DRAINED_MARK)):
            if time.monotonic() > deadline:
                raise AssertionError("the program did not end" if status is None
                                     else "the terminal's last bytes did not arrive")
            if status is None:
                ended, ended_status = os.waitpid(pid, os.WNOHANG)
                if ended != 0:
                    status = ended_status
                    os.write(slave, DRAINED_MARK)
            ready, _, _ = select.select([master], [], [], POLL_SECONDS)
            if ready:
                received += os.read(master, 65536)
        if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
            raise AssertionError(f"the program ended with status {status}")
        return bytes(received[:-len(DRAINED_MARK)])
    finally:
        if status is None:
            os.kill(pid, 9)
            os.waitpid(pid, 0)
        os.close(slave)
        os.close(master)


class OwnTerminalTest(unittest.TestCase):
    def test_a_terminal_without_cursor_control_gets_no_escape_byte(self):
        for term in (None, "", "dumb"):
            with self.subTest(TERM=term):
                received = run_on_own_terminal(b"0\n\n", term)
                self.assertIn("erhöhen".encode("utf-8"), received)
                self.assertNotIn(b"\x1b", received)
        # The same screen on a terminal with cursor control is cleared with escape sequences.
        self.assertIn(b"\x1b[2J", run_on_own_terminal(b"0\n\n", "xterm"))

    def test_each_line_end_arrives_with_one_carriage_return(self):
        for onlcr in (True, False):
            with self.subTest(onlcr=onlcr):
                received = run_on_own_terminal(b"1\n2\n3\n", "xterm", onlcr=onlcr)
                self.assertIn("Erhöhe auf: 14 Chips.\r\n\r\n".encode("utf-8"), received)
                self.assertNotIn(b"\r\r\n", received)


# What the terminal's locale names, and the bytes of the program's letters in that set. The C
# locale names ASCII, which has no umlauts: its terminal gets UTF-8, what a terminal without a
# locale almost always shows.
TERMINAL_CHARACTER_SETS = (
    ("de_DE.UTF-8", "utf-8"),
    ("C", "utf-8"),
    ("de_DE", "iso-8859-1"),
    ("de_DE@euro", "iso-8859-15"),
)


class CharacterSetTest(unittest.TestCase):
    """The texts in the character set of the terminal's locale. (A file and a pipe get code page
    850 in every locale: system/output_channel_test.py.)"""

    def test_the_terminal_gets_the_letters_in_its_locales_character_set(self):
        for name, charset in TERMINAL_CHARACTER_SETS:
            with self.subTest(locale=name):
                locales.require(self, name)
                # A result screen, and the end of the input in its pause.
                received = run_on_own_terminal(b"3\n30\n", "xterm", locale=name)
                for word in ("erhöhen", "Hälfte", "würde", "drücken"):
                    self.assertIn(word.encode(charset), received)
                self.assertIn(bet_to("20").replace("\n", "\r\n").encode(charset), received)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the built pokerhilfe")
    arguments, rest = parser.parse_known_args()
    terminal_test.PROGRAM = os.path.abspath(arguments.program)
    unittest.main(argv=[sys.argv[0], *rest])


if __name__ == "__main__":
    main()
