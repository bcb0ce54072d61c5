#!/usr/bin/env python3
"""Two builds of the same commit, in two folders, must give the same bytes: the Linux program
and its compressed manual pages, the Windows program with its version resource, the
WebAssembly module and the web page, and every package.

Usage: reproducible_test.py FIRST SECOND
where each folder holds the Debian package's build in linux/, the tarballs' in tarball-CPU/,
the Windows build in windows/ and the web page's in web/.
"""

import filecmp
import sys
from pathlib import Path

OUTPUTS = [
    "linux/pokerhilfe",
    "linux/dist/man/pokerhilfe.1.gz",
    "linux/dist/man/de/pokerhilfe.1.gz",
    "linux/dist/README.gz",
    "linux/pokerhilfe_*.deb",
    "tarball-x86_64/pokerhilfe",
    "tarball-x86_64/pokerhilfe-*-linux-x86_64.tar.gz",
    "tarball-aarch64/pokerhilfe",
    "tarball-aarch64/pokerhilfe-*-linux-aarch64.tar.gz",
    "tarball-armhf/pokerhilfe",
    "tarball-armhf/pokerhilfe-*-linux-armhf.tar.gz",
    "windows/pokerhilfe.exe",
    "windows/pokerhilfe-*.zip",
    "web/pokerhilfe.wasm",
    "web/page/index.html",
    "web/page/sw.js",
    "web/page/icon-192.png",
    "web/page/icon-512.png",
    "web/page/icon-maskable-512.png",
    "web/page/apple-touch-icon.png",
    "web/pokerhilfe-*.zip",
]


def main():
    first, second = (Path(folder) for folder in sys.argv[1:3])
    failures = []
    for pattern in OUTPUTS:
        found = sorted(first.glob(pattern))
        if len(found) != 1:
            failures.append(f"{pattern}: {len(found)} files in {first}, not one")
            continue
        other = second / found[0].relative_to(first)
        if not other.is_file():
            failures.append(f"{other} is missing")
        elif not filecmp.cmp(found[0], other, shallow=False):
            failures.append(f"{found[0].relative_to(first)} differs between the two builds")
        else:
            print(f"same bytes: {found[0].relative_to(first)}")
    for failure in failures:
        print(f"FAILED: {failure}", file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
