# Set-up and everyday commands over CMake and its presets (CMakePresets.json).
#
#   make run       builds the program and starts it
#   make test      builds and runs every test (see the README)
#   make package   builds the packages: .tar.gz and .deb for Linux, a zip for Windows (needs
#                  dpkg-dev; without MinGW-w64 the zip is skipped with a message)
#   make bench     builds the program in Release and times it
#   make fuzz      runs each fuzz target for FUZZ_SECONDS (default 600)
#
# Each leg of the tests has a configure, build and test preset of its name, which also work
# without make: cmake --preset native && cmake --build --preset native && ctest --preset native.

BUILD_DIR := build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE ?= cmake
CTEST ?= ctest
CPACK ?= cpack
PYTHON ?= python3
MINGW_CXX ?= x86_64-w64-mingw32-g++-posix
WINE ?= $(firstword $(wildcard /usr/lib/wine/wine64) $(shell command -v wine64 2>/dev/null))
FUZZ_SECONDS ?= 600

# The other Linux targets, each built with Debian's cross compiler and tested under qemu-user:
# 32-bit x86 (x87 arithmetic), 64-bit ARM, 32-bit ARM, IBM Z (big-endian), POWER (long double
# is double-double). Per target: its compiler, its qemu-user program and the Debian package with
# the compiler.
CROSS_TARGETS := i686 aarch64 armhf s390x ppc64el
i686_CXX := i686-linux-gnu-g++
i686_QEMU := qemu-i386
i686_PACKAGE := crossbuild-essential-i386
aarch64_CXX := aarch64-linux-gnu-g++
aarch64_QEMU := qemu-aarch64
aarch64_PACKAGE := crossbuild-essential-arm64
armhf_CXX := arm-linux-gnueabihf-g++
armhf_QEMU := qemu-arm
armhf_PACKAGE := crossbuild-essential-armhf
s390x_CXX := s390x-linux-gnu-g++
s390x_QEMU := qemu-s390x
s390x_PACKAGE := crossbuild-essential-s390x
ppc64el_CXX := powerpc64le-linux-gnu-g++
ppc64el_QEMU := qemu-ppc64le
ppc64el_PACKAGE := crossbuild-essential-ppc64el

# GoogleTest's sources, which the libc++, Windows and cross builds compile (package googletest).
GTEST_SOURCE_DIR := /usr/src/googletest

# The WebAssembly module: Debian's clang 14 with WASI's C library and libc++ for wasm32, run by
# Node (20 or later) with node:wasi.
WASM_CXX ?= clang++-14
NODE ?= node
WASM_PACKAGES := clang-14, lld-14, wasi-libc, libc++-14-dev-wasm32, libc++abi-14-dev-wasm32 and \
  libclang-rt-14-dev-wasm32

# Configures, builds and tests with the presets of one name (warnings are errors there, and a
# leg that registered no test fails: CMakePresets.json).
run_presets = $(CMAKE) --preset $(1) && $(CMAKE) --build --preset $(1) --parallel $(JOBS) && \
  $(CTEST) --preset $(1) --parallel $(JOBS)

# Shell code that ends a recipe whose tools are missing, with the reason held in $$reason:
# skipped with a message on a developer's machine, a failure in CI, which installs every tool.
skip_or_fail = if [ -n "$$CI" ]; then echo "$(1) tests FAILED: $$reason" >&2; exit 1; fi; \
  echo; echo "*** $(1) tests SKIPPED: $$reason. ***"; echo; exit 0

# The version in the package names, and the time that every packed file records: that of the
# last commit, so that two builds of one commit give the same packages.
VERSION := $(shell sed -n 's/^ *VERSION \([0-9.]*\)$$/\1/p' CMakeLists.txt)
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null || echo 946684800)
export SOURCE_DATE_EPOCH

.PHONY: run test test-native test-libcxx test-sanitize test-fuzz test-windows test-wasm \
  test-plain test-package package bench fuzz clean $(CROSS_TARGETS:%=test-%)

run:
	@$(CMAKE) --preset release >/dev/null
	@$(CMAKE) --build --preset release --parallel $(JOBS) >/dev/null
	@./$(BUILD_DIR)/release/pokerhilfe

