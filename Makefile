# Quorvale: the two commands of the README, and a few helpers.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: play test deps build bench clean web web-serve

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
	rm -rf $(BUILD) $(WEB_BUILD)

# The browser build: Debian's sources of its libraries built once with emcc into a cache outside
# the clone (scripts/web-libs.sh), then the game into build-web/. web-serve serves it on
# 127.0.0.1 for a phone or desktop browser.
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
export NODE_PATH = /usr/share/nodejs

web: deps
	@libs="$$(JOBS=$(JOBS) bash scripts/web-libs.sh)" && \
	  emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DQV_WEB_LIBS="$$libs" > /dev/null
	@cmake --build $(WEB_BUILD) -j $(JOBS)

web-serve: web
	node web/serve.mjs $(WEB_BUILD) $(WEB_PORT)
