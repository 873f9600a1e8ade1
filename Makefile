# Quorvale: the two commands of the README, and a few helpers.
BUILD ?= build
# The phone renderer on the desktop (OpenGL ES 3.0); `make test` runs its GL tests too.
GLES_BUILD ?= build-gles
# The whole suite under ASan and UBSan (clang, -O1), plus the fuzz targets.
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
# Sanitizer findings fail their test; only the system libraries' own leaks are let through.
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0

# Where `make install` puts the game (PREFIX/bin/quorvale, PREFIX/share/quorvale/assets, ...).
PREFIX ?= /usr/local

.PHONY: play test deps build gles-build sanitize-build sanitize-test bench install clean

play: build
	./$(BUILD)/src/quorvale

test: build gles-build sanitize-build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(GLES_BUILD) && ctest --output-on-failure -L gl -j $(JOBS)
	@$(MAKE) --no-print-directory sanitize-test

# The GL tests preload the GL driver: it is unloaded at exit otherwise, and its own leaks then
# come from an unknown library that no suppression can name.
GL_DRIVER = $(firstword $(wildcard /usr/lib/*/dri/swrast_dri.so))

sanitize-test:
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -LE gl -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) LD_PRELOAD=$(GL_DRIVER) ctest --output-on-failure -L gl -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

bench: build
	./$(BUILD)/bench/quorvale_bench

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Only what the GL tests need, to keep CI short.
gles-build: deps
	@cmake -S . -B $(GLES_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_GLES=ON > /dev/null
	@cmake --build $(GLES_BUILD) -j $(JOBS) --target render_gl_test scenes_render_test

# No benchmarks; clang for libFuzzer. The compiler is picked when the folder is first made.
sanitize-build: deps
	@CC=clang-14 CXX=clang++-14 cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQV_SANITIZE=ON -DQV_FUZZ=ON -DQV_BENCH=OFF > /dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)

clean:
	rm -rf $(BUILD) $(GLES_BUILD) $(SANITIZE_BUILD)
