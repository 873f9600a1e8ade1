# Quorvale: the two commands of the README, and a few helpers.
BUILD ?= build
# The phone renderer on the desktop (OpenGL ES 3.0); `make test` runs its GL tests too.
GLES_BUILD ?= build-gles
# The browser build (make web) and the port make web-serve serves it on.
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
JOBS ?= $(shell nproc)
# Where `make install` puts the game (PREFIX/bin/quorvale, PREFIX/share/quorvale/assets, ...).
PREFIX ?= /usr/local

.PHONY: play test deps build gles-build bench bench-web install clean web web-serve

play: build
	./$(BUILD)/src/quorvale

test: build gles-build web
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
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_WEB_BUILD=$(abspath $(WEB_BUILD)) > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Only what the GL tests need, to keep CI short.
gles-build: deps
	@cmake -S . -B $(GLES_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_GLES=ON > /dev/null
	@cmake --build $(GLES_BUILD) -j $(JOBS) --target render_gl_test scenes_render_test

clean:
	rm -rf $(BUILD) $(GLES_BUILD) $(WEB_BUILD)

# The browser build: Debian's sources of its libraries built once with emcc into a cache outside
# the clone (scripts/web-libs.sh), then the game into build-web/. web-serve serves it on
# 127.0.0.1 for a phone or desktop browser.

# Debian's emcc runs its tools with node, which finds Debian's node modules only there.
web: export NODE_PATH = /usr/share/nodejs
web: deps
	@libs="$$(JOBS=$(JOBS) bash scripts/web-libs.sh)" && \
	  emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DQV_WEB_LIBS="$$libs" > /dev/null
	@cmake --build $(WEB_BUILD) -j $(JOBS)

web-serve: web
	node web/serve.mjs $(WEB_BUILD) $(WEB_PORT)

# The browser figures against the bare page, in headless Chromium.
bench-web: web
	@node bench/web/measure.mjs $(WEB_BUILD) "$$(bash tests/web/driver.sh)"
