#!/usr/bin/env python3
"""The packages as users and packagers get them: the Debian package unpacked as dpkg unpacks
it, with the program found there run through a few sessions, checked by lintian and
hardening-check; its manual pages rendered without a warning; what the tarballs, the Windows
zip and the web page's zip hold, the licence in each; the tarballs' programs linked as a whole
and run in an empty root, and on a terminal; the Windows program's protections and
version resource; and the version in the package names and metadata.

Usage: package_test.py --version X.Y.Z --deb PATH --tarball PATH... --tarball-build DIR
                       --zip PATH --web-zip PATH --linux-build DIR [unittest arguments]
with a --tarball for each processor; the --tarball-build folder is the x86-64 tarball's build,
the --linux-build folder the Debian package's.
"""

import argparse
import gzip
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tarfile
import tempfile
import unittest
import zipfile
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "terminal"))
import locales  # noqa: E402
import terminal_test  # noqa: E402
from posix_terminal_test import run_on_own_terminal  # noqa: E402
from program_texts import (  # noqa: E402
    BIG_BLIND,
    EXPLANATION,
    LIMPERS,
    MENU,
    POT,
    bet_to,
    chosen,
    encode,
    raise_to,
)


class Packages:
    version = None
    deb = None
    tarballs = []
    tarball_build = None
    zip = None
    web_zip = None
    linux_build = None


SESSIONS = [
    (b"", MENU),
    (b"1\n2\n3\n\n", chosen(BIG_BLIND + LIMPERS + raise_to("14")) + MENU),
    (b"3\n100\n\n0\n\n", chosen(POT + bet_to("66.6667")) + chosen(EXPLANATION) + MENU),
]


def dpkg_deb(*arguments):
    return subprocess.run(["dpkg-deb", *arguments], check=True, capture_output=True,
                          text=True).stdout


