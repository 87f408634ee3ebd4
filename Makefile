# The README's commands. Each installs missing Debian packages, configures, builds and runs.
BUILD ?= build
GUI ?= ON
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test bench package deps configure build clean

deps:
	@FUZZYNAV_GUI=$(GUI) scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DFUZZYNAV_GUI=$(GUI) $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run.sh $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The Debian package, $(BUILD)/fuzzynav_<version>_amd64.deb (install it with apt install ./FILE).
package: build
	@cmake --build $(BUILD) --target package

bench: build
	@scripts/bench.sh $(BUILD)

clean:
	rm -rf $(BUILD)
