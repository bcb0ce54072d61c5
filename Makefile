# Set-up and everyday commands over CMake.
#
#   make run     builds the program and starts it
#   make test    builds and runs every test (see the README)
#   make bench   builds and runs the benchmarks
#   make fuzz    runs each fuzz target for FUZZ_SECONDS (default 600)

BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE ?= cmake
CTEST ?= ctest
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
GTEST_SOURCE_DIR ?= /usr/src/googletest

# Every leg fails when it registered no test at all: a part that tests nothing must not pass.
CTEST_FLAGS := --output-on-failure --parallel $(JOBS) --no-tests=error

# The test builds are developer and CI builds: a warning in the project's code stops them
# (cmake/Warnings.cmake; GoogleTest's own code is exempt). The legs with unit tests ask for them
# outright, so that a missing GoogleTest stops the configuration instead of leaving them out.
WARNINGS_AS_ERRORS := -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
TEST_CMAKE_FLAGS := -DBUILD_TESTING=ON $(WARNINGS_AS_ERRORS)

# Shell code that ends a recipe whose tools are missing, with the reason held in $$reason:
# skipped with a message on a developer's machine, a failure in CI, which installs every tool.
skip_or_fail = if [ -n "$$CI" ]; then echo "$(1) tests FAILED: $$reason" >&2; exit 1; fi; \
  echo; echo "*** $(1) tests SKIPPED: $$reason. ***"; echo; exit 0

.PHONY: run test test-native test-libcxx test-sanitize test-fuzz test-windows bench fuzz clean \
  $(CROSS_TARGETS:%=test-%)

run:
	@$(CMAKE) -S . -B $(BUILD_DIR)/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
	@$(CMAKE) --build $(BUILD_DIR)/release --target pokerhilfe --parallel $(JOBS) >/dev/null
	@./$(BUILD_DIR)/release/pokerhilfe

test: test-native test-libcxx test-sanitize test-fuzz test-windows $(CROSS_TARGETS:%=test-%)

# Unit, system and terminal tests of the program as built for this machine.
test-native:
	$(CMAKE) -S . -B $(BUILD_DIR)/native -DCMAKE_BUILD_TYPE=RelWithDebInfo $(TEST_CMAKE_FLAGS)
	$(CMAKE) --build $(BUILD_DIR)/native --parallel $(JOBS)
	cd $(BUILD_DIR)/native && $(CTEST) $(CTEST_FLAGS)

# The same suite built with Clang on libc++, LLVM's C++ library, as on macOS.
test-libcxx:
	@if ! echo '#include <version>' | clang++ -stdlib=libc++ -x c++ -E - >/dev/null 2>&1 || \
	    [ ! -d $(GTEST_SOURCE_DIR) ]; then \
	  reason="they need clang++ with libc++ (packages clang, libc++-14-dev, libc++abi-14-dev)"; \
	  reason="$$reason and GoogleTest's sources (package googletest)"; \
	  $(call skip_or_fail,libc++); \
	fi; \
	set -e; \
	$(CMAKE) -S . -B $(BUILD_DIR)/libcxx -DCMAKE_TOOLCHAIN_FILE=cmake/clang-libcxx.cmake \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOKERHILFE_GTEST_SOURCE_DIR=$(GTEST_SOURCE_DIR) \
	  $(TEST_CMAKE_FLAGS); \
	$(CMAKE) --build $(BUILD_DIR)/libcxx --parallel $(JOBS); \
	cd $(BUILD_DIR)/libcxx && $(CTEST) $(CTEST_FLAGS)

# The same suite with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	CC=clang CXX=clang++ $(CMAKE) -S . -B $(BUILD_DIR)/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DPOKERHILFE_SANITIZE=ON $(TEST_CMAKE_FLAGS)
	$(CMAKE) --build $(BUILD_DIR)/sanitize --parallel $(JOBS)
	cd $(BUILD_DIR)/sanitize && $(CTEST) $(CTEST_FLAGS)

# A short run of each fuzz target on its seed corpus. The runs are registered in the fuzz
# directory of the build (fuzz/CMakeLists.txt enables testing there, the unit tests being off).
test-fuzz:
	CC=clang CXX=clang++ $(CMAKE) -S . -B $(BUILD_DIR)/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DPOKERHILFE_BUILD_FUZZERS=ON -DBUILD_TESTING=OFF -DPOKERHILFE_FUZZ_SECONDS=20 \
	  $(WARNINGS_AS_ERRORS)
	$(CMAKE) --build $(BUILD_DIR)/fuzz --parallel $(JOBS)
	cd $(BUILD_DIR)/fuzz/fuzz && $(CTEST) $(CTEST_FLAGS)

# The Windows program, cross-built with MinGW-w64 and tested under Wine: unit, system and console
# tests. Without the tools, the tests are skipped with a message, except in CI, where that is a
# failure.
test-windows:
	@if ! command -v $(MINGW_CXX) >/dev/null 2>&1 || [ -z "$(WINE)" ] || \
	    [ ! -d $(GTEST_SOURCE_DIR) ]; then \
	  reason="they need $(MINGW_CXX) (package g++-mingw-w64-x86-64-posix), Wine (package wine64)"; \
	  reason="$$reason and GoogleTest's sources (package googletest)"; \
	  $(call skip_or_fail,Windows); \
	fi; \
	set -e; \
	$(CMAKE) -S . -B $(BUILD_DIR)/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DPOKERHILFE_WINE=$(WINE) \
	  -DPOKERHILFE_GTEST_SOURCE_DIR=$(GTEST_SOURCE_DIR) $(TEST_CMAKE_FLAGS); \
	$(CMAKE) --build $(BUILD_DIR)/windows --parallel $(JOBS); \
	cd $(BUILD_DIR)/windows && $(CTEST) $(CTEST_FLAGS)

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
	set -e; \
	$(CMAKE) -S . -B $(BUILD_DIR)/$* -DCMAKE_TOOLCHAIN_FILE=cmake/linux-$*.cmake \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOKERHILFE_GTEST_SOURCE_DIR=$(GTEST_SOURCE_DIR) \
	  $(TEST_CMAKE_FLAGS); \
	$(CMAKE) --build $(BUILD_DIR)/$* --parallel $(JOBS); \
	cd $(BUILD_DIR)/$* && $(CTEST) $(CTEST_FLAGS)

bench:
	bench/run_all.sh $(BUILD_DIR)/bench

fuzz:
	CC=clang CXX=clang++ $(CMAKE) -S . -B $(BUILD_DIR)/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DPOKERHILFE_BUILD_FUZZERS=ON -DBUILD_TESTING=OFF -DPOKERHILFE_FUZZ_SECONDS=$(FUZZ_SECONDS)
	$(CMAKE) --build $(BUILD_DIR)/fuzz --parallel $(JOBS)
	cd $(BUILD_DIR)/fuzz/fuzz && $(CTEST) $(CTEST_FLAGS)

clean:
	rm -rf $(BUILD_DIR)
