# Thin front over the CMake presets; every target installs missing packages first.
JOBS ?= $(shell nproc)

.PHONY: deps test bench fuzz run clean format

deps:
	@bash scripts/install-deps.sh

test: deps
	cmake --preset ci
	cmake --build --preset ci -j $(JOBS)
	ctest --preset ci -j $(JOBS)

bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	bash scripts/run-benchmarks.sh build/release/bench

# libFuzzer targets built with clang 14, each run on its seeds for FUZZ_SECONDS.
FUZZ_SECONDS ?= 30
fuzz:
	@bash scripts/install-deps.sh fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz --target fuzz_targets -j $(JOBS)
	bash scripts/run-fuzzers.sh build/fuzz/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