test: test-native test-libcxx test-sanitize test-fuzz test-windows $(CROSS_TARGETS:%=test-%) \
  test-wasm test-plain test-package

# Unit, reference, system and terminal tests of the program as built for this machine.
test-native:
	$(call run_presets,native)

# The same suite built with Clang on libc++, LLVM's C++ library, as on macOS.
test-libcxx:
	@if ! echo '#include <version>' | clang++ -stdlib=libc++ -x c++ -E - >/dev/null 2>&1 || \
	    [ ! -d $(GTEST_SOURCE_DIR) ]; then \
	  reason="they need clang++ with libc++ (packages clang, libc++-14-dev, libc++abi-14-dev)"; \
	  reason="$$reason and GoogleTest's sources (package googletest)"; \
	  $(call skip_or_fail,libc++); \
	fi; \
	$(call run_presets,libcxx)

# The same suite with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	$(call run_presets,sanitize)

# A short run of each fuzz target on its seed corpus.
test-fuzz:
	$(call run_presets,fuzz)

# The Windows program, cross-built with MinGW-w64 and tested under Wine: unit, system and console
# tests.
test-windows:
	@if ! command -v $(MINGW_CXX) >/dev/null 2>&1 || [ -z "$(WINE)" ] || \
	    [ ! -d $(GTEST_SOURCE_DIR) ]; then \
	  reason="they need $(MINGW_CXX) (package g++-mingw-w64-x86-64-posix), Wine (package wine64)"; \
	  reason="$$reason and GoogleTest's sources (package googletest)"; \
	  $(call skip_or_fail,Windows); \
	fi; \
	$(call run_presets,windows)

# Unit and system tests of the program cross-built for each other Linux target and run under
# qemu-user (cmake/linux-<target>.cmake). The terminal tests and the reference tests, which
# compare with this machine's own arithmetic and C library, run in the native legs only.
$(CROSS_TARGETS:%=test-%): test-%:
	@if ! command -v $($*_CXX) >/dev/null 2>&1 || ! command -v $($*_QEMU) >/dev/null 2>&1 || \
	    [ ! -d $(GTEST_SOURCE_DIR) ]; then \
	  reason="they need $($*_CXX) (package $($*_PACKAGE)), $($*_QEMU) (package qemu-user)"; \
	  reason="$$reason and GoogleTest's sources (package googletest)"; \
	  $(call skip_or_fail,$*); \
	fi; \
	$(call run_presets,$*)

# The WebAssembly module (WASI), tested under Node's node:wasi: unit and system tests, and the
# module on a terminal. The toolchain is checked by building a module that uses libc++.
test-wasm:
	@probe=$$(mktemp -d); \
	if ! printf '#include <string>\nint main() { return std::string("a").size() == 1; }\n' | \
	      $(WASM_CXX) --target=wasm32-wasi -fno-exceptions -x c++ - -o $$probe/probe.wasm \
	      >/dev/null 2>&1 || \
	    ! $(NODE) -e 'process.exit(+process.versions.node.split(".")[0] >= 20 ? 0 : 1)' \
	      >/dev/null 2>&1 || \
	    [ ! -d $(GTEST_SOURCE_DIR) ]; then \
	  rm -rf $$probe; \
	  reason="they need $(WASM_CXX) for wasm32-wasi (packages $(WASM_PACKAGES)), Node 20 or"; \
	  reason="$$reason later and GoogleTest's sources (package googletest)"; \
	  $(call skip_or_fail,WebAssembly); \
	fi; \
	rm -rf $$probe; \
	$(call run_presets,wasm)

# The build that a user or a packager makes, without presets or options: warnings stay warnings.
# The program's system tests run against the program it built.
test-plain:
	$(CMAKE) -S . -B $(BUILD_DIR)/plain -DCMAKE_BUILD_TYPE=Release
	$(CMAKE) --build $(BUILD_DIR)/plain --parallel $(JOBS)
	$(CTEST) --test-dir $(BUILD_DIR)/plain --label-regex system --output-on-failure \
	  --parallel $(JOBS) --no-tests=error

