# The README's commands. Each one installs what the build needs first.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play play-window test build deps bench clean web

play: build
	./$(BUILD)/grumwold

play-window: build
	./$(BUILD)/grumwold-window

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

build: deps
	@[ -f $(BUILD)/build.ninja ] || cmake --preset default -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

bench: build
	./$(BUILD)/bench/grumwold_bench

deps:
	@scripts/ensure-deps

clean:
	rm -rf $(BUILD)

# The browser build: build-web/grumwold.html (everything in one file) and
# build-web/index.html with grumwold.js and grumwold.wasm.
WEB_BUILD ?= build-web
web:
	@scripts/ensure-deps web
	@[ -f $(WEB_BUILD)/build.ninja ] || emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel
	cmake --build $(WEB_BUILD) -j $(JOBS)
