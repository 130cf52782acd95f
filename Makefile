# The front door: `make run` starts the desktop app (`make run WEB=1` serves the
# web app), `make test` runs every test. Each target installs what it needs
# first (as root; otherwise it prints the apt-get line): `make run` only the
# desktop app's packages.

MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
APP := build/release/flavour_tree
FUZZER := build/fuzz/ini_fuzz
# Runs the fuzzer on its own corpus in build/fuzz, grown from the seeds.
FUZZ_RUN = mkdir -p build/fuzz/corpus && cp -r tests/fuzz/ini_corpus/. build/fuzz/corpus/ && \
  $(FUZZER) -dict=tests/fuzz/ini.dict -artifact_prefix=build/fuzz/ build/fuzz/corpus
# Configures a preset silently and builds it (or the targets named after it).
BUILD = cmake --preset $(1) >/dev/null && cmake --build --preset $(1) -j $(JOBS) $(2)

.PHONY: FORCE run build test fuzz bench screenshot screenshots web serve install uninstall format clean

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
# text, its log shown only when it finds something.
test:
	@tools/deps.sh native browser
	@$(call BUILD,asan)
	@ctest --preset asan -j $(JOBS)
	@$(call BUILD,release)
	@ctest --preset release -j $(JOBS)
	@$(MAKE) -s web
	@cd tests/web && npm ci --offline --no-audit --no-fund --loglevel=error
	@FT_WEB_TESTS_REQUIRED=1 node --test tests/web/
	@tools/check-format.sh
	@$(MAKE) -s $(FUZZER)
	@$(FUZZ_RUN) -max_total_time=10 >build/fuzz/ini_fuzz.log 2>&1 || \
	  { cat build/fuzz/ini_fuzz.log; exit 1; }
	@echo "ini_fuzz: $$(grep '^Done' build/fuzz/ini_fuzz.log)"

# The settings text reader and writer under libFuzzer, for two minutes.
fuzz:
	@tools/deps.sh native
	@$(MAKE) -s $(FUZZER)
	@$(FUZZ_RUN) -max_total_time=120

# The fuzzer is built by its own preset (clang and libFuzzer); the build
# system knows what it is made of.
$(FUZZER): FORCE
	@$(call BUILD,fuzz,--target ini_fuzz)

FORCE:

bench: build
	@build/release/bench/ft_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	@build/release/bench/ft_sdl_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

# Pictures of a list, a card, the wheel and a notice, drawn through the real
# SDL platform without a window: `make screenshot` into build/screenshots,
# `make screenshots` also over the README's pictures in docs/.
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
