# Quorvale: the two commands of the README, and a few helpers.
BUILD ?= build
# The phone renderer on the desktop (OpenGL ES 3.0); `make test` runs its GL tests too.
GLES_BUILD ?= build-gles
JOBS ?= $(shell nproc)
# Where `make install` puts the game (PREFIX/bin/quorvale, PREFIX/share/quorvale/assets, ...).
PREFIX ?= /usr/local

.PHONY: play test deps build gles-build bench install clean

play: build
	./$(BUILD)/src/quorvale

test: build gles-build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(GLES_BUILD) && ctest --output-on-failure -L gl -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# All cores, then the phone-class budget: two cores for the process and for llvmpipe's threads.
bench: build
	./$(BUILD)/bench/quorvale_bench
	@echo "--- two cores (taskset -c 0,1, LP_NUM_THREADS=2) ---"
	LP_NUM_THREADS=2 taskset -c 0,1 ./$(BUILD)/bench/quorvale_bench \
		--benchmark_filter='LevelFrame|BareLitQuad|StartToFirstFrame'

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Only what the GL tests need, to keep CI short.
gles-build: deps
	@cmake -S . -B $(GLES_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_GLES=ON > /dev/null
	@cmake --build $(GLES_BUILD) -j $(JOBS) --target render_gl_test scenes_render_test

clean:
	rm -rf $(BUILD) $(GLES_BUILD)
