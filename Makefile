# Set-up and everyday commands over CMake and its presets (CMakePresets.json).
#
#   make run       builds the program and starts it
#   make test      builds and runs every test (see the README)
#   make package   builds the packages: the .deb, tarballs for Linux on x86-64, 64-bit and
#                  32-bit ARM, a zip for Windows and one of the web page (needs dpkg-dev;
#                  without a cross compiler, MinGW-w64 or WebAssembly's tools, that package is
#                  skipped with a message)
#   make web       builds the web page into build/web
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

# The web page: the module made to wait for input by binaryen's wasm-opt, and the home screens'
# icons rendered by librsvg's rsvg-convert, built into build/web; its tests drive Debian's
# browsers with the npm packages of tests/web (npm ci there), WebKit in an X server of its own.
WASM_OPT ?= wasm-opt
RSVG_CONVERT ?= rsvg-convert
CHROMIUM ?= /usr/bin/chromium
FIREFOX ?= /usr/bin/firefox-esr
WEBKIT_DRIVER ?= /usr/bin/WebKitWebDriver
XVFB ?= Xvfb
WEB_TESTS := tests/web
WEB_TEST_OUTPUT := $(BUILD_DIR)/web-tests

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
  test-web test-plain test-package package web bench fuzz clean $(CROSS_TARGETS:%=test-%)

run:
	@$(CMAKE) --preset release >/dev/null
	@$(CMAKE) --build --preset release --parallel $(JOBS) >/dev/null
	@./$(BUILD_DIR)/release/pokerhilfe

test: test-native test-libcxx test-sanitize test-fuzz test-windows $(CROSS_TARGETS:%=test-%) \
  test-wasm test-web test-plain test-package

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

# Shell code that sets $$reason when a tool of the WebAssembly module or of the web page is
# missing; the compiler is checked by building a module that uses libc++.
wasm_tools_missing = probe=$$(mktemp -d); \
  if ! printf '\#include <string>\nint main() { return std::string("a").size() == 1; }\n' | \
        $(WASM_CXX) --target=wasm32-wasi -fno-exceptions -x c++ - -o $$probe/probe.wasm \
        >/dev/null 2>&1 || \
      ! $(NODE) -e 'process.exit(+process.versions.node.split(".")[0] >= 20 ? 0 : 1)' \
        >/dev/null 2>&1 || \
      ! command -v $(WASM_OPT) >/dev/null 2>&1; then \
    reason="it needs $(WASM_CXX) for wasm32-wasi (packages $(WASM_PACKAGES)),"; \
    reason="$$reason wasm-opt (package binaryen) and Node 20 or later"; \
  fi; \
  rm -rf $$probe

# The same, for the web page, which needs rsvg-convert as well.
web_tools_missing = $(wasm_tools_missing); \
  if [ -z "$$reason" ] && ! command -v $(RSVG_CONVERT) >/dev/null 2>&1; then \
    reason="it needs rsvg-convert (package librsvg2-bin)"; \
  fi

# The WebAssembly module (WASI), tested under Node's node:wasi: unit and system tests of the
# module and of the module that the web page runs, and the module on a terminal.
test-wasm:
	@reason=; $(wasm_tools_missing); \
	if [ -z "$$reason" ] && [ ! -d $(GTEST_SOURCE_DIR) ]; then \
	  reason="they need GoogleTest's sources (package googletest)"; \
	fi; \
	if [ -n "$$reason" ]; then $(call skip_or_fail,WebAssembly); fi; \
	$(call run_presets,wasm)

# The web page, into build/web: index.html, which works alone, and beside it the manifest, the
# service worker and the icon for a static host.
web:
	@reason=; $(web_tools_missing); \
	if [ -n "$$reason" ]; then echo "make web: $$reason" >&2; exit 1; fi
	$(CMAKE) --preset web
	$(CMAKE) --build --preset web --parallel $(JOBS)
	@echo; echo "The page: $(BUILD_DIR)/web/index.html"

