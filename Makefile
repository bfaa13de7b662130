# Set-up and everyday commands. Each target installs the Debian packages that are missing first.
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 600
# make test runs every fuzzer this long, all at once, after the suites
FUZZ_TEST_SECONDS ?= 50

PREFIX  ?= /usr/local

.PHONY: deps configure build build-asan run test bench fuzz assets install uninstall package clean

deps:
	@tools/install-deps.sh tools/debian-packages.txt

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/twindle

# The sanitizer build (AddressSanitizer with its leak checker, UndefinedBehaviorSanitizer) runs the same suite.
build-asan: configure
	cmake -S . -B $(BUILD)-asan -G Ninja -DTWINDLE_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)-asan -j $(JOBS)

# The suites of both builds, then every fuzzer briefly: one that does not build or finds a fault fails it.
test: build build-asan
	tests/run-tests.sh $(BUILD) $(BUILD)-asan
	JOBS=$(JOBS) tests/fuzz/run-fuzzers.sh $(BUILD)-fuzz $(FUZZ_TEST_SECONDS)

bench: deps
	cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTWINDLE_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS)
	bench/run-benchmarks.sh $(BUILD)-bench docs/performance.md

fuzz: deps
	JOBS=$(JOBS) tests/fuzz/run-fuzzers.sh $(BUILD)-fuzz $(FUZZ_SECONDS)

assets:
	@tools/install-deps.sh tools/assets/debian-packages.txt
	tools/assets/generate.sh

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# Removes what the last `make install` put in place (CMake lists it in install_manifest.txt).
uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "nothing installed from $(BUILD)"; exit 1; }
	xargs -d '\n' rm -f -- < $(BUILD)/install_manifest.txt

package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-asan $(BUILD)-fuzz
