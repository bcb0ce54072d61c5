#!/usr/bin/env python3
"""The packages as users get them: the Debian package unpacked as dpkg unpacks it, with the
program found there run through a few sessions; what the .tar.gz and the Windows zip hold; and
the version in the package names and metadata.

Usage: package_test.py --version X.Y.Z --deb PATH --tarball PATH --zip PATH [unittest arguments]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile
import unittest
import zipfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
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
    tarball = None
    zip = None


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

    def test_the_program_unpacked_from_it_runs(self):
        root = Path(tempfile.mkdtemp(prefix="pokerhilfe-deb-"))
        self.addCleanup(shutil.rmtree, root)
        dpkg_deb("-x", Packages.deb, str(root))

        program = root / "usr" / "bin" / "pokerhilfe"
        self.assertTrue(os.access(program, os.X_OK), "no program in usr/bin")
        self.assertTrue((root / "usr" / "share" / "doc" / "pokerhilfe" / "README.md").is_file())
        for input_bytes, transcript in SESSIONS:
            with self.subTest(input=input_bytes):
                result = subprocess.run([str(program)], input=input_bytes, capture_output=True,
                                        timeout=60, start_new_session=True)
                self.assertEqual(result.returncode, 0)
                self.assertEqual(result.stderr, b"")
                self.assertEqual(result.stdout, encode(transcript))


class TarballTest(unittest.TestCase):
    def test_it_holds_the_program_and_the_readme_under_a_folder_named_with_the_version(self):
        self.assertIn(Packages.version, os.path.basename(Packages.tarball))
        with tarfile.open(Packages.tarball) as archive:
            files = {member.name for member in archive.getmembers() if member.isfile()}
        folder = os.path.basename(Packages.tarball).removesuffix(".tar.gz")
        self.assertEqual(files, {f"{folder}/bin/pokerhilfe",
                                 f"{folder}/share/doc/pokerhilfe/README.md"})


class WindowsZipTest(unittest.TestCase):
    def test_it_holds_the_program_and_the_readme_with_windows_line_ends(self):
        self.assertIn(Packages.version, os.path.basename(Packages.zip))
        folder = os.path.basename(Packages.zip).removesuffix(".zip")
        with zipfile.ZipFile(Packages.zip) as archive:
            self.assertEqual(set(archive.namelist()),
                             {f"{folder}/pokerhilfe.exe", f"{folder}/README.txt"})
            program = archive.read(f"{folder}/pokerhilfe.exe")
            readme = archive.read(f"{folder}/README.txt")
        self.assertEqual(program[:2], b"MZ", "a Windows program")
        self.assertIn(b"\r\n", readme)
        self.assertNotIn(b"\n", readme.replace(b"\r\n", b""), "a line end without its CR")
        self.assertEqual(readme.replace(b"\r\n", b"\n"),
                         (Path(__file__).resolve().parents[2] / "README.md").read_bytes())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--version", required=True)
    parser.add_argument("--deb", required=True)
    parser.add_argument("--tarball", required=True)
    parser.add_argument("--zip", required=True)
    arguments, rest = parser.parse_known_args()
    Packages.version = arguments.version
    Packages.deb = os.path.abspath(arguments.deb)
    Packages.tarball = os.path.abspath(arguments.tarball)
    Packages.zip = os.path.abspath(arguments.zip)
    unittest.main(argv=[sys.argv[0], *rest])


if __name__ == "__main__":
    main()
