# Quorvale: the two commands of the README, and a few helpers.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: play test deps build bench clean

play: build
	./$(BUILD)/src/quorvale

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/bench/quorvale_bench

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

clean:
	rm -rf $(BUILD)
