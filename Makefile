# Quorvale: the two commands of the README, and a few helpers.
BUILD ?= build
# The whole suite under ASan and UBSan (clang, -O1), plus the fuzz targets.
SANITIZE_BUILD ?= build-sanitize
# The browser build (make web) and the port make web-serve serves it on.
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
# The Android package around the browser build (make apk).
APK_BUILD ?= build-apk
JOBS ?= $(shell nproc)
# A build takes JOBS jobs for itself, or, under make test, its share of the pool (see test).
BUILD_JOBS = $(if $(SHARED_JOBS),,-j $(JOBS))
# Warnings fail the build in CI (CI=true), and stay warnings at a desk.
WERROR ?= $(if $(CI),ON,OFF)
# Sanitizer findings fail their test; only the system libraries' own leaks are let through.
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0

# Where `make install` puts the game (PREFIX/bin/quorvale, PREFIX/share/quorvale/assets, ...).
PREFIX ?= /usr/local

.PHONY: play test deps build sanitize-build sanitize-test bench bench-web install clean web web-serve apk screenshots

play: build
	./$(BUILD)/src/quorvale

# The three trees build side by side from one pool of JOBS jobs (make's job server, which the
# builds' own make joins), so that one tree's configuring and linking leave no core idle. The
# package's tests skip, saying why, only when its tools cannot be had (build-apk.sh).
test:
	@$(MAKE) --no-print-directory -j $(JOBS) SHARED_JOBS=1 build web sanitize-build
	@QV_APK_OPTIONAL=1 bash scripts/build-apk.sh $(WEB_BUILD) $(APK_BUILD)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory sanitize-test

# The GL tests preload the GL driver: it is unloaded at exit otherwise, and its own leaks then
# come from an unknown library that no suppression can name.
GL_DRIVER = $(firstword $(wildcard /usr/lib/*/dri/swrast_dri.so))

sanitize-test:
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -LE 'gl|browser' -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) LD_PRELOAD=$(GL_DRIVER) ctest --output-on-failure -L gl -j $(JOBS)

# The README's pictures: docs/screens/, from the desktop build in a window and the browser build.
screenshots: export NODE_PATH = /usr/share/nodejs
screenshots: build web
	node scripts/screenshots.mjs $(BUILD) $(WEB_BUILD)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# All cores, then the phone-class budget: two cores for the process and for llvmpipe's threads.
bench: build
	./$(BUILD)/bench/quorvale_bench
	@echo "--- two cores (taskset -c 0,1, LP_NUM_THREADS=2) ---"
	LP_NUM_THREADS=2 taskset -c 0,1 ./$(BUILD)/bench/quorvale_bench \
		--benchmark_filter='LevelFrame|LevelScale|BareLitQuad|StartToFirstFrame|StartBesideBare'

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_WEB_BUILD=$(abspath $(WEB_BUILD)) \
	  -DQV_APK_BUILD=$(abspath $(APK_BUILD)) -DQV_WERROR=$(WERROR) > /dev/null
	+@cmake --build $(BUILD) $(BUILD_JOBS)

# No benchmarks; clang for libFuzzer. The compiler is picked when the folder is first made.
sanitize-build: deps
	@CC=clang-14 CXX=clang++-14 cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQV_SANITIZE=ON -DQV_FUZZ=ON -DQV_BENCH=OFF -DQV_WERROR=$(WERROR) > /dev/null
	+@cmake --build $(SANITIZE_BUILD) $(BUILD_JOBS)

clean:
	rm -rf $(BUILD) $(WEB_BUILD) $(SANITIZE_BUILD) $(APK_BUILD)

# The browser build: Debian's sources of its libraries built once with emcc into a cache outside
# the clone (scripts/web-libs.sh), then the game into build-web/. web-serve serves it on
# 127.0.0.1 for a phone or desktop browser.

# Debian's emcc runs its tools with node, which finds Debian's node modules only there.
web: export NODE_PATH = /usr/share/nodejs
web: deps
	@libs="$$(JOBS=$(JOBS) bash scripts/web-libs.sh)" && \
	  emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DQV_WEB_LIBS="$$libs" > /dev/null
	+@cmake --build $(WEB_BUILD) $(BUILD_JOBS)

# The Android package: the browser build as the assets of a WebView activity (android/), signed
# with the debug key, or a release key: APK_KEYSTORE=FILE APK_KEY_ALIAS=NAME, with APK_STORE_PASS
# (and APK_KEY_PASS when it differs) in the environment.
apk: web
	@APK_KEYSTORE="$(APK_KEYSTORE)" APK_KEY_ALIAS="$(APK_KEY_ALIAS)" \
	  bash scripts/build-apk.sh $(WEB_BUILD) $(APK_BUILD)

web-serve: web
	node web/serve.mjs $(WEB_BUILD) $(WEB_PORT)

# The browser figures against the bare page, in headless Chromium.
bench-web: web
	@node bench/web/measure.mjs $(WEB_BUILD) "$$(bash tests/web/driver.sh)"
