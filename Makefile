# The two set-up commands: `make play` and `make test`. Each installs what is missing first.
PRESET ?= $(if $(CI),ci,release)
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: play test build setup bench fuzz clean

setup:
	@bash tools/setup.sh

build: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	@bash tools/play.sh $(BUILD_DIR)/app/zedline

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS (CI runs them for 20 s each as part of `make test`).
FUZZ_SECONDS ?= 300
fuzz: setup
	@bash tests/fuzz/run_fuzz.sh --seconds $(FUZZ_SECONDS)

bench: build
	@bash tools/bench.sh $(BUILD_DIR)

clean:
	rm -rf build