class DebianPackageTest(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        self.assertTrue(shutil.which("dpkg-deb"), "dpkg-deb is missing (Debian package dpkg)")

    def test_its_name_and_metadata_carry_the_version(self):
        self.assertIn(Packages.version, os.path.basename(Packages.deb))
        information = dpkg_deb("--info", Packages.deb)
        self.assertIn(f"Version: {Packages.version}\n", information)
        self.assertIn("Package: pokerhilfe\n", information)

    def test_it_depends_on_the_c_library_alone(self):
        # The C++ runtime is linked into the program; the C library is found by dpkg-shlibdeps.
        depends = dpkg_deb("--field", Packages.deb, "Depends").strip()
        self.assertRegex(depends, r"^libc6 \(>= [0-9.]+\)$")

    def unpacked(self):
        root = Path(tempfile.mkdtemp(prefix="pokerhilfe-deb-"))
        self.addCleanup(shutil.rmtree, root)
        dpkg_deb("-x", Packages.deb, str(root))
        return root

    def test_it_holds_the_program_its_documents_and_manual_pages(self):
        root = self.unpacked()
        files = {path.relative_to(root).as_posix() for path in root.rglob("*") if path.is_file()}
        self.assertEqual(files, {
            "usr/bin/pokerhilfe",
            "usr/share/doc/pokerhilfe/README.gz",
            "usr/share/doc/pokerhilfe/changelog.gz",
            "usr/share/doc/pokerhilfe/copyright",
            "usr/share/man/man1/pokerhilfe.1.gz",
            "usr/share/man/de/man1/pokerhilfe.1.gz",
        })

    def test_it_carries_the_licence_in_debians_copyright_format(self):
        copyright_file = self.unpacked() / "usr/share/doc/pokerhilfe/copyright"
        text = copyright_file.read_text(encoding="utf-8")
        self.assertTrue(text.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        self.assertIn("Copyright: 2026 the pokerhilfe developers\n", text)
        self.assertIn("License: Expat\n", text)
        # The licence's text, word for word, as LICENSE has it.
        licence = (SOURCE / "LICENSE").read_text(encoding="utf-8")
        grant = licence[licence.index("Permission"):]
        self.assertEqual(" ".join(grant.split()), " ".join(
            line.strip() for line in text[text.rindex("Permission") - 1:].splitlines()
            if line.strip() != "."))

    def test_its_changelog_names_the_version(self):
        changelog = self.unpacked() / "usr/share/doc/pokerhilfe/changelog.gz"
        first_line = gzip.decompress(changelog.read_bytes()).decode("utf-8").splitlines()[0]
        self.assertEqual(first_line, f"pokerhilfe ({Packages.version}) unstable; urgency=medium")

    def test_lintian_finds_no_error_and_no_warning(self):
        if not shutil.which("lintian"):
            fail_or_skip(self, "lintian is missing (Debian package lintian)")
        result = subprocess.run(["lintian", "--pedantic", "--display-info", "--tag-display-limit", "0",
                                 Packages.deb], capture_output=True, text=True)
        print(f"lintian --pedantic:\n{result.stdout}", file=sys.stderr)
        tags = [line for line in result.stdout.splitlines() if re.match(r"^[A-Z]: ", line)]
        self.assertEqual([tag for tag in tags if tag[0] in "EW"], [])
        # What is left is information. One tag is expected, with its reason: the program calls
        # no C library function whose buffer size the compiler knows and cannot prove safe, so
        # fortification, with which it was compiled, has no call to replace.
        self.assertEqual([tag.split()[2] for tag in tags if tag[0] == "I"],
                         ["hardening-no-fortify-functions"])

    def test_hardening_check_finds_every_protection_the_toolchain_offers(self):
        if not shutil.which("hardening-check"):
            fail_or_skip(self, "hardening-check is missing (Debian package devscripts)")
        program = self.unpacked() / "usr/bin/pokerhilfe"
        ignored = []
        # Fortification shows in a program only where a call needed a check at run time; that
        # every file was compiled with it, the build's compile commands show.
        self.assertTrue(compiled_with_fortification(), "a file compiled without fortification")
        ignored.append("--nofortify")
        if not toolchain_marks_cet():
            ignored.append("--nocfprotection")
        result = subprocess.run(["hardening-check", *ignored, str(program)],
                                capture_output=True, text=True)
        print(f"hardening-check {' '.join(ignored)}:\n{result.stdout}", file=sys.stderr)
        self.assertEqual(result.returncode, 0, result.stdout)
        for protection in ("Position Independent Executable: yes", "Stack protected: yes",
                           "Read-only relocations: yes", "Immediate binding: yes"):
            self.assertIn(protection, result.stdout)

    def test_its_manual_pages_render_without_a_warning(self):
        if not shutil.which("groff"):
            fail_or_skip(self, "groff is missing (Debian package groff-base)")
        pages = {"usr/share/man/man1/pokerhilfe.1.gz": "dist/man/pokerhilfe.1",
                 "usr/share/man/de/man1/pokerhilfe.1.gz": "dist/man/de/pokerhilfe.1"}
        for packed, written in pages.items():
            with self.subTest(page=packed):
                source = gzip.decompress((self.unpacked() / packed).read_bytes())
                self.assertEqual(source, (SOURCE / written).read_bytes())
                result = subprocess.run(["groff", "-man", "-ww", "-z"], input=source,
                                        capture_output=True)
                self.assertEqual(result.returncode, 0)
                self.assertEqual(result.stderr, b"")

    def test_the_program_unpacked_from_it_runs(self):
        root = self.unpacked()
        program = root / "usr" / "bin" / "pokerhilfe"
        self.assertTrue(os.access(program, os.X_OK), "no program in usr/bin")
        for input_bytes, transcript in SESSIONS:
            with self.subTest(input=input_bytes):
                result = subprocess.run([str(program)], input=input_bytes, capture_output=True,
                                        timeout=60, start_new_session=True)
                self.assertEqual(result.returncode, 0)
                self.assertEqual(result.stderr, b"")
                self.assertEqual(result.stdout, encode(transcript))


# The tarballs' processors: how to run a program of each in an empty root (qemu-user's static
# program, which needs nothing but itself, for the ARM ones), and whether it is a static PIE.
PROCESSORS = {
    "x86_64": {"emulator": None, "position_independent": True},
    "aarch64": {"emulator": "qemu-aarch64-static", "position_independent": True},
    "armhf": {"emulator": "qemu-arm-static", "position_independent": False},
}


def readelf(*arguments):
    return subprocess.run(["readelf", "--wide", *arguments], capture_output=True, text=True,
                          check=True).stdout


def in_empty_root(root, command, input_bytes):
    """Runs `command` in `root` as its whole file system: chroot as root, otherwise as root of
    a user namespace of its own."""
    if os.geteuid() == 0:
        prefix = ["chroot", str(root)]
    else:
        prefix = ["unshare", "--user", "--map-root-user", f"--root={root}"]
    return subprocess.run(prefix + command, input=input_bytes, capture_output=True, timeout=120,
                          start_new_session=True, check=False)


class TarballTest(unittest.TestCase):
    """Each tarball: a folder named after the version and the processor, with the program
    linked as a whole, its user README at the top, the licence and the manual pages."""

    maxDiff = None

    def tarballs(self):
        self.assertEqual(len(Packages.tarballs), len(PROCESSORS))
        for path in Packages.tarballs:
            folder = os.path.basename(path).removesuffix(".tar.gz")
            processor = folder.rsplit("-linux-", 1)[1]
            self.assertIn(processor, PROCESSORS)
            self.assertIn(Packages.version, folder)
            with self.subTest(processor=processor):
                yield path, folder, processor

    def unpacked(self, path):
        root = Path(tempfile.mkdtemp(prefix="pokerhilfe-tarball-"))
        self.addCleanup(shutil.rmtree, root)
        with tarfile.open(path) as archive:
            archive.extractall(root, filter="data")
        return root

    def test_each_holds_the_program_the_users_readme_the_manual_pages_and_the_licence(self):
        for path, folder, _ in self.tarballs():
            with tarfile.open(path) as archive:
                files = {member.name for member in archive.getmembers() if member.isfile()}
                read = lambda name: archive.extractfile(f"{folder}/{name}").read()  # noqa: E731
                self.assertEqual(files, {f"{folder}/{name}" for name in (
                    "README.txt",
                    "bin/pokerhilfe",
                    "share/doc/pokerhilfe/README.gz",
                    "share/doc/pokerhilfe/LICENSE",
                    "share/man/man1/pokerhilfe.1.gz",
                    "share/man/de/man1/pokerhilfe.1.gz",
                )})
                self.assertEqual(read("share/doc/pokerhilfe/LICENSE"),
                                 (SOURCE / "LICENSE").read_bytes())
                readme = read("README.txt")
                self.assertEqual(gzip.decompress(read("share/doc/pokerhilfe/README.gz")), readme)
            self.assertIsUsersReadme(readme.decode("utf-8"))

    def assertIsUsersReadme(self, readme):
        self.assertIn(f"pokerhilfe {Packages.version}", readme)
        for words in ("Strg+D", "Ctrl+D", "2,5", "man pokerhilfe", "man -L de pokerhilfe",
                      "ISO-8859-1", "LICENSE", "./bin/pokerhilfe"):
            self.assertIn(words, readme)
        for developer_words in ("cmake", "make ", "```", "preset"):
            self.assertNotIn(developer_words, readme)

    def test_each_program_is_linked_as_a_whole(self):
        for path, folder, processor in self.tarballs():
            program = self.unpacked(path) / folder / "bin" / "pokerhilfe"
            segments = readelf("--program-headers", str(program))
            dynamic = readelf("--dynamic", str(program))
            self.assertNotIn("INTERP", segments, "an interpreter")
            self.assertNotIn("(NEEDED)", dynamic, "a shared library")
            self.assertIn("GNU_RELRO", segments)
            header = readelf("--file-header", str(program))
            if PROCESSORS[processor]["position_independent"]:
                self.assertIn("DYN (", header)
                self.assertRegex(dynamic, r"FLAGS_1\)\s+Flags: NOW PIE")
                self.assertIn("BIND_NOW", dynamic)
            else:
                self.assertIn("EXEC (", header)

    def test_each_program_runs_in_an_empty_root(self):
        for path, folder, processor in self.tarballs():
            root = Path(tempfile.mkdtemp(prefix="pokerhilfe-root-"))
            self.addCleanup(shutil.rmtree, root)
            shutil.copy(self.unpacked(path) / folder / "bin" / "pokerhilfe", root / "pokerhilfe")
            command = ["/pokerhilfe"]
            emulator = PROCESSORS[processor]["emulator"]
            if emulator:
                shutil.copy(shutil.which(emulator), root / "qemu")
                command = ["/qemu", "/pokerhilfe"]
            self.assertEqual(sorted(os.listdir(root)), sorted(name.strip("/") for name in command))
            for input_bytes, transcript in SESSIONS:
                with self.subTest(input=input_bytes):
                    result = in_empty_root(root, command, input_bytes)
                    self.assertEqual((result.returncode, result.stderr), (0, b""))
                    self.assertEqual(result.stdout, encode(transcript))

    def test_the_static_pie_keeps_the_stack_protector(self):
        # The build's own program, before CPack strips its symbols: a function of the program's
        # with an array on its stack checks its canary.
        program = Path(Packages.tarball_build) / "pokerhilfe"
        listing = subprocess.run(
            ["objdump", "--disassemble=_ZN10pokerhilfe11BigUnsigned8divideByERKS0_",
             str(program)], capture_output=True, text=True, check=True).stdout
        self.assertIn("BigUnsigned8divideBy", listing)
        self.assertIn("__stack_chk_fail", listing)

    def test_the_static_program_writes_the_terminals_character_set_and_clears_it(self):
        path = next(path for path in Packages.tarballs if path.endswith("-linux-x86_64.tar.gz"))
        folder = os.path.basename(path).removesuffix(".tar.gz")
        terminal_test.PROGRAM = str(self.unpacked(path) / folder / "bin" / "pokerhilfe")
        cases = [("de_DE", b"erh\xf6hen"), ("de_DE.UTF-8", "erhöhen".encode()),
                 ("C", "erhöhen".encode())]
        for locale, erhoehen in cases:
            with self.subTest(locale=locale):
                locales.require(self, locale)
                received = run_on_own_terminal(b"0\n\n", "xterm", locale=locale)
                self.assertIn(erhoehen, received)
                self.assertIn(b"\x1b[H\x1b[2J\x1b[3J", received)


class WindowsZipTest(unittest.TestCase):
    def setUp(self):
        self.assertIn(Packages.version, os.path.basename(Packages.zip))
        self.folder = os.path.basename(Packages.zip).removesuffix(".zip")
        with zipfile.ZipFile(Packages.zip) as archive:
            self.files = {name.removeprefix(f"{self.folder}/"): archive.read(name)
                          for name in archive.namelist()}

    def test_it_holds_the_program_its_readme_the_licence_and_the_notices(self):
        self.assertEqual(set(self.files),
                         {"pokerhilfe.exe", "README.txt", "LICENSE.txt", "THIRD-PARTY-NOTICES.txt"})
        self.assertEqual(self.files["pokerhilfe.exe"][:2], b"MZ", "a Windows program")
        self.assertEqual(self.files["LICENSE.txt"].replace(b"\r\n", b"\n"),
                         (SOURCE / "LICENSE").read_bytes())

    def test_its_texts_have_windows_line_ends_only(self):
        for name in ("README.txt", "LICENSE.txt", "THIRD-PARTY-NOTICES.txt"):
            with self.subTest(name=name):
                text = self.files[name]
                self.assertIn(b"\r\n", text)
                self.assertNotIn(b"\n", text.replace(b"\r\n", b""), "a line feed without CR")
                self.assertNotIn(b"\r", text.replace(b"\r\n", b""), "a CR without line feed")

    def test_its_readme_is_for_windows_users_in_german_and_english(self):
        readme = self.files["README.txt"].decode("utf-8-sig")  # with a BOM, for Notepad
        self.assertIn(f"pokerhilfe {Packages.version}", readme)
        for words in ("Doppelklick", "Double-click", "Strg+Z", "Ctrl+Z", "LICENSE.txt"):
            self.assertIn(words, readme)
        for developer_words in ("cmake", "make ", "```"):
            self.assertNotIn(developer_words, readme)

    def test_the_program_has_the_version_resource(self):
        fixed, strings = version_resource(self.files["pokerhilfe.exe"])
        numbers = tuple(int(part) for part in Packages.version.split(".")) + (0,)
        self.assertEqual(fixed["file"], numbers)
        self.assertEqual(fixed["product"], numbers)
        self.assertEqual(strings["ProductName"], "pokerhilfe")
        self.assertEqual(strings["ProductVersion"], Packages.version)
        self.assertEqual(strings["FileVersion"], Packages.version)
        self.assertIn("poker", strings["FileDescription"])
        self.assertIn("the pokerhilfe developers", strings["LegalCopyright"])

    def test_the_program_is_built_with_windows_protections(self):
        program = self.files["pokerhilfe.exe"]
        characteristics = pe_dll_characteristics(program)
        for name, bit in (("high-entropy ASLR", 0x0020), ("ASLR (dynamic base)", 0x0040),
                          ("DEP (NX compatible)", 0x0100)):
            with self.subTest(protection=name):
                self.assertTrue(characteristics & bit, f"{name} is off")
        # The stack protector's check, from MinGW's libssp, reports with this message.
        self.assertIn(b"stack smashing detected", program)


# ---- Helpers ----------------------------------------------------------------------------------


def fail_or_skip(test, reason):
    """A missing tool: a failure in CI, which installs it, and a skip elsewhere."""
    if os.environ.get("CI"):
        test.fail(f"{reason}; CI installs it, so it must be there")
    test.skipTest(reason)


def compiled_with_fortification():
    """Whether the Linux build compiled every file of the program with _FORTIFY_SOURCE."""
    commands = json.loads((Path(Packages.linux_build) / "compile_commands.json").read_text())
    own = [entry for entry in commands if "/googletest/" not in entry["file"]]
    return bool(own) and all("-D_FORTIFY_SOURCE=" in entry["command"] for entry in own)


def toolchain_marks_cet():
    """Whether this toolchain can mark a program for Intel CET at all: an empty program
    compiled with -fcf-protection carries the mark only where the C library's start-up files
    have it too."""
    compiler = os.environ.get("CXX", "c++")
    with tempfile.TemporaryDirectory() as folder:
        probe = Path(folder) / "probe"
        built = subprocess.run([compiler, "-fcf-protection", "-x", "c++", "-", "-o", str(probe)],
                               input=b"int main() { return 0; }\n", capture_output=True)
        if built.returncode != 0:
            return False
        notes = subprocess.run(["readelf", "-n", str(probe)], capture_output=True, text=True)
        return "IBT" in notes.stdout


def pe_dll_characteristics(program):
    """The DllCharacteristics field of a PE file's optional header."""
    header = struct.unpack_from("<I", program, 0x3C)[0]
    assert program[header:header + 4] == b"PE\0\0"
    optional_header = header + 24
    return struct.unpack_from("<H", program, optional_header + 70)[0]


def version_resource(program):
    """The fixed file and product versions and the strings of a PE file's version resource."""
    signature = struct.pack("<I", 0xFEEF04BD)  # VS_FIXEDFILEINFO's
    start = program.index(signature)
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<4I", program, start + 8)

    def parts(most, least):
        return (most >> 16, most & 0xFFFF, least >> 16, least & 0xFFFF)

    fixed = {"file": parts(file_ms, file_ls), "product": parts(product_ms, product_ls)}
    strings = {}
    for key in ("ProductName", "ProductVersion", "FileVersion", "FileDescription",
                "LegalCopyright"):
        # Each string is its key in UTF-16, a NUL, padding to 4 bytes, then its value.
        position = program.index((key + "\0").encode("utf-16-le"), start)
        position += len(key) * 2 + 2
        position += (-position) % 4
        end = position
        while program[end:end + 2] != b"\0\0":
            end += 2
        strings[key] = program[position:end].decode("utf-16-le")
    return fixed, strings


class WebZipTest(unittest.TestCase):
    def setUp(self):
        self.assertIn(Packages.version, os.path.basename(Packages.web_zip))
        folder = os.path.basename(Packages.web_zip).removesuffix(".zip")
        with zipfile.ZipFile(Packages.web_zip) as archive:
            self.files = {name.removeprefix(f"{folder}/"): archive.read(name)
                          for name in archive.namelist()}

    def test_it_holds_the_page_its_files_for_a_web_server_and_the_texts(self):
        self.assertEqual(set(self.files), {
            "index.html", "sw.js", "manifest.webmanifest", "icon.svg", "icon-192.png",
            "icon-512.png", "icon-maskable-512.png", "apple-touch-icon.png",
            "README.txt", "LICENSE.txt", "THIRD-PARTY-NOTICES.txt",
        })
        self.assertEqual(self.files["LICENSE.txt"], (SOURCE / "LICENSE").read_bytes())

    def test_the_page_carries_its_version_the_licence_and_the_notices(self):
        page = self.files["index.html"].decode("utf-8")
        self.assertIn(f"pokerhilfe {Packages.version}", page)
        self.assertIn("Permission is hereby granted, free of charge", page)
        self.assertIn("cloudlibc", page)

    def test_its_readme_says_how_to_open_and_host_it_in_german_and_english(self):
        readme = self.files["README.txt"].decode("utf-8")
        self.assertIn(f"pokerhilfe {Packages.version}", readme)
        for words in ("index.html", "Webserver", "web server", "LICENSE.txt"):
            self.assertIn(words, readme)
        for developer_words in ("cmake", "make ", "```"):
            self.assertNotIn(developer_words, readme)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--version", required=True)
    parser.add_argument("--deb", required=True)
    parser.add_argument("--tarball", action="append", required=True)
    parser.add_argument("--tarball-build", required=True)
    parser.add_argument("--zip", required=True)
    parser.add_argument("--web-zip", required=True)
    parser.add_argument("--linux-build", required=True)
    arguments, rest = parser.parse_known_args()
    Packages.version = arguments.version
    Packages.deb = os.path.abspath(arguments.deb)
    Packages.tarballs = [os.path.abspath(path) for path in arguments.tarball]
    Packages.tarball_build = os.path.abspath(arguments.tarball_build)
    Packages.zip = os.path.abspath(arguments.zip)
    Packages.web_zip = os.path.abspath(arguments.web_zip)
    Packages.linux_build = os.path.abspath(arguments.linux_build)
    unittest.main(argv=[sys.argv[0], *rest])


if __name__ == "__main__":
    main()
