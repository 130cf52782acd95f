# The front door: `make run` starts the desktop app, `make test` runs every test.
# Both install what is missing first (as root; otherwise they print the apt-get line).

JOBS ?= $(shell nproc)
APP := build/release/flavour_tree

.PHONY: run build test bench screenshot format deps clean

deps:
	@tools/deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	@tools/run.sh $(APP)

# Every test, under AddressSanitizer and UndefinedBehaviorSanitizer, then the
# optimised build the app and benchmarks use; and the code's layout.
test: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@ctest --preset release -j $(JOBS)
	@tools/check-format.sh

bench: build
	@build/release/bench/ft_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	@build/release/bench/ft_sdl_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

screenshot: build
	@build/release/ft_screenshot docs/screenshot.png

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build