# The web page in Debian's Chromium (playwright-core) and Firefox ESR (puppeteer-core), from its
# file and from a local server, as a phone and offline; its host and view under Node's test
# runner; ESLint's recommended rules. The page's module must be the very one that test-wasm
# tests: the same bytes from the wasm preset's build.
test-web:
	@reason=; $(web_tools_missing); \
	if [ -z "$$reason" ] && { [ ! -x $(CHROMIUM) ] || [ ! -x $(FIREFOX) ] || \
	    [ ! -d $(WEB_TESTS)/node_modules ] || [ ! -d $(GTEST_SOURCE_DIR) ]; }; then \
	  reason="they need $(CHROMIUM) (package chromium), $(FIREFOX) (package firefox-esr),"; \
	  reason="$$reason the npm packages of $(WEB_TESTS) (npm ci --prefix $(WEB_TESTS)) and"; \
	  reason="$$reason GoogleTest's sources (package googletest)"; \
	fi; \
	if [ -n "$$reason" ]; then $(call skip_or_fail,Web); fi; \
	set -e; \
	$(MAKE) --no-print-directory web; \
	$(CMAKE) --preset wasm >/dev/null; \
	$(CMAKE) --build --preset wasm --target pokerhilfe_async --parallel $(JOBS); \
	cmp $(BUILD_DIR)/web-module/pokerhilfe-async.wasm $(BUILD_DIR)/wasm/pokerhilfe-async.wasm; \
	$(WEB_TESTS)/node_modules/.bin/eslint --config $(WEB_TESTS)/eslint.config.js; \
	POKERHILFE_PAGE=$(BUILD_DIR)/web POKERHILFE_MODULES=$(BUILD_DIR)/web-module \
	POKERHILFE_WEB_TEST_OUTPUT=$(WEB_TEST_OUTPUT) CHROMIUM=$(CHROMIUM) FIREFOX=$(FIREFOX) \
	WEBKIT_DRIVER=$(WEBKIT_DRIVER) XVFB=$(XVFB) RSVG_CONVERT=$$(command -v $(RSVG_CONVERT)) \
	  $(NODE) --test --test-concurrency=1 $(WEB_TESTS)/*.test.mjs; \
	echo "Screenshots: $(WEB_TEST_OUTPUT)/*.png"

# The build that a user or a packager makes, without presets or options: warnings stay warnings.
# The program's system tests run against the program it built.
test-plain:
	$(CMAKE) -S . -B $(BUILD_DIR)/plain -DCMAKE_BUILD_TYPE=Release
	$(CMAKE) --build $(BUILD_DIR)/plain --parallel $(JOBS)
	$(CTEST) --test-dir $(BUILD_DIR)/plain --label-regex system --output-on-failure \
	  --parallel $(JOBS) --no-tests=error

# Shell code that builds, into folders of $(1): the Debian package, with the program on the
# system's libraries, into $(1)/linux; the tarball of the processor $(2), with a program linked
# as a whole, into $(1)/tarball-$(2); the Windows zip into $(1)/windows ...
build_deb = $(CMAKE) --preset package-linux -B $(1)/linux && \
  $(CMAKE) --build $(1)/linux --parallel $(JOBS) && \
  (cd $(1)/linux && $(CPACK) -G DEB)
build_tarball = $(CMAKE) --preset package-tarball-$(2) -B $(1)/tarball-$(2) && \
  $(CMAKE) --build $(1)/tarball-$(2) --parallel $(JOBS) && \
  (cd $(1)/tarball-$(2) && $(CPACK) -G TGZ)
build_windows_package = $(CMAKE) --preset package-windows -B $(1)/windows && \
  $(CMAKE) --build $(1)/windows --parallel $(JOBS) && \
  (cd $(1)/windows && $(CPACK))
# ... and the web page's zip into $(1)/web, the page itself into $(1)/web/page.
build_web_package = $(CMAKE) --preset web -B $(1)/web -DPOKERHILFE_WEB_DIR="$$(realpath -m $(1))/web/page" && \
  $(CMAKE) --build $(1)/web --parallel $(JOBS) && \
  (cd $(1)/web && $(CPACK))

# Shell code that stops with the reason when a tool of the packages is missing: dpkg-shlibdeps
# finds what the Debian package depends on, and a .deb without that would be wrong.
require_package_tools = if ! command -v dpkg-shlibdeps >/dev/null 2>&1 || \
    ! command -v dpkg-deb >/dev/null 2>&1; then \
  echo "make: the Linux packages need dpkg-shlibdeps and dpkg-deb (package dpkg-dev)" >&2; \
  exit 1; \
fi

# The tarballs' processors; the ARM ones are built with the cross compilers of their test legs.
TARBALL_TARGETS := x86_64 aarch64 armhf
x86_64_CXX := $(firstword $(CXX) c++)

# Shell code that builds the tarball of the processor $(2) into $(1), or skips it with the reason
# where its compiler is missing (a failure in CI).
tarball_or_skip = if ! command -v $($(2)_CXX) >/dev/null 2>&1; then \
    reason="it needs $($(2)_CXX) (package $($(2)_PACKAGE))"; \
    if [ -n "$$CI" ]; then echo "The $(2) tarball FAILED: $$reason" >&2; exit 1; fi; \
    echo; echo "*** The $(2) tarball was SKIPPED: $$reason. ***"; \
  else \
    $(call build_tarball,$(1),$(2)); \
  fi

# The Debian package and the tarballs, then the Windows zip where MinGW-w64 is there and the web
# page's zip where WebAssembly's tools are: without their tools, a tarball or a zip is skipped
# with the reason (a failure in CI, which installs them). The list at the end is read when the
# packages are there.
package:
	@$(require_package_tools)
	rm -f $(BUILD_DIR)/packages/*/pokerhilfe*$(VERSION)*.*
	$(call build_deb,$(BUILD_DIR)/packages)
	@$(foreach target,$(TARBALL_TARGETS),$(call tarball_or_skip,$(BUILD_DIR)/packages,$(target));)
	@if ! command -v $(MINGW_CXX) >/dev/null 2>&1; then \
	  reason="it needs $(MINGW_CXX) (package g++-mingw-w64-x86-64-posix)"; \
	  if [ -n "$$CI" ]; then echo "The Windows zip FAILED: $$reason" >&2; exit 1; fi; \
	  echo; echo "*** The Windows zip was SKIPPED: $$reason. ***"; \
	else \
	  $(call build_windows_package,$(BUILD_DIR)/packages); \
	fi
	@reason=; $(web_tools_missing); \
	if [ -n "$$reason" ]; then \
	  if [ -n "$$CI" ]; then echo "The web page's zip FAILED: $$reason" >&2; exit 1; fi; \
	  echo; echo "*** The web page's zip was SKIPPED: $$reason. ***"; \
	else \
	  $(call build_web_package,$(BUILD_DIR)/packages); \
	fi
	@echo; echo "Packages of pokerhilfe $(VERSION):"; \
	  ls -l $(BUILD_DIR)/packages/*/pokerhilfe*$(VERSION)*.deb \
	    $(BUILD_DIR)/packages/*/pokerhilfe*$(VERSION)*.tar.gz \
	    $(BUILD_DIR)/packages/*/pokerhilfe*$(VERSION)*.zip 2>/dev/null

# The packages built twice, in two folders of different names and depths: the programs and
# the packages must be the same to the byte. Then the packages themselves, as users and
# packagers get them: their files and licences, lintian, hardening-check, the manual pages.
PACKAGES_FIRST := $(BUILD_DIR)/reproducible/first
PACKAGES_SECOND := $(BUILD_DIR)/reproducible/second/built/elsewhere
test-package:
	@reason=; $(web_tools_missing); \
	if ! command -v $(MINGW_CXX) >/dev/null 2>&1 || ! command -v dpkg-shlibdeps >/dev/null 2>&1 || \
	    ! command -v lintian >/dev/null 2>&1 || ! command -v hardening-check >/dev/null 2>&1 || \
	    ! command -v $(aarch64_CXX) >/dev/null 2>&1 || ! command -v $(armhf_CXX) >/dev/null 2>&1 || \
	    ! command -v qemu-aarch64-static >/dev/null 2>&1 || \
	    ! command -v qemu-arm-static >/dev/null 2>&1; then \
	  reason="they need $(MINGW_CXX) (package g++-mingw-w64-x86-64-posix), dpkg-shlibdeps"; \
	  reason="$$reason (package dpkg-dev), lintian and hardening-check (package devscripts),"; \
	  reason="$$reason the ARM cross compilers ($(aarch64_PACKAGE), $(armhf_PACKAGE)) and"; \
	  reason="$$reason qemu-user-static"; \
	fi; \
	if [ -n "$$reason" ]; then $(call skip_or_fail,Package); fi; \
	set -ex; \
	rm -rf $(BUILD_DIR)/reproducible; \
	for folder in $(PACKAGES_FIRST) $(PACKAGES_SECOND); do \
	  $(call build_deb,$$folder); \
	  $(foreach target,$(TARBALL_TARGETS),$(call build_tarball,$$folder,$(target));) \
	  $(call build_windows_package,$$folder); \
	  $(call build_web_package,$$folder); \
	done; \
	$(PYTHON) tests/package/reproducible_test.py $(PACKAGES_FIRST) $(PACKAGES_SECOND); \
	$(PYTHON) tests/package/linkage_test.py --work $(BUILD_DIR)/linkage; \
	$(PYTHON) tests/package/package_test.py --version $(VERSION) \
	  --deb $(PACKAGES_FIRST)/linux/pokerhilfe_$(VERSION)_*.deb \
	  $(foreach target,$(TARBALL_TARGETS),--tarball \
	    $(PACKAGES_FIRST)/tarball-$(target)/pokerhilfe-$(VERSION)-linux-$(target).tar.gz) \
	  --tarball-build $(PACKAGES_FIRST)/tarball-x86_64 \
	  --zip $(PACKAGES_FIRST)/windows/pokerhilfe-$(VERSION)-win64.zip \
	  --web-zip $(PACKAGES_FIRST)/web/pokerhilfe-$(VERSION)-web.zip \
	  --linux-build $(PACKAGES_FIRST)/linux

bench:
	bench/run_all.sh

fuzz:
	$(CMAKE) --preset fuzz -DPOKERHILFE_FUZZ_SECONDS=$(FUZZ_SECONDS)
	$(CMAKE) --build --preset fuzz --parallel $(JOBS)
	$(CTEST) --preset fuzz --parallel $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
