# The front door: `make play` to play, `make test` to run every test.
JOBS ?= $(shell nproc)
CMAKE ?= cmake
ARGS ?=

RELEASE_DIR := build/release
TEST_DIR := build/test
SHOTS_DIR := build/screenshots
FUZZ_DIR := build/fuzz
# `make fuzz` runs each target this long, this many at a time.
FUZZ_SECONDS ?= 600
FUZZ_PARALLEL ?= 2
FUZZ_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSCOPEHUNT_FUZZ=ON -DSCOPEHUNT_TESTS=OFF \
  -DCMAKE_CXX_COMPILER=clang++
FUZZ_TARGETS := fuzz_prefs fuzz_levels fuzz_layouts fuzz_animals fuzz_rifles fuzz_wildlife \
  fuzz_navmesh
# The headless demonstration keeps its save and log here, never in the player's own save.
DEMO_DATA_DIR := build/demo-data
# Play and bench share one release tree configured the same way, so neither undoes the other.
RELEASE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Release -DSCOPEHUNT_TESTS=OFF -DSCOPEHUNT_BENCH=ON
TEST_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSCOPEHUNT_SANITIZE=ON -DSCOPEHUNT_TESTS=ON

# The browser build: emscripten through emcmake, Bullet and recastnavigation compiled from
# their Debian sources (fetched into the build tree); served on 127.0.0.1. The page builds each
# layout's navigation mesh the first time it is played and keeps it (a desktop build's meshes
# do not match the browser's arithmetic to the bit, so none are shipped).
WEB_DIR := build/web
WEB_SOURCES := build/web-src
WEB_PORT ?= 8024
export NODE_PATH := /usr/share/nodejs
WEB_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Release -DSCOPEHUNT_TESTS=OFF \
  -DSCOPEHUNT_WEB_SOURCES=$(CURDIR)/$(WEB_SOURCES) -DSCOPEHUNT_WEB_NAVMESHES=
# The browser's tests: a selection of the test executables under Node, and the page tests.
WEB_TEST_DIR := build/web-test
WEB_TEST_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Release -DSCOPEHUNT_TESTS=ON \
  -DSCOPEHUNT_WEB_SOURCES=$(CURDIR)/$(WEB_SOURCES)

SOURCE_DIRS := app bench engine fuzz game tests

.PHONY: play test bench fuzz soak format check-format clean deps deps-web web web-build

deps:
	scripts/install-deps

# With a display, a window; without one, a short headless look whose pictures are saved, each
# run in a folder of its own under $(SHOTS_DIR).
play: deps
	$(CMAKE) -S . -B $(RELEASE_DIR) $(RELEASE_FLAGS)
	$(CMAKE) --build $(RELEASE_DIR) -j$(JOBS) --target scopehunt
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(RELEASE_DIR)/app/scopehunt $(ARGS); \
	else \
	  shots="$(SHOTS_DIR)/play-$$(date +%Y%m%d-%H%M%S)"; \
	  echo "No display found: the built-in player plays levels 1 to 3 headless; save in $(DEMO_DATA_DIR), pictures in $$shots"; \
	  mkdir -p $(DEMO_DATA_DIR); \
	  $(RELEASE_DIR)/app/scopehunt --headless --autoplay --levels 0-2 --data-dir $(DEMO_DATA_DIR) --screenshots "$$shots" $(ARGS); \
	fi

# Builds the page into $(WEB_DIR)/site and serves it until Ctrl-C.
web: web-build
	python3 web/serve.py $(WEB_DIR)/site $(WEB_PORT)

deps-web:
	scripts/install-deps --web
	scripts/fetch-web-sources $(WEB_SOURCES)

web-build: deps-web
	emcmake $(CMAKE) -S . -B $(WEB_DIR) $(WEB_FLAGS)
	$(CMAKE) --build $(WEB_DIR) -j$(JOBS) --target scopehunt

# The desktop tree and the browser tree build side by side; then each runs its tests. Without
# a display the desktop tests run under a virtual X server of their own (Xvfb), so the tests
# that open a window on the desktop's display run too.
test: deps-web
	$(CMAKE) -S . -B $(TEST_DIR) $(TEST_FLAGS)
	emcmake $(CMAKE) -S . -B $(WEB_TEST_DIR) $(WEB_TEST_FLAGS)
	$(CMAKE) --build $(TEST_DIR) -j$(JOBS) & desktop=$$!; \
	  $(CMAKE) --build $(WEB_TEST_DIR) -j$(JOBS); web=$$?; \
	  wait $$desktop && [ $$web -eq 0 ]
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ] || ! command -v xvfb-run >/dev/null; then \
	  cd $(TEST_DIR) && ctest --output-on-failure -j$(JOBS); \
	else \
	  cd $(TEST_DIR) && xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j$(JOBS); \
	fi
	cd $(WEB_TEST_DIR) && ctest --output-on-failure -j$(JOBS)

# Every benchmark, one after another on a quiet machine if possible, then one table of each
# figure beside its goal (also in build/bench.md).
BENCH_RESULTS := $(RELEASE_DIR)/bench/results
bench: deps web-build
	$(CMAKE) -S . -B $(RELEASE_DIR) $(RELEASE_FLAGS)
	$(CMAKE) --build $(RELEASE_DIR) -j$(JOBS)
	@rm -rf $(BENCH_RESULTS) && mkdir -p $(BENCH_RESULTS)
	@set -e; for bench in $(RELEASE_DIR)/bench/bench_*; do \
	  if [ -f "$$bench" ] && [ -x "$$bench" ]; then echo "== $$bench"; \
	    "$$bench" --benchmark_out="$(BENCH_RESULTS)/$$(basename $$bench).json" \
	      --benchmark_out_format=json; fi; \
	done
	@echo "== the browser build"
	node bench/web/web_bench.mjs --site $(WEB_DIR)/site --desktop $(RELEASE_DIR)/app/scopehunt \
	  --out $(BENCH_RESULTS)/bench_web.json
	@echo
	@$(RELEASE_DIR)/bench/scopehunt_bench_table bench/goals.json $(BENCH_RESULTS) build/bench.md

# libFuzzer (clang) on the save parser, each scene data loader and the navigation mesh cache
# reader; see scripts/run-fuzz.
fuzz: deps
	$(CMAKE) -S . -B $(FUZZ_DIR) $(FUZZ_FLAGS)
	$(CMAKE) --build $(FUZZ_DIR) -j$(JOBS) --target $(FUZZ_TARGETS)
	scripts/run-fuzz $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_PARALLEL)

# The long checks that stay out of `make test`: 10,000 kills of a saving game, and every level
# played 25 times over (seeds 1 to 25) by the built-in player, all under the sanitizers.
soak: deps
	$(CMAKE) -S . -B $(TEST_DIR) $(TEST_FLAGS)
	$(CMAKE) --build $(TEST_DIR) -j$(JOBS) --target test_engine_prefs scopehunt
	scripts/soak $(TEST_DIR)

format:
	find $(SOURCE_DIRS) \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 -r clang-format -i

# Fails, naming them, when source files differ from .clang-format (`make format` mends them).
check-format: deps
	JOBS=$(JOBS) scripts/check-format

clean:
	rm -rf $(RELEASE_DIR) $(TEST_DIR) $(FUZZ_DIR) $(WEB_DIR) $(WEB_TEST_DIR)
