"""The locales that the character-set tests run the program in, and what a test does when one
is missing: it is skipped with the reason on a developer's machine, and fails in CI (the
environment variable CI set), whose .ci/install-deps makes every one of them with locale-gen.
"""

import functools
import os
import subprocess


def _canonical(name):
    """'de_DE.UTF-8' and 'de_DE.utf8' are one locale to the C library."""
    return name.lower().replace("-", "")


@functools.cache
def installed_locales():
    listed = subprocess.run(["locale", "-a"], capture_output=True, text=True, check=False)
    return {_canonical(name) for name in listed.stdout.split()}


def is_installed(name):
    # The C and POSIX locales are built into the C library; "locale -a" names them too.
    return _canonical(name) in installed_locales()


def require(test, name):
    """Skips `test` (or fails it in CI) unless the locale `name` is installed."""
    if is_installed(name):
        return
    reason = f"the locale {name} is not installed (package locales: locale-gen)"
    if os.environ.get("CI"):
        test.fail(f"{reason}; CI makes it, so it must be there")
    test.skipTest(reason)
