# The front door: `make run` starts the desktop app (`make run WEB=1` serves the
# web app), `make test` runs every test. Each target installs what it needs
# first (as root; otherwise it prints the apt-get line): `make run` only the
# desktop app's packages.

MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
APP := build/release/flavour_tree
# Runs fuzzer $(1) (ini: the settings text, ini_model: the same against a
# model of its dialect, settings_file: the settings file on disk, session:
# session files) for $(2) seconds on its own corpus in build/fuzz, grown from
# the seeds.
FUZZ_RUN = mkdir -p build/fuzz/$(1)_corpus && cp -r tests/fuzz/$(1)_corpus/. build/fuzz/$(1)_corpus/ && \
  build/fuzz/$(1)_fuzz -dict=tests/fuzz/$(1).dict -artifact_prefix=build/fuzz/ \
  -max_total_time=$(2) build/fuzz/$(1)_corpus
# The same, its log shown only when it finds something.
FUZZ_QUIET = $(call FUZZ_RUN,$(1),$(2)) >build/fuzz/$(1)_fuzz.log 2>&1 || \
  { cat build/fuzz/$(1)_fuzz.log; exit 1; }; \
  echo "$(1)_fuzz: $$(grep '^Done' build/fuzz/$(1)_fuzz.log)"
# The fuzzers are built by their own preset (clang and libFuzzer).
FUZZ_NAMES := ini ini_model settings_file session
FUZZERS = $(call BUILD,fuzz,--target $(FUZZ_NAMES:%=%_fuzz))
# Configures a preset silently and builds it (or the targets named after it).
BUILD = cmake --preset $(1) >/dev/null && cmake --build --preset $(1) -j $(JOBS) $(2)

# The display tests hold the app to real time under CPU throttling, and the
# walk drives three browsers: each runs on its own, after the other browser
# tests, which they would starve or be starved by.
WEB_ALONE := tests/web/display.test.mjs tests/web/walk.test.mjs
# The browser tests that run in Firefox too (the others drive Chromium
# through its DevTools Protocol throughout, or launch it themselves).
WEB_FIREFOX := $(addprefix tests/web/,app.test.mjs languages.test.mjs links.test.mjs load.test.mjs \
  search.test.mjs update.test.mjs)

.PHONY: run build test fuzz soak bench screenshot screenshots web serve install uninstall format clean

# `make run WEB=1` serves the web app instead (see serve below).
ifeq ($(WEB),1)
run: serve
else
# Says first when there is no display, before installing or building anything.
run:
	@tools/run.sh check
	@tools/deps.sh desktop
	@$(call BUILD,release,--target flavour_tree)
	@tools/run.sh $(APP)
endif

build:
	@tools/deps.sh native
	@$(call BUILD,release)

# Every test, under AddressSanitizer and UndefinedBehaviorSanitizer, then the
# optimised build the app and benchmarks use; the desktop install; the web
# app in Chromium; the code's layout; and a short fuzzing of the settings
# text, the settings file and session files, each log shown only when it
# finds something.
test:
	@tools/deps.sh native browser
	@$(call BUILD,asan)
	@ctest --preset asan -j $(JOBS)
	@$(call BUILD,release)
	@ctest --preset release -j $(JOBS)
	@$(MAKE) -s web
	@cd tests/web && npm ci --offline --no-audit --no-fund --loglevel=error
	@FT_WEB_TESTS_REQUIRED=1 node --test $(filter-out $(WEB_ALONE),$(wildcard tests/web/*.test.mjs))
	@FT_ENGINE=firefox FT_WEB_TESTS_REQUIRED=1 node --test $(WEB_FIREFOX)
	@$(foreach f,$(WEB_ALONE),FT_WEB_TESTS_REQUIRED=1 node --test $(f) &&) true
	@tools/check-format.sh
	@$(FUZZERS)
	@$(foreach f,$(FUZZ_NAMES),{ $(call FUZZ_QUIET,$(f),10); } &&) true

# The settings text reader and writer (alone and against a model of the
# dialect), the settings file on disk and the session reader under
# libFuzzer, a minute each.
fuzz:
	@tools/deps.sh native
	@$(FUZZERS)
	@$(foreach f,$(FUZZ_NAMES),$(call FUZZ_RUN,$(f),60) &&) true

# The monkey for a million frames (FRAMES=N, SEED=N for others): random
# input with the app's invariants checked every frame. A broken one prints
# the session that replays it: build/release/tests/ft_soak --replay FILE.
soak:
	@tools/deps.sh native
	@$(call BUILD,release,--target ft_soak)
	@build/release/tests/ft_soak $(or $(FRAMES),1000000) $(or $(SEED),1)

# Every figure beside its goal: the core's frame, the desktop's frame on each
# renderer, its start-up, memory and idle CPU beside a bare SDL window (under
# Xvfb), and the web app's size and first frame in Chromium.
bench: build
	@build/release/bench/ft_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	@build/release/bench/ft_sdl_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
	@if command -v xvfb-run >/dev/null; then \
	  xvfb-run -a -s "-screen 0 1920x1080x24" build/release/bench/ft_startup_compare; \
	  xvfb-run -a -s "-screen 0 1920x1080x24" build/release/bench/ft_idle_cpu; \
	else build/release/bench/ft_startup_compare; \
	  echo "idle CPU: needs a display (xvfb-run), so not measured"; fi
	@if [ -d tests/web/node_modules/playwright-core ]; then node tests/web/first_frame_bench.mjs; \
	else echo "web: its test tools are not installed (make test installs them), so not measured"; fi

# Pictures of a list, a card, the wheel, a notice and a card read off the
# wheel, drawn through the real SDL platform without a window: `make
# screenshot` into build/screenshots, `make screenshots` also over the
# README's pictures in docs/.
screenshot:
	@tools/deps.sh desktop
	@$(call BUILD,release,--target ft_screenshot)
	@tools/screenshots.sh build/release/ft_screenshot build/screenshots

screenshots: screenshot
	@cp build/screenshots/*.png docs/
	@echo "docs/: $$(cd build/screenshots && echo *.png)"

# The browser app in build/web/dist. The wheel image comes from the native
# release build, which is brought up to date first.
web:
	@tools/deps.sh web
	@$(call BUILD,release,--target ft_core)
	@$(call BUILD,web)

# Serves build/web/dist on localhost (HOST=0.0.0.0 for the local network,
# PORT=N for another port); the server prints the address.
serve: web
	@node tools/serve.mjs build/web/dist

# The desktop app with its menu entry and icon under PREFIX (and DESTDIR, for
# packagers); uninstall removes exactly those files.
install:
	@tools/deps.sh desktop
	@$(call BUILD,release,--target flavour_tree)
	@tools/install.sh install build/release "$(PREFIX)"

uninstall:
	@tools/install.sh uninstall "$(PREFIX)"

format:
	@tools/deps.sh native
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build
