# The two entry points of the README. Both install what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench clean

deps:
	bash scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/app/tavrel

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Timings of the program against the bare engine; never part of the tests.
bench: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target tavrel_bench
	$(BUILD_DIR)/bench/tavrel_bench $(BENCH_ARGS)

clean:
	rm -rf $(BUILD_DIR)
