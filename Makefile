# The front door: `make run` starts the desktop app (`make run WEB=1` serves the
# web app), `make test` runs every test.
# Both install what is missing first (as root; otherwise they print the apt-get line).

JOBS ?= $(shell nproc)
APP := build/release/flavour_tree
FUZZER := build/fuzz/ini_fuzz
# Runs the fuzzer on its own corpus in build/fuzz, grown from the seeds.
FUZZ_RUN = mkdir -p build/fuzz/corpus && cp -r tests/fuzz/ini_corpus/. build/fuzz/corpus/ && \
  $(FUZZER) -dict=tests/fuzz/ini.dict -artifact_prefix=build/fuzz/ build/fuzz/corpus

.PHONY: run build test fuzz bench screenshot web serve format deps clean

deps:
	@tools/deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

# `make run WEB=1` serves the web app instead (see serve below).
ifeq ($(WEB),1)
run: serve
else
run: build
	@tools/run.sh $(APP)
endif

# Every test, under AddressSanitizer and UndefinedBehaviorSanitizer, then the
# optimised build the app and benchmarks use; the code's layout; and a short
# fuzzing of the settings text, its log shown only when it finds something.
test: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@ctest --preset release -j $(JOBS)
	@$(MAKE) -s --no-print-directory web
	@cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	@FT_WEB_TESTS_REQUIRED=1 node --test tests/web/
	@tools/check-format.sh
	@$(MAKE) -s --no-print-directory $(FUZZER)
	@$(FUZZ_RUN) -max_total_time=10 >build/fuzz/ini_fuzz.log 2>&1 || \
	  { cat build/fuzz/ini_fuzz.log; exit 1; }
	@echo "ini_fuzz: $$(grep '^Done' build/fuzz/ini_fuzz.log)"

# The settings text reader and writer under libFuzzer, for two minutes.
fuzz: deps
	@$(MAKE) -s --no-print-directory $(FUZZER)
	@$(FUZZ_RUN) -max_total_time=120

$(FUZZER): runtime/ini.cpp runtime/ini.h runtime/number_text.cpp runtime/number_text.h \
  runtime/settings.h tests/fuzz/ini_fuzz.cpp
	@mkdir -p $(@D)
	@clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
	  -Wall -Wextra -Wpedantic -Wshadow -Werror -I. runtime/ini.cpp runtime/number_text.cpp tests/fuzz/ini_fuzz.cpp -o $@

bench: build
	@build/release/bench/ft_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	@build/release/bench/ft_sdl_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

screenshot: build
	@build/release/ft_screenshot docs/screenshot.png

# The browser app in build/web/dist. The wheel image comes from the native
# release build, which is brought up to date first.
web: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target ft_core
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)

# Serves build/web/dist on localhost (HOST=0.0.0.0 for the local network,
# PORT=N for another port); the server prints the address.
serve: web
	@node tools/serve.mjs build/web/dist

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build