# Shell code that builds the Linux packages into the folder $(1)/linux, and the Windows zip into
# $(1)/windows.
build_linux_packages = $(CMAKE) --preset package-linux -B $(1)/linux && \
  $(CMAKE) --build $(1)/linux --parallel $(JOBS) && \
  (cd $(1)/linux && $(CPACK))
build_windows_package = $(CMAKE) --preset package-windows -B $(1)/windows && \
  $(CMAKE) --build $(1)/windows --parallel $(JOBS) && \
  (cd $(1)/windows && $(CPACK))

# Shell code that stops with the reason when a tool of the packages is missing: dpkg-shlibdeps
# finds what the Debian package depends on, and a .deb without that would be wrong.
require_package_tools = if ! command -v dpkg-shlibdeps >/dev/null 2>&1 || \
    ! command -v dpkg-deb >/dev/null 2>&1; then \
  echo "make: the Linux packages need dpkg-shlibdeps and dpkg-deb (package dpkg-dev)" >&2; \
  exit 1; \
fi

# The Linux packages, then the Windows zip where MinGW-w64 is there: without it the zip is
# skipped with the reason (a failure in CI, which installs it).
package:
	@$(require_package_tools)
	rm -f $(BUILD_DIR)/packages/*/pokerhilfe*$(VERSION)*.*
	$(call build_linux_packages,$(BUILD_DIR)/packages)
	@if ! command -v $(MINGW_CXX) >/dev/null 2>&1; then \
	  reason="it needs $(MINGW_CXX) (package g++-mingw-w64-x86-64-posix)"; \
	  if [ -n "$$CI" ]; then echo "The Windows zip FAILED: $$reason" >&2; exit 1; fi; \
	  echo; echo "*** The Windows zip was SKIPPED: $$reason. ***"; \
	else \
	  $(call build_windows_package,$(BUILD_DIR)/packages); \
	fi
	@echo; echo "Packages of pokerhilfe $(VERSION):"; \
	  ls -l $(BUILD_DIR)/packages/linux/pokerhilfe*$(VERSION)*.* \
	    $(wildcard $(BUILD_DIR)/packages/windows/pokerhilfe*$(VERSION)*.zip)

# The packages built twice, in two folders of different names and depths: the programs and
# the packages must be the same to the byte. Then the packages themselves, as users and
# packagers get them: their files and licences, lintian, hardening-check, the manual pages.
PACKAGES_FIRST := $(BUILD_DIR)/reproducible/first
PACKAGES_SECOND := $(BUILD_DIR)/reproducible/second/built/elsewhere
test-package:
	@if ! command -v $(MINGW_CXX) >/dev/null 2>&1 || ! command -v dpkg-shlibdeps >/dev/null 2>&1 || \
	    ! command -v lintian >/dev/null 2>&1 || ! command -v hardening-check >/dev/null 2>&1; then \
	  reason="they need $(MINGW_CXX) (package g++-mingw-w64-x86-64-posix), dpkg-shlibdeps"; \
	  reason="$$reason (package dpkg-dev), lintian and hardening-check (package devscripts)"; \
	  $(call skip_or_fail,Package); \
	fi; \
	set -ex; \
	rm -rf $(BUILD_DIR)/reproducible; \
	for folder in $(PACKAGES_FIRST) $(PACKAGES_SECOND); do \
	  $(call build_linux_packages,$$folder) && $(call build_windows_package,$$folder); \
	done; \
	$(PYTHON) tests/package/reproducible_test.py $(PACKAGES_FIRST) $(PACKAGES_SECOND); \
	$(PYTHON) tests/package/package_test.py --version $(VERSION) \
	  --deb $(PACKAGES_FIRST)/linux/pokerhilfe_$(VERSION)_*.deb \
	  --tarball $(PACKAGES_FIRST)/linux/pokerhilfe-$(VERSION)-linux-*.tar.gz \
	  --zip $(PACKAGES_FIRST)/windows/pokerhilfe-$(VERSION)-win64.zip \
	  --linux-build $(PACKAGES_FIRST)/linux

bench:
	bench/run_all.sh

fuzz:
	$(CMAKE) --preset fuzz -DPOKERHILFE_FUZZ_SECONDS=$(FUZZ_SECONDS)
	$(CMAKE) --build --preset fuzz --parallel $(JOBS)
	$(CTEST) --preset fuzz --parallel $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
