# Set-up and everyday commands. Each target installs the Debian packages that are missing first.
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?=

PREFIX  ?= /usr/local

.PHONY: deps configure build run test bench assets install package clean

deps:
	@tools/install-deps.sh tools/debian-packages.txt

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/twindle

test: build
	tests/run-tests.sh $(BUILD)

bench: deps
	cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTWINDLE_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS)

assets:
	@tools/install-deps.sh tools/assets/debian-packages.txt
	tools/assets/generate.sh

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-asan
