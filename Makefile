# Brim Tone: `make run` starts the application, `make test` runs every test, `make bench` the benchmarks.
# Each target installs what it needs first (scripts/setup) and builds incrementally.

JOBS ?= $(shell nproc)
CMAKE_FLAGS = -G Ninja -Wno-dev

.PHONY: all setup build build-asan build-tsan run test test-main test-asan test-tsan test-fuzz bench format clean

all: build

setup:
	@scripts/setup

build/build.ninja:
	cmake -S . -B build $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build-asan/build.ninja:
	cmake -S . -B build-asan $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug "-DBT_SANITIZE=address;undefined"

build-tsan/build.ninja:
	cmake -S . -B build-tsan $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBT_SANITIZE=thread

build: setup build/build.ninja
	cmake --build build -j $(JOBS)

build-asan: setup build-asan/build.ninja
	cmake --build build-asan -j $(JOBS)

# Only the audio tests run under ThreadSanitizer: they are the ones with a second thread.
build-tsan: setup build-tsan/build.ninja
	cmake --build build-tsan -j $(JOBS) --target bt_audio_tests

run: build
	./build/src/app/brimtone

test-main: build
	cd build && ctest --output-on-failure -j $(JOBS)

# Leaks inside system libraries (scripts/lsan-suppressions.txt) are not ours to mend; every other leak fails.
test-asan: build-asan
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-suppressions.txt \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -LE e2e

test-tsan: build-tsan
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -L audio -LE e2e

# The readers of outside input under libFuzzer, about a minute in all (fuzz/run); built where clang++ is installed.
test-fuzz: build
	fuzz/run build/fuzz

test: test-main test-asan test-tsan test-fuzz

bench: build
	@for b in build/bench/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done; true

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-asan build-tsan
