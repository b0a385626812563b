# The README's commands. Each one installs what it needs first.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# What a player runs; `make play` builds these alone.
PROGRAMS = grumwold grumwold-window grumwold-render

.PHONY: play play-window programs test check build deps tests-deps test-deps bench clean web pictures package itch

play: programs
	./$(BUILD)/grumwold

play-window: programs
	./$(BUILD)/grumwold-window

# The programs and their libraries alone, with only the packages they need. A
# build folder made here leaves the tests out until a target that needs them
# (build, check, test, bench, package) takes them in.
programs: deps
	@[ -f $(BUILD)/build.ninja ] || cmake --preset default -B $(BUILD) -DGRUMWOLD_TESTS=OFF -DGRUMWOLD_WEB_BUILD="$(abspath $(WEB_BUILD))"
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)

# Every test: the browser's need emscripten and terser (they play the page of `make web`),
# Chromium and the pinned driver from tests/web/package-lock.json (it downloads
# no browser). A test whose tool is missing fails, naming what to install.
test: test-deps build web
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) $(CTEST_FLAGS)

# The native suite alone (label native), in seconds: no browser, no window, no
# terminal emulator, no package; the build's own packages are all it needs.
check: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L '^native$$'

# Everything: the programs, the tests and the benchmarks.
build: deps tests-deps
	@if [ ! -f $(BUILD)/build.ninja ]; then \
		cmake --preset default -B $(BUILD) -DGRUMWOLD_WEB_BUILD="$(abspath $(WEB_BUILD))"; \
	elif ! grep -q '^GRUMWOLD_TESTS:BOOL=ON$$' $(BUILD)/CMakeCache.txt; then \
		cmake -B $(BUILD) -DGRUMWOLD_TESTS=ON; \
	fi
	cmake --build $(BUILD) -j $(JOBS)

# Every benchmark; the browser's figures once `make web` has built the page.
bench: build
	./$(BUILD)/bench/grumwold_bench
	./$(BUILD)/bench/terminal/terminal_bench
	./$(BUILD)/bench/audio/sound_bench
	./$(BUILD)/bench/window/window_bench
	./$(BUILD)/bench/recordings/recording_bench
	./$(BUILD)/bench/recordings/steering_bench
	@if [ -f $(WEB_BUILD)/grumwold.html ]; then node bench/web/measure.js $(WEB_BUILD) $(BUILD) && node bench/web/seek.js $(WEB_BUILD); \
	else echo "make bench: no $(WEB_BUILD)/grumwold.html, so no browser figures (make web builds it)"; fi

# The README's moving picture: the demo's winning run, drawn by grumwold-render;
# the window's screenshots for its AppStream metadata; and the picture of the
# layers and the hosts that opens docs/architecture.md, from the build's own
# target graph (native and browser: Graphviz, emscripten and terser).
pictures: programs
	@scripts/ensure-deps pictures
	./$(BUILD)/grumwold-render --demo --gif docs/demo.gif --force
	scripts/draw-screenshots ./$(BUILD)/grumwold-render src/platform/core/recordings/demo/won_run.rec docs/screenshots
	scripts/draw-layers $(BUILD)/layer-picture docs/layers.svg

deps:
	@scripts/ensure-deps play

tests-deps:
	@scripts/ensure-deps tests

test-deps:
	@scripts/ensure-deps tests web web-tests package
	@[ -f tests/web/node_modules/playwright-core/package.json ] || \
		(cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)

# The Debian packages: $(BUILD)/grumwold_<version>_<arch>.deb, the terminal game,
# and grumwold-window_<version>_<arch>.deb (CPack).
package: build
	@scripts/ensure-deps package
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)

# The browser build: build-web/grumwold.html (everything in one file) and
# build-web/index.html with grumwold.js and grumwold.wasm.
WEB_BUILD ?= build-web
web:
	@scripts/ensure-deps web
	@[ -f $(WEB_BUILD)/build.ninja ] || emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel
	cmake --build $(WEB_BUILD) -j $(JOBS)

# The served page as a zip for itch.io (an HTML game: index.html at its root):
# $(WEB_BUILD)/grumwold-itch.zip.
itch: web
	cmake --build $(WEB_BUILD) --target grumwold_itch
